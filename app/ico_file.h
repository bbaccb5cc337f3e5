// A Windows icon file (.ico) that holds square images of several sizes, of
// 32 bits with alpha: each up to 64 pixels wide as a bitmap with its mask,
// as every Windows reads them, a larger one as PNG, as Windows reads its
// 256-pixel images since Vista.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace varnolo {

// Images from 1 to 256 pixels wide.
QByteArray icoFile(const QList<QImage>& images);

} // namespace varnolo
