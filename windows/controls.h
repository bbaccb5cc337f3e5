// Helpers that make a window's controls from one line of data each: name,
// caption, place in twips and look.
#pragma once

#include <QString>

#include <initializer_list>

#include "windows/look.h"
#include "windows/twips.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace varnolo {

struct Control {
    const char* name;
    QString caption; // a text box's initial text
    Twips place;
    Look look = {};
};

// Gives `widget` the control's name, place and look.
QWidget* place(QWidget* widget, const Control& control);

template <typename Widget>
Widget* placed(Widget* widget, const Control& control)
{
    place(widget, control);
    return widget;
}

// A label that sizes itself to its text; "&" shows as itself.
QLabel* makeLabel(QWidget* parent, const Control& control);
// The keys that press a button while it has the focus.
enum class ButtonKeys {
    SpaceOrEnter,
    SpaceOnly,
};

// A button that is never a default button; its caption wraps when long.
QPushButton* makeButton(QWidget* parent, const Control& control, ButtonKeys keys = ButtonKeys::SpaceOrEnter);
// A check box, unticked, and an option button, not selected.
QCheckBox* makeCheckBox(QWidget* parent, const Control& control);
QRadioButton* makeOption(QWidget* parent, const Control& control);
// A frame: its caption is shown as given, "&" included.
QGroupBox* makeFrame(QWidget* parent, const Control& control);
// A text box, black on white, that takes text of any length.
QLineEdit* makeTextBox(QWidget* parent, const Control& control);

// `label` names `box`, for screen readers too.
void labelFor(QLabel* label, QWidget* box);

// Tab moves through the controls of `window` named `names`, in their order.
void chainTabOrder(const QWidget* window, std::initializer_list<const char*> names);

} // namespace varnolo
