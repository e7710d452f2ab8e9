#include "core/SavedRects.h"

#include "core/ConfigManager.h"
#include "platform/ChildWindow.h"

#include <QPointer>

namespace SavedRects {

void Restore(ChildWindow& window, int first, double defaultWidth, double defaultHeight) {
    const auto& r = ConfigManager::CfgWinRect;
    const bool saved = r[first + 2] > 0 && r[first + 3] > 0;
    window.setRectTwips(QRectF(r[first], r[first + 1], saved ? r[first + 2] : defaultWidth,
                               saved ? r[first + 3] : defaultHeight));
}

void KeepLive(ChildWindow& window, int first) {
    // For a window that is gone the stored rectangle stands.
    QPointer<ChildWindow> live(&window);
    ConfigManager::SetLiveRectSource(first, [live, first] {
        const auto& r = ConfigManager::CfgWinRect;
        return live ? live->rectTwips() : QRectF(r[first], r[first + 1], r[first + 2], r[first + 3]);
    });
}

void Forget(int first) {
    ConfigManager::SetLiveRectSource(first, {});
}

} // namespace SavedRects
