#include "platform/CommonDialog.h"

#include "platform/Colors.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace CommonDialog {

namespace {
Handler& currentHandler() {
    static Handler handler;
    return handler;
}

// Qt's font dialog with a colour choice below it, as the font dialog with effects offers.
Result ShowFontWithColor(const Request& request, QWidget* parent) {
    Result result;
    QDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    auto* fonts = new QFontDialog(request.font, &dialog);
    fonts->setOptions(QFontDialog::NoButtons);
    fonts->setWindowFlags(Qt::Widget);
    int32_t color = request.color;
    auto* colorButton = new QPushButton(&dialog);
    const auto showColor = [colorButton, &color] {
        colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(Colors::FromBgr(color).name()));
    };
    showColor();
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor c = QColorDialog::getColor(Colors::FromBgr(color), &dialog);
        if (c.isValid()) color = Colors::ToBgr(c);
        showColor();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addWidget(colorButton);
    layout->addWidget(buttons);
    result.accepted = dialog.exec() == QDialog::Accepted;
    if (result.accepted) {
        result.font = fonts->currentFont();
        result.color = color;
    }
    return result;
}
} // namespace

Result Show(const Request& request) {
    // The program is ending on a signal: nobody may be there to choose.
    if (QuitSignals::Requested()) return {};
    if (currentHandler()) return currentHandler()(request);
    Result result;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return result;
    const WaitScope wait;
    QWidget* parent = QApplication::activeWindow();
    const QString start =
        request.fileName.isEmpty() ? request.initDir : QDir(request.initDir).filePath(request.fileName);
    switch (request.kind) {
    case Kind::Open:
        result.fileName =
            QFileDialog::getOpenFileName(parent, request.title, start, request.filter, &result.chosenType);
        result.accepted = !result.fileName.isEmpty();
        break;
    case Kind::Save:
        result.fileName =
            QFileDialog::getSaveFileName(parent, request.title, start, request.filter, &result.chosenType);
        result.accepted = !result.fileName.isEmpty();
        break;
    case Kind::Color: {
        const QColor c = QColorDialog::getColor(Colors::FromBgr(request.color), parent, request.title);
        result.accepted = c.isValid();
        if (result.accepted) result.color = Colors::ToBgr(c);
        break;
    }
    case Kind::Font:
        result = ShowFontWithColor(request, parent);
        break;
    case Kind::Printer:
        if (request.printer) {
            QPrintDialog dialog(request.printer, parent);
            if (request.pages > 0) {
                dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
                dialog.setOption(QAbstractPrintDialog::PrintPageRange);
                dialog.setMinMax(1, request.pages);
                request.printer->setFromTo(1, request.pages);
            } else {
                dialog.setOption(QAbstractPrintDialog::PrintSelection);
            }
            dialog.setOption(QAbstractPrintDialog::PrintCollateCopies);
            result.accepted = dialog.exec() == QDialog::Accepted;
        }
        break;
    }
    return result;
}

QString PathOfChosenType(const Result& result, const QString& fallback) {
    const QString title = QFileInfo(result.fileName).fileName();
    if (title.isEmpty() || title.contains(QLatin1Char('.'))) return result.fileName;
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9_]+)[ ;)]"));
    const QRegularExpressionMatch m = pattern.match(result.chosenType);
    const QString ending = m.hasMatch() ? m.captured(1) : fallback;
    return ending.isEmpty() ? result.fileName : result.fileName + QLatin1Char('.') + ending;
}

void SetHandler(Handler handler) {
    currentHandler() = std::move(handler);
}

} // namespace CommonDialog
