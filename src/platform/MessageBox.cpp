/*
 * Shows a message box chosen by a style word: its low three bits pick the buttons and the escape
 * button, bits 0x70 pick the icon, and the button pressed maps to a Result code. A handler set
 * through SetHandler answers in place of the box, but only after the quit check. A program ending
 * on a signal, or one without a QApplication, gets the escape button's result without asking.
 */
#include "platform/MessageBox.h"

#include "platform/Platform.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBox {

namespace {
// Function-local static, so it exists on first use and stays empty until SetHandler fills it.
Handler& currentHandler() {
    static Handler handler;
    return handler;
}

QMessageBox::Icon iconOf(int style) {
    // Only the icon bits count: style 36 (Question 32 | YesNo 4) gives the question icon.
    switch (style & 0x70) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

// The escape button is what Escape presses and what is answered when nobody can be asked: YesNo
// gives No, OKOnly gives Ok.
ButtonSet buttonsOf(int style) {
    switch (style & 0x7) {
    case OKCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

int resultOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return OK;
    case QMessageBox::Cancel:
        return Cancel;
    case QMessageBox::Abort:
        return Abort;
    case QMessageBox::Retry:
        return Retry;
    case QMessageBox::Ignore:
        return Ignore;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        // Any other value counts as Cancel.
        return Cancel;
    }
}
} // namespace

QString ProgramTitle() {
    return QStringLiteral("Tarnovista");
}

int Show(const QString& text, int style, const QString& title) {
    // The handler sees the title already resolved, so an empty title reaches it as the program's
    // name.
    const Request request{text, style, title.isEmpty() ? ProgramTitle() : title};
    // The program is ending on a signal: nobody may be there to answer.
    if (QuitSignals::Requested()) return resultOf(buttonsOf(style).escape);
    if (currentHandler()) return currentHandler()(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return resultOf(buttonsOf(style).escape);
    QMessageBox box(iconOf(style), request.title, request.text, buttonsOf(style).buttons,
                    QApplication::activeWindow());
    // Plain text, so any markup in the message shows as written.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(buttonsOf(style).escape);
    const WaitScope wait;
    return resultOf(box.exec());
}

void SetHandler(Handler handler) {
    currentHandler() = std::move(handler);
}

} // namespace MessageBox
