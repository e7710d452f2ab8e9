/*
 * Sends every message through one shared channel. Each request takes the next id, has a blank text
 * or title filled in, is recorded in the channel's fields, and then goes to the installed
 * presenter, or to a plain message box when none is installed. After EndMessages nothing is shown.
 * Closing and rewriting an open message go to a closer and a rewriter installed from outside;
 * without them, those calls do nothing.
 */
#include "core/MessageRequest.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace General {

MessageChannel& Channel() {
    static MessageChannel channel;
    return channel;
}

namespace {

MessagePresenter& presenter() {
    static MessagePresenter p;
    return p;
}

// Used only before the message window exists (or in tools without one): a plain box.
uint8_t fallback(const MessageRequest& request) {
    const bool extra = request.kind & MessageKind::ExtraButton;
    // Yes, No and Cancel stand for second extra, extra and close, so Yes gives 3, No 2 and
    // anything else 1.
    if (extra && (request.kind & MessageKind::SecondExtraButton)) {
        // The three buttons from the left: second extra, extra, close.
        const int answer = MessageBox::Show(request.text, MessageBox::YesNoCancel, request.title);
        return answer == MessageBox::Yes ? 3 : answer == MessageBox::No ? 2 : 1;
    }
    const int style = extra ? MessageBox::OKCancel : MessageBox::OKOnly;
    const int answer = MessageBox::Show(request.text, style, request.title);
    // With one extra button, OK counts as the extra button (2); Cancel, or the single OK of a
    // plain box, counts as close (1).
    return (extra && answer == MessageBox::OK) ? 2 : 1;
}
} // namespace

namespace {
uint8_t Present(MessageRequest& request) {
    // The id is given first, so a message suppressed after EndMessages still uses up an id.
    request.id = Channel().nextId++;
    // No message is ever blank: a text the language file lacks gives a short one of the program's.
    if (request.text.trimmed().isEmpty())
        request.text = QStringLiteral("The language file holds no text for this message.");
    if (request.title.trimmed().isEmpty()) request.title = MessageBox::ProgramTitle();
    Channel().ErrorKind = request.kind;
    Channel().ErrorTitle = request.title;
    Channel().ErrorMsg = request.text;
    Channel().ErrorResult = 0;
    if (Channel().ended) {
        // After EndMessages, a waiting question answers 1, as from its close button, and any other
        // request answers 0, without anything shown.
        Channel().ErrorResult = request.wait ? 1 : 0;
        return Channel().ErrorResult;
    }
    const uint8_t answer = presenter() ? presenter()(request) : fallback(request);
    // A request that does not wait returns 0, whatever the presenter gave.
    return request.wait ? answer : 0;
}
} // namespace

uint8_t ShowMessage(const MessageRequest& request) {
    // The request is copied so that the id Present writes never reaches the caller's object.
    MessageRequest numbered = request;
    return Present(numbered);
}

MessageId OpenMessage(MessageRequest request) {
    // The request is forced not to wait, and its id is read back from this local copy after
    // Present numbers it.
    request.wait = false;
    Present(request);
    return request.id;
}

MessageId ShowNotice(int16_t kind, const QString& title, const QString& text) {
    MessageRequest request;
    request.kind = kind;
    request.title = title;
    request.text = text;
    return OpenMessage(std::move(request));
}

bool AskOkCancel(const QString& title, const QString& text, bool destructive) {
    const auto& t = LanguageManager::LangText();
    MessageRequest ask;
    ask.kind = MessageKind::Warning | MessageKind::ExtraButton;
    ask.title = title;
    ask.text = text;
    ask.extraCaption = t[Txt::Ok];
    ask.closeCaption = t[Txt::Cancel];
    ask.wait = true;
    ask.destructive = destructive;
    // The extra button carries OK, so only an answer of 2 counts as agreement; close, or 1 from an
    // ended channel, counts as Cancel.
    return ShowMessage(ask) == 2;
}

bool MayWriteAddedName(const QString& confirmed, const QString& path, const QString& title) {
    // No question is asked when the final name is the file the dialog already confirmed, or when
    // no file of that name exists.
    if (QFileInfo(path) == QFileInfo(confirmed) || !QFileInfo::exists(path)) return true;
    const auto& t = LanguageManager::LangText();
    MessageRequest question;
    question.kind = MessageKind::Question | MessageKind::ExtraButton;
    question.title = title;
    question.text = LanguageManager::TextWith(Txt::FileExistsReplace, {QDir::toNativeSeparators(path)});
    question.extraCaption = t[Txt::Replace];
    question.closeCaption = t[Txt::Cancel];
    question.wait = true;
    question.destructive = true; // agreeing replaces the file
    return ShowMessage(question) == 2;
}

void SetMessagePresenter(MessagePresenter p) {
    presenter() = std::move(p);
}

namespace {
MessageCloser& closer() {
    static MessageCloser c;
    return c;
}

MessageRewriter& rewriter() {
    static MessageRewriter r;
    return r;
}
} // namespace

void CloseMessage(MessageId id) {
    // Id 0 names no message, so it is ignored, as is any call made while no closer is installed.
    if (id != 0 && closer()) closer()(id);
}

void SetMessageCloser(MessageCloser c) {
    closer() = std::move(c);
}

void EndMessages() {
    Channel().ended = true;
}

void SetMessageText(MessageId id, const QString& text) {
    if (id != 0 && rewriter()) rewriter()(id, text);
}

void SetMessageRewriter(MessageRewriter r) {
    rewriter() = std::move(r);
}

void Reset() {
    MessageChannel& c = Channel();
    // nextId is saved before the channel is replaced by a default one, then written back.
    const MessageId next = c.nextId;
    c = MessageChannel();
    c.nextId = next;
}

} // namespace General
