#include "platform/CommonDialog.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>

namespace CommonDialog {

namespace {
Handler& currentHandler() {
    static Handler handler;
    return handler;
}
} // namespace

Result Show(const Request& request) {
    if (currentHandler()) return currentHandler()(request);
    Result result;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return result;
    QWidget* parent = QApplication::activeWindow();
    const QString start =
        request.fileName.isEmpty() ? request.initDir : QDir(request.initDir).filePath(request.fileName);
    switch (request.kind) {
    case Kind::Open:
        result.fileName = QFileDialog::getOpenFileName(parent, request.title, start, request.filter);
        result.accepted = !result.fileName.isEmpty();
        break;
    case Kind::Save:
        result.fileName = QFileDialog::getSaveFileName(parent, request.title, start, request.filter);
        result.accepted = !result.fileName.isEmpty();
        break;
    case Kind::Color: {
        const QColor c = QColorDialog::getColor(Colors::FromBgr(request.color), parent, request.title);
        result.accepted = c.isValid();
        if (result.accepted) result.color = Colors::ToBgr(c);
        break;
    }
    case Kind::Font: {
        bool ok = false;
        result.font = QFontDialog::getFont(&ok, request.font, parent, request.title);
        result.accepted = ok;
        break;
    }
    case Kind::Printer:
        if (request.printer) {
            QPrintDialog dialog(request.printer, parent);
            dialog.setOption(QAbstractPrintDialog::PrintSelection);
            dialog.setOption(QAbstractPrintDialog::PrintCollateCopies);
            result.accepted = dialog.exec() == QDialog::Accepted;
        }
        break;
    }
    return result;
}

void SetHandler(Handler handler) {
    currentHandler() = std::move(handler);
}

} // namespace CommonDialog
