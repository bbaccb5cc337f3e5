#include "windows/folder_icons.h"

#include <QImage>
#include <QPixmap>

namespace varnolo {

namespace {

// 16 × 16 pixels, in the colours of the design's other pictures.
// clang-format off
const char* const closedFolder[] = {
"16 16 5 1",
"  c None",
". c #000000",
"w c #FFFFFF",
"y c #FFFF00",
"o c #808000",
"                ",
"                ",
"                ",
" .....          ",
".wyyyy.         ",
".wyyyyy........ ",
".wwwwwwwwwwwww. ",
".wyyyyyyyyyyyo. ",
".wyyyyyyyyyyyo. ",
".wyyyyyyyyyyyo. ",
".wyyyyyyyyyyyo. ",
".wyyyyyyyyyyyo. ",
".wyyyyyyyyyyyo. ",
".ooooooooooooo. ",
"............... ",
"                ",
};

const char* const openFolder[] = {
"16 16 5 1",
"  c None",
". c #000000",
"w c #FFFFFF",
"y c #FFFF00",
"o c #808000",
"                ",
"                ",
"                ",
" .....          ",
".wyyyy.         ",
".wyyyyy......   ",
".wyyyyyyyyyyo.  ",
".wyy............",
".wy.wwwwwwwwwww.",
".w.wyyyyyyyyyo. ",
".w.wyyyyyyyyyo. ",
"..wyyyyyyyyyo.  ",
"..wyyyyyyyyyo.  ",
".wyyyyyyyyyo.   ",
"............    ",
"                ",
};
// clang-format on

// The picture at its own size and at twice it, pixel for pixel, so that a
// scaled display shows it sharp.
QIcon iconOf(const char* const* picture)
{
    const QImage image(picture);
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(
        QPixmap::fromImage(image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

} // namespace

QIcon openFolderIcon()
{
    return iconOf(openFolder);
}

QIcon closedFolderIcon()
{
    return iconOf(closedFolder);
}

} // namespace varnolo
