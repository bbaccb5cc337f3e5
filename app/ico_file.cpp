#include "app/ico_file.h"

#include <QBuffer>

#include <cstdint>

namespace varnolo {

namespace {

void append16(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

void append32(QByteArray& bytes, std::uint32_t value)
{
    append16(bytes, static_cast<int>(value & 0xFFFF));
    append16(bytes, static_cast<int>(value >> 16));
}

// A BITMAPINFOHEADER, the colour rows from the bottom up, blue, green, red
// and alpha, then the mask rows, bottom up too, one bit per pixel (set
// where the picture is transparent), each row padded to four bytes.
QByteArray bitmap(const QImage& image)
{
    const int size = image.width();
    const int maskRow = (size + 31) / 32 * 4;
    QByteArray bytes;
    append32(bytes, 40);
    append32(bytes, size);
    append32(bytes, 2 * size); // the colours and the mask
    append16(bytes, 1);        // planes
    append16(bytes, 32);       // bits per pixel
    append32(bytes, 0);        // no compression
    append32(bytes, size * size * 4 + size * maskRow);
    for (int unused = 0; unused < 4; ++unused)
        append32(bytes, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            for (const int channel : {qBlue(pixel), qGreen(pixel), qRed(pixel), qAlpha(pixel)})
                bytes.append(static_cast<char>(channel));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(row);
    }
    return bytes;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray icoFile(const QList<QImage>& images)
{
    constexpr int largestBitmap = 64;
    QList<QByteArray> data;
    for (const QImage& image : images) {
        const QImage colours = image.convertToFormat(QImage::Format_ARGB32);
        data.append(image.width() <= largestBitmap ? bitmap(colours) : png(colours));
    }

    // ICONDIR, then an ICONDIRENTRY for each image, then the images.
    QByteArray file;
    append16(file, 0);
    append16(file, 1); // an icon, not a cursor
    append16(file, static_cast<int>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        file.append(static_cast<char>(size % 256)); // 0 stands for 256
        file.append(static_cast<char>(size % 256));
        file.append('\0'); // no palette
        file.append('\0');
        append16(file, 1);  // planes
        append16(file, 32); // bits per pixel
        append32(file, static_cast<std::uint32_t>(data[i].size()));
        append32(file, offset);
        offset += static_cast<std::uint32_t>(data[i].size());
    }
    for (const QByteArray& image : data)
        file.append(image);
    return file;
}

} // namespace varnolo
