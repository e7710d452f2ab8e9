#pragma once
// Helpers of the panel's pages: events of plain controls that their widgets give no signal for (a
// box left, a label clicked, a press on a table), one bit of a configuration bit word, and the
// colour dialog.
#include "core/ConfigManager.h"
#include "platform/CommonDialog.h"

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// A filter object, owned by the control, that hands the control's events of one type to a handler.

class ControlEvent : public QObject {
    Q_OBJECT
public:
    ControlEvent(QObject* control, QEvent::Type type, std::function<void(QEvent*)> handler)
        : QObject(control), type_(type), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) handler_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> handler_;
};

namespace ToolsPages {

// Sets or clears `bit` of the configuration bit word CfgSingle(word).
inline void SetCfgBit(int word, int32_t bit, bool on) {
    const int32_t bits = ConfigManager::CfgBits(word);
    ConfigManager::SetCfgBits(word, on ? (bits | bit) : (bits & ~bit));
}

// The colour dialog preset to `color`; the chosen colour, nothing when the user cancelled.
inline std::optional<int32_t> PickColor(int32_t color) {
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Color;
    request.color = color;
    const CommonDialog::Result result = CommonDialog::Show(request);
    if (!result.accepted) return std::nullopt;
    return result.color;
}

} // namespace ToolsPages
