#include "support/filter_values.h"

namespace varnolo::testing {

FilterDialogValues initialFilter()
{
    FilterDialogValues v;
    v.chkMG = true;
    v.txtMG = "0";
    v.chkSG = true;
    v.txtSG = "0";
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = true;
    v.optLong = true;
    return v;
}

} // namespace varnolo::testing
