// The program's own icon: a tank that reads its level list.
#pragma once

#include <QIcon>
#include <QImage>

namespace varnolo {

// The sizes Windows shows a program's icon at, from the small icons of
// lists and title bars at 100 % to Explorer's largest view.
inline constexpr int appIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

// The icon's picture, 32 pixels wide, drawn `size` pixels wide: each of its
// pixels a square block at whole multiples of 32, so that it stays sharp;
// in between, the next larger such drawing made smaller smoothly.
QImage appIconImage(int size);

// The icon at every size of appIconSizes.
QIcon appIcon();

} // namespace varnolo
