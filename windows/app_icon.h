// The program's own icon: a tank that reads its level list.
#pragma once

#include <QIcon>

namespace varnolo {

QIcon appIcon();

} // namespace varnolo
