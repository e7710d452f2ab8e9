#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

namespace {
QClipboard* board() {
    // Without an application there is no clipboard to reach: the calls then do nothing.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}
} // namespace

void Clear() {
    if (QClipboard* b = board()) b->clear();
}

void SetText(const QString& text) {
    if (QClipboard* b = board()) b->setText(text);
}

QString GetText() {
    QClipboard* b = board();
    return b ? b->text() : QString();
}

void SetPicture(const QImage& picture) {
    if (QClipboard* b = board()) b->setImage(picture);
}

QImage GetPicture() {
    QClipboard* b = board();
    return b ? b->image() : QImage();
}

} // namespace Clipboard
