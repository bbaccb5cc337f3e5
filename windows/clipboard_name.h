// A file name on the clipboard: its readable text for every program, and
// beside it, under a type of this program's own, the name's bytes, so that
// a name that is not UTF-8 comes back from the clipboard unchanged.
#pragma once

#include "adapters/name_text.h"

namespace varnolo {

void putNameOnClipboard(const QByteArray& bytes);

// The clipboard's text, with the bytes that came with it while that text is
// still the one they were put there with (no bytes otherwise).
ListedName nameOnClipboard();

} // namespace varnolo
