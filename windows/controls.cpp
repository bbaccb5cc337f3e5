/*
 * Turns a Control's data into a finished widget: each maker constructs its widget under the given
 * parent, then place() sets object name, look and geometry. Makers that need more, such as those
 * for labels and text boxes, adjust the widget after that. chainTabOrder later looks the controls
 * up by those object names, so they must exist before it is called.
 */
#include "windows/controls.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <limits>

#include "windows/frame.h"
#include "windows/wrapping.h"

namespace varnolo {

namespace {

// A button that Enter presses as well as Space while it has the focus. It
// is still no default button: Enter elsewhere in the window presses nothing.
class EnterButton : public WrappingButton {
public:
    using WrappingButton::WrappingButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            WrappingButton::keyPressEvent(event);
            return;
        }
        // A held key repeats its press event; the first one clicks and the repeats are swallowed.
        if (!event->isAutoRepeat())
            click();
    }
};

} // namespace

QWidget* place(QWidget* widget, const Control& control)
{
    widget->setObjectName(QString::fromLatin1(control.name));
    applyLook(widget, control.look);
    widget->setGeometry(control.place.pixels());
    return widget;
}

QLabel* makeLabel(QWidget* parent, const Control& control)
{
    auto* label = placed(new QLabel(control.caption, parent), control);
    label->setTextFormat(Qt::PlainText);
    // Comes after placing, since it replaces the size from `control.place` and keeps the position.
    label->adjustSize();
    return label;
}

QPushButton* makeButton(QWidget* parent, const Control& control, ButtonKeys keys)
{
    QPushButton* button = keys == ButtonKeys::SpaceOrEnter ? new EnterButton(control.caption, parent)
                                                           : new WrappingButton(control.caption, parent);
    place(button, control);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter elsewhere
    // could press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const Control& control)
{
    return placed(new WrappingCheckBox(control.caption, parent), control);
}

QRadioButton* makeOption(QWidget* parent, const Control& control)
{
    return placed(new WrappingRadioButton(control.caption, parent), control);
}

QGroupBox* makeFrame(QWidget* parent, const Control& control)
{
    QString title = control.caption;
    // A group box title reads a single "&" as a shortcut mark, so "A & B" is passed as "A && B".
    title.replace(u'&', QStringLiteral("&&"));
    return placed(new Frame(title, parent), control);
}

void labelFor(QLabel* label, QWidget* box)
{
    label->setBuddy(box);
    box->setAccessibleName(label->text());
}

QLineEdit* makeTextBox(QWidget* parent, const Control& control)
{
    auto* box = placed(new QLineEdit(control.caption, parent), control);
    // Black on white, whatever colours the desktop gives text boxes.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    // QLineEdit otherwise stops at 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

void chainTabOrder(const QWidget* window, std::initializer_list<const char*> names)
{
    QWidget* previous = nullptr;
    for (const char* name : names) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        // The first name has no predecessor; for a, b, c the calls link a to b, then b to c.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace varnolo
