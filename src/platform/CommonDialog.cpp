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
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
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
    QDialog dialog(parent);
    FontChooser chooser(request, dialog);
    Result result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    if (result.accepted) {
        result.font = chooser.chosenFont();
        result.color = chooser.chosenColor();
    }
    return result;
}
} // namespace

FontChooser::FontChooser(const Request& request, QDialog& dialog)
    : asked_(request.font), shown_(ShownFont(request.font)), color_(request.color) {
    dialog.setWindowTitle(request.title);
    fonts_ = new QFontDialog(&dialog);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(shown_);
    opened_ = fonts_->currentFont();
    // The embedded chooser ends on Enter in its lists and on Escape as a dialog of its own would:
    // the dialog around it ends with it, so no empty frame is left behind.
    QObject::connect(fonts_, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts_, &QDialog::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts_);
    // No caption, no colour control: the caller takes no colour from this dialog.
    if (!request.colorCaption.isEmpty()) {
        colorButton_ = new QPushButton(&dialog);
        colorSwatch_ = new QLabel(&dialog);
        colorSwatch_->setFixedSize(48, colorButton_->sizeHint().height() - 6);
        colorSwatch_->setFrameShape(QFrame::Box);
        colorSwatch_->setAutoFillBackground(true);
        colorButton_->setText(request.colorCaption);
        // The button is not the default: Enter in the chooser's lists ends the chooser, not a colour pick.
        colorButton_->setAutoDefault(false);
        auto* row = new QHBoxLayout;
        row->addWidget(colorButton_);
        row->addWidget(colorSwatch_);
        row->addStretch();
        layout->addLayout(row);
        showColor();
        QObject::connect(colorButton_, &QPushButton::clicked, &dialog, [this, &dialog] {
            const QColor c = QColorDialog::getColor(Colors::FromBgr(color_), &dialog, colorButton_->text());
            if (c.isValid()) color_ = Colors::ToBgr(c);
            showColor();
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

QFont FontChooser::ShownFont(const QFont& asked) {
    // The chooser lists the families the system has: a family it gives another font for (with the
    // ghostscript fonts "Arial" is Nimbus Sans) is shown as the font the system gives.
    // Its style list names the styles as the family does: the chooser finds the asked one by the name
    // of the face the system serves for it (a plain Verdana served by DejaVu Sans is "Book", which a
    // plain font's generic name does not find, and the chooser would fall back to another style).
    const QFontInfo served(asked);
    QFont shown = asked;
    shown.setFamily(served.family());
    shown.setStyleName(served.styleName());
    return shown;
}

namespace {
// A family's own name: the system names a family that two foundries offer with the foundry
// ("Nimbus Sans [urw]").
QString FamilyName(QString family) {
    if (family.endsWith(QLatin1Char(']')) && family.contains(QStringLiteral(" [")))
        family.truncate(family.lastIndexOf(QStringLiteral(" [")));
    return family;
}
} // namespace

bool FontChooser::unchanged() const {
    const QFont now = fonts_->currentFont();
    return FamilyName(now.family()) == FamilyName(opened_.family()) &&
           now.styleName() == opened_.styleName() && now.weight() == opened_.weight() &&
           now.style() == opened_.style() && now.pointSizeF() == opened_.pointSizeF() &&
           now.underline() == opened_.underline() && now.strikeOut() == opened_.strikeOut();
}

QFont FontChooser::chosenFont() const {
    // OK without a change changes nothing: the object keeps its font, also where the chooser offers
    // no style that is exactly the asked one.
    if (unchanged()) return asked_;
    QFont chosen = fonts_->currentFont();
    // The family shown for the asked one, chosen again, keeps the asked name, so an object keeps naming
    // the font it named; another family is kept by its own name.
    const QString family = FamilyName(chosen.family());
    chosen.setFamily(family == FamilyName(shown_.family()) ? asked_.family() : family);
    return chosen;
}

void FontChooser::showColor() {
    if (!colorSwatch_) return;
    QPalette palette = colorSwatch_->palette();
    palette.setColor(QPalette::Window, Colors::FromBgr(color_));
    colorSwatch_->setPalette(palette);
}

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
