#include "platform/PanelWheel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
// The property that marks a panel under the rule.
constexpr char ScrollingPanel[] = "panelScrollsWithWheel";

bool isValueControl(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

bool inScrollingPanel(const QWidget* control) {
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (up->property(ScrollingPanel).toBool()) return true;
    return false;
}

// A control that takes the focus by the wheel is given it by the turn itself, before it sees the
// turn: its focus comes by a click or Tab only.
void keepWheelFromFocus(QWidget* control) {
    if (isValueControl(control) && control->focusPolicy() == Qt::WheelFocus && inScrollingPanel(control))
        control->setFocusPolicy(Qt::StrongFocus);
}

// One filter of the application's events for every panel: it sees each list and number box as it is
// readied for showing or moved into a panel, and each wheel turn on its way to a control.
class Rule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::ParentChange:
            keepWheelFromFocus(widget);
            break;
        case QEvent::Wheel:
            if (!PanelWheel::TakesWheel(widget)) {
                // Refused, not taken: the application hands a turn its receiver leaves on to the
                // widgets around it, up to the panel that scrolls.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

namespace PanelWheel {

void Scrolls(QWidget* panel) {
    // The application's filter, once for the application's life.
    static QPointer<Rule> rule;
    if (!rule && qApp) {
        rule = new Rule(qApp);
        qApp->installEventFilter(rule);
    }
    panel->setProperty(ScrollingPanel, true);
    // The controls the panel holds already (readied before it was made, or moved in with their
    // window).
    for (QWidget* control : panel->findChildren<QWidget*>()) keepWheelFromFocus(control);
}

bool TakesWheel(const QWidget* control) {
    if (!isValueControl(control)) return true;
    // The keyboard focus of its window (the window need not be the active one).
    const QWidget* focus = control->window()->focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus))) return true;
    return !inScrollingPanel(control);
}

} // namespace PanelWheel
