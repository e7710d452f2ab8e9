/*
 * Puts Qt's wait cursor up as an application override cursor for the object's lifetime and
 * restores it in the destructor. Qt stacks override cursors, which is why nested objects nest
 * cleanly. Without a QApplication nothing is shown and the handler is not called.
 */
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace {
std::function<void()>& shownHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

BusyCursor::BusyCursor() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
    if (shownHandler()) shownHandler()();
}

BusyCursor::~BusyCursor() {
    if (shown_) QApplication::restoreOverrideCursor();
}

void BusyCursor::SetShownHandler(std::function<void()> handler) {
    shownHandler() = std::move(handler);
}
