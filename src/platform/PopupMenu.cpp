#include "platform/PopupMenu.h"

#include "platform/Platform.h"

#include <QCursor>
#include <QMenu>

namespace PopupMenu {

namespace {
Handler& handler() {
    static Handler h;
    return h;
}
} // namespace

const char* Style() {
    return "QMenu { background-color: #EFEDDE; color: black; border: 1px solid #0A246A; }"
           "QMenu::item:selected { background-color: #B5BED6; color: #9900FE; }"
           "QMenu::item:disabled { color: grey; }"
           "QMenu::separator { height: 1px; background: grey; margin: 2px 4px; }";
}

QMenu* Make(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setStyleSheet(QString::fromLatin1(Style()));
    return menu;
}

void Show(QMenu* menu) {
    if (!menu) return;
    if (handler()) {
        handler()(menu);
        return;
    }
    // The menu's loop is a wait like any other: a window closed meanwhile goes after it.
    const WaitScope wait;
    menu->exec(QCursor::pos());
}

void SetHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace PopupMenu
