#pragma once
// The platform's plain message box. Tests install a handler that records the request and answers.
#include <QString>
#include <functional>

namespace MessageBox {

// Style bits: buttons in the low bits, the icon in the next ones.
enum Buttons { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Result { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Request {
    QString text;
    int style = 0;
    QString title;
};
using Handler = std::function<int(const Request&)>;

// Shows the box and waits for the answer. An empty title gives the program's name.
int Show(const QString& text, int style = OKOnly, const QString& title = QString());

// Replaces the real box (an empty handler puts it back).
void SetHandler(Handler handler);

// The program's name, the title of boxes that have none of their own.
QString ProgramTitle();

} // namespace MessageBox
