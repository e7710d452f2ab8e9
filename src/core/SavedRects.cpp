#include "core/SavedRects.h"

#include "core/ConfigManager.h"
#include "platform/ChildWindow.h"

#include "platform/Twips.h"

#include <QPointer>
#include <algorithm>

namespace SavedRects {

QRectF WithinArea(const QRectF& rect, const QSizeF& area) {
    if (area.width() <= 0 || area.height() <= 0) return rect;
    // A window whose title can be reached stays where the user put it, partly outside or not.
    constexpr double Reach = 600; // 40 pixels: enough of the title to take it with the mouse
    const bool reachable = rect.y() >= 0 && rect.y() <= area.height() - Reach / 2 &&
                           rect.x() <= area.width() - Reach && rect.x() + rect.width() >= Reach;
    if (reachable) return rect;
    const auto place = [](double at, double size, double room) {
        return std::clamp(at, 0.0, std::max(0.0, room - size));
    };
    return QRectF(place(rect.x(), rect.width(), area.width()), place(rect.y(), rect.height(), area.height()),
                  rect.width(), rect.height());
}

QRectF OnScreen(const ChildWindow& window, const QRectF& rect) {
    const QWidget* area = window.outer()->parentWidget();
    // Before the main window shows, its area has no size of its own yet.
    if (!area || !area->isVisible()) return rect;
    return WithinArea(rect, QSizeF(Twips::fromPx(area->width()), Twips::fromPx(area->height())));
}

void Restore(ChildWindow& window, int first, double defaultWidth, double defaultHeight) {
    const auto& r = ConfigManager::CfgWinRect();
    const bool saved = r[first + 2] > 0 && r[first + 3] > 0;
    window.setPlacedByUser(saved);
    // A rectangle saved on a larger screen, or written by hand, may lie out of sight.
    window.setRectTwips(OnScreen(window, QRectF(r[first], r[first + 1], saved ? r[first + 2] : defaultWidth,
                                                saved ? r[first + 3] : defaultHeight)));
}

void KeepLive(ChildWindow& window, int first) {
    // For a window that is gone the stored rectangle stands.
    QPointer<ChildWindow> live(&window);
    ConfigManager::SetLiveRectSource(first, [live, first] {
        const auto& r = ConfigManager::CfgWinRect();
        return live ? live->rectTwips() : QRectF(r[first], r[first + 1], r[first + 2], r[first + 3]);
    });
}

void Forget(int first) {
    ConfigManager::SetLiveRectSource(first, {});
}

} // namespace SavedRects
