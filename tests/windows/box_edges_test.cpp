// Every list and text box of the windows shows its whole frame at the scale
// this test runs at: CTest runs it at 100 % and, with --scale, at the
// scales Windows offers besides (125 %, 150 %, 175 %, 200 %).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include <cmath>
#include <memory>
#include <string>

#include "windows_fixture.h"

namespace varnolo {
namespace {

struct Edge {
    const char* name;
    QPoint inward; // from the edge towards the box's middle
};

const Edge edges[] = {{"left", {1, 0}}, {"top", {0, 1}}, {"right", {-1, 0}}, {"bottom", {0, -1}}};

std::string colorName(QRgb pixel)
{
    return QColor(pixel).name().toStdString();
}

// Crossing each edge at its middle from inside the box outwards, the first
// pixel that is not the box's own white must be one of its frame, never the
// window's face: where the face meets the white directly, that edge of the
// frame is missing.
void expectWholeFrames(QWidget& window)
{
    window.show();
    const QPixmap grabbed = window.grab();
    const QImage image = grabbed.toImage();
    const qreal scale = grabbed.devicePixelRatio();
    const QRgb face = window.palette().color(QPalette::Window).rgb();
    QList<QWidget*> boxes;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        const bool box = qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractScrollArea*>(child);
        // A combo box's edit field has its frame in the combo box.
        if (box && child->isVisible() && !qobject_cast<QComboBox*>(child->parentWidget()))
            boxes.append(child);
    }
    ASSERT_FALSE(boxes.isEmpty()) << window.objectName().toStdString();
    for (QWidget* box : boxes) {
        const QRect place(box->mapTo(&window, QPoint(0, 0)), box->size());
        const QRect device(QPoint(std::lround(place.left() * scale), std::lround(place.top() * scale)),
                           QPoint(std::lround((place.right() + 1) * scale) - 1,
                                  std::lround((place.bottom() + 1) * scale) - 1));
        const QRgb white = box->palette().color(QPalette::Base).rgb();
        for (const Edge& edge : edges) {
            QPoint outside = device.center();
            if (edge.inward.x() != 0)
                outside.setX(edge.inward.x() > 0 ? device.left() - 1 : device.right() + 1);
            else
                outside.setY(edge.inward.y() > 0 ? device.top() - 1 : device.bottom() + 1);
            const int depth = std::lround(6 * scale); // well inside the frame
            QPoint point = outside + depth * edge.inward;
            while (point != outside && image.pixel(point) == white)
                point -= edge.inward;
            EXPECT_NE(image.pixel(point), face)
                << box->objectName().toStdString() << " of " << window.objectName().toStdString()
                << " at scale " << scale << ": its " << edge.name << " edge shows the window's face ("
                << colorName(face) << ") next to its white, at device pixel (" << point.x() << ", "
                << point.y() << ")";
            EXPECT_NE(image.pixel(point), white) << box->objectName().toStdString() << ": no frame at its "
                                                 << edge.name << " edge, at scale " << scale;
        }
    }
}

class BoxEdges : public testing::WindowsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoxEdges, EveryListAndTextBoxShowsItsWholeFrame)
{
    const std::unique_ptr<QWidget> window = make(QString::fromLatin1(GetParam()));
    expectWholeFrames(*window);
}

INSTANTIATE_TEST_SUITE_P(Windows, BoxEdges, ::testing::Values("GHSLoad", "GHSFilter", "GHSSave"));

} // namespace
} // namespace varnolo
