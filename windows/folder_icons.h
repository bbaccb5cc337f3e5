// The directory list's pictures of an open and a closed folder, drawn for
// the program: the icon themes are not searched for them, which took the
// program's start longer than all the rest of its window.
#pragma once

#include <QIcon>

namespace varnolo {

QIcon openFolderIcon();
QIcon closedFolderIcon();

} // namespace varnolo
