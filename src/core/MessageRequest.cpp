#include "core/MessageRequest.h"

#include "platform/MessageBox.h"

namespace General {

int16_t ErrorKind = 0;
QString ErrorTitle;
QString ErrorMsg;
uint8_t ErrorResult = 0;

namespace {
bool ended = false;

MessagePresenter& presenter() {
    static MessagePresenter p;
    return p;
}

// Used only before the message window exists (or in tools without one): a plain box.
uint8_t fallback(const MessageRequest& request) {
    const bool extra = request.kind & MessageKind::ExtraButton;
    if (extra && (request.kind & MessageKind::SecondExtraButton)) {
        // The three buttons from the left: second extra, extra, close.
        const int answer = MessageBox::Show(request.text, MessageBox::YesNoCancel, request.title);
        return answer == MessageBox::Yes ? 3 : answer == MessageBox::No ? 2 : 1;
    }
    const int style = extra ? MessageBox::OKCancel : MessageBox::OKOnly;
    const int answer = MessageBox::Show(request.text, style, request.title);
    return (extra && answer == MessageBox::OK) ? 2 : 1;
}
} // namespace

uint8_t ShowMessage(const MessageRequest& request) {
    ErrorKind = request.kind;
    ErrorTitle = request.title;
    ErrorMsg = request.text;
    ErrorResult = 0;
    if (ended) {
        ErrorResult = request.wait ? 1 : 0;
        return ErrorResult;
    }
    const uint8_t answer = presenter() ? presenter()(request) : fallback(request);
    return request.wait ? answer : 0;
}

void ShowNotice(int16_t kind, const QString& title, const QString& text) {
    MessageRequest request;
    request.kind = kind;
    request.title = title;
    request.text = text;
    ShowMessage(request);
}

void SetMessagePresenter(MessagePresenter p) {
    presenter() = std::move(p);
}

namespace {
MessageCloser& closer() {
    static MessageCloser c;
    return c;
}
} // namespace

void CloseMessage() {
    if (closer()) closer()();
}

void SetMessageCloser(MessageCloser c) {
    closer() = std::move(c);
}

void EndMessages() {
    ended = true;
}

void Reset() {
    ended = false;
    ErrorKind = 0;
    ErrorTitle.clear();
    ErrorMsg.clear();
    ErrorResult = 0;
}

} // namespace General
