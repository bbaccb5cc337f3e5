// The program's icon: its picture at each size Windows shows it at, and the
// .ico file the build writes for the Windows programs and installer.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QList>

#include <cstdint>
#include <cstdlib>

#include "windows/app_icon.h"
#include "windows/varnolo.xpm"

namespace varnolo {
namespace {

const QList<int> windowsSizes{16, 20, 24, 32, 40, 48, 64, 256};

QImage picture()
{
    return QImage(varnolo_xpm).convertToFormat(QImage::Format_ARGB32);
}

// How far two pixels lie apart: the largest difference of a channel, the
// colours of fully transparent pixels left out.
int distance(QRgb a, QRgb b)
{
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return 0;
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// The mean distance of each pixel of `image` from the picture's pixel under
// its middle.
double meanDistanceFromPicture(const QImage& image)
{
    const QImage original = picture();
    const int size = image.width();
    double sum = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int px = (2 * x + 1) * original.width() / (2 * size);
            const int py = (2 * y + 1) * original.height() / (2 * size);
            sum += distance(image.pixel(x, y), original.pixel(px, py));
        }
    }
    return sum / (size * size);
}

class IconImage : public ::testing::TestWithParam<int> {};

// At a whole multiple of the picture's 32 pixels each of its pixels is a
// square block; in between, the image is the picture made smaller, whose
// pixels mostly keep their colour: at 16 pixels the mean distance is below
// 50, where the picture upside down lies over 100 away.
TEST_P(IconImage, IsThePictureAtItsSize)
{
    const int size = GetParam();
    const QImage image = appIconImage(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    if (size % 32 == 0) {
        const QImage original = picture();
        const int block = size / 32;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(image.pixel(x, y), original.pixel(x / block, y / block)) << x << ", " << y;
    } else {
        EXPECT_LT(meanDistanceFromPicture(image), 60.0);
    }
    // The picture's empty corner stays transparent.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowsSizes, IconImage, ::testing::ValuesIn(windowsSizes));

TEST(AppIcon, OffersEverySize)
{
    const QList<QSize> sizes = appIcon().availableSizes();
    for (const int size : windowsSizes)
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

std::uint32_t read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t read32(const QByteArray& bytes, qsizetype at)
{
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

QByteArray iconFile()
{
    QFile file(QStringLiteral(VARNOLO_ICON_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The directory of the built .ico: one 32-bit image of each size, one after
// the other, each a bitmap (its header twice as high, for the mask) up to
// 64 pixels and a PNG above.
TEST(IconFile, HoldsEverySizeWindowsShows)
{
    const QByteArray file = iconFile();
    ASSERT_GE(file.size(), 6) << VARNOLO_ICON_FILE;
    EXPECT_EQ(read16(file, 0), 0u);
    ASSERT_EQ(read16(file, 2), 1u); // an icon
    const qsizetype count = read16(file, 4);
    ASSERT_GE(file.size(), 6 + 16 * count);
    QList<int> sizes;
    std::uint32_t next = 6 + 16 * static_cast<std::uint32_t>(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int width = static_cast<std::uint8_t>(file[entry]);
        const int height = static_cast<std::uint8_t>(file[entry + 1]);
        const int size = width == 0 ? 256 : width;
        sizes.append(size);
        EXPECT_EQ(height, width) << size;
        EXPECT_EQ(read16(file, entry + 4), 1u) << size;  // planes
        EXPECT_EQ(read16(file, entry + 6), 32u) << size; // bits per pixel
        const std::uint32_t length = read32(file, entry + 8);
        const std::uint32_t offset = read32(file, entry + 12);
        EXPECT_EQ(offset, next) << size;
        ASSERT_LE(offset + length, static_cast<std::uint32_t>(file.size())) << size;
        next = offset + length;
        const QByteArray image = file.mid(offset, length);
        if (size <= 64) {
            ASSERT_GE(image.size(), 40) << size;
            EXPECT_EQ(read32(image, 0), 40u) << size;
            EXPECT_EQ(read32(image, 4), static_cast<std::uint32_t>(size));
            EXPECT_EQ(read32(image, 8), static_cast<std::uint32_t>(2 * size));
            EXPECT_EQ(read16(image, 14), 32u);
        } else {
            EXPECT_TRUE(image.startsWith("\x89PNG\r\n\x1a\n")) << size;
        }
    }
    EXPECT_EQ(next, static_cast<std::uint32_t>(file.size()));
    EXPECT_EQ(sizes, windowsSizes);
}

// Read back by Qt's own reader of .ico files, each image is the picture the
// program draws at that size, transparent where it is.
TEST(IconFile, EachImageIsTheProgramsPicture)
{
    QImageReader reader(QStringLiteral(VARNOLO_ICON_FILE), "ico");
    ASSERT_EQ(reader.imageCount(), windowsSizes.size()) << reader.errorString().toStdString();
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(read.isNull()) << i << ": " << reader.errorString().toStdString();
        const int size = read.width();
        ASSERT_TRUE(windowsSizes.contains(size)) << size;
        const QImage drawn = appIconImage(size).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(distance(read.pixel(x, y), drawn.pixel(x, y)), 0)
                    << "the " << size << "-pixel image at " << x << ", " << y;
    }
}

} // namespace
} // namespace varnolo
