#include "windows/accessible_windows.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "windows/form_dialog.h"
#include "windows/ghsload.h"

namespace varnolo {

namespace {

class WindowAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

// A combo box named by its label, its text as its value; the edit field of
// an editable one is its child, and opening the list its action.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view() && box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    // Answer for the object's own class only, before Qt's factory answers
    // for a base class.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* load = qobject_cast<GHSLoad*>(object))
        return new WindowAccessible(load, QAccessible::Window);
    if (auto* dialog = qobject_cast<FormDialog*>(object))
        return new WindowAccessible(dialog, QAccessible::Dialog);
    if (auto* box = qobject_cast<QComboBox*>(object))
        return new ComboBoxAccessible(box);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace varnolo
