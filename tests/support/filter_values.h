// The filter dialog's values as it opens.
#pragma once

#include "engine/module1.h"

namespace varnolo::testing {

// M >= 0 and S >= 0 ticked with 0, relation OR, all six difficulties
// ticked, the long layout: every level with a known difficulty is listed.
FilterDialogValues initialFilter();

} // namespace varnolo::testing
