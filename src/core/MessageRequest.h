#pragma once
// The one way the program tells the user something or asks a question: four shared fields and the
// message window that shows them. The message window installs itself as the presenter; tests
// install their own.
#include <QString>
#include <cstdint>
#include <functional>

namespace General {

// The kind of a message: bits 0..11 pick the icon, the bits above add or take away a button. A
// question or notice combines one icon with the buttons it needs (Error | ExtraButton).
namespace MessageKind {
constexpr int16_t Success = 0;  // check mark
constexpr int16_t Warning = 1;  // exclamation mark
constexpr int16_t Notice = 2;   // exclamation mark: a plain notice
constexpr int16_t Question = 3; // question mark
constexpr int16_t Error = 4;    // cross
constexpr int16_t Refused = 5;  // prohibition sign
constexpr int16_t Done = 6;     // check mark
constexpr int16_t Wait = 7;     // clock
constexpr int16_t Working = 8;  // circling arrows
constexpr int16_t IconBits = 0x0FFF;
constexpr int16_t ExtraButton = 0x1000;       // show the extra button
constexpr int16_t NoCloseButton = 0x2000;     // hide the close button
constexpr int16_t SecondExtraButton = 0x4000; // show a second extra button, left of the first
} // namespace MessageKind

// Names one message asked for, so the code that asked can close or rewrite that message and no
// other (0: none).
using MessageId = uint64_t;

// The message window's channel as one object: the message asked for last and its answer, whether
// the program has ended its messages, and the id the next message takes.
struct MessageChannel {
    // The kind of the message asked for last (MessageKind).
    int16_t ErrorKind = 0;
    QString ErrorTitle;
    QString ErrorMsg; // lines end with CR LF
    // 0 not answered yet, 1 close button, 2 extra button, 3 second extra button.
    uint8_t ErrorResult = 0;
    bool ended = false;
    // Ids are never reused, also across Reset: a message still open never takes a later request's.
    MessageId nextId = 1;
};
// The program's channel: every module shows its messages through it.
MessageChannel& Channel();

struct MessageRequest {
    int16_t kind = MessageKind::Notice;
    QString title;
    QString text;
    QString closeCaption;    // empty: the window's own caption
    QString extraCaption;    // empty: the window's own caption
    bool wait = false;       // a question: wait (pumping events) for the answer
    QString secondCaption{}; // of the second extra button (MessageKind::SecondExtraButton)
    // Told when the user clicks one of the message's buttons (1 close, 2 extra, 3 second extra); not
    // when the code closes it. A notice that offers to stop the work it reports on listens here.
    std::function<void(uint8_t)> onButton{};
    MessageId id = 0; // given by ShowMessage
    // A question whose extra buttons lose or overwrite something (discard, delete, start an
    // upgrade): Enter and the first focus take the close button, so a key pressed in haste does no harm.
    bool destructive = false;
};

// Fills the fields from the request, numbers it and shows it. With wait, returns the answer (1, 2 or 3);
// otherwise returns 0 at once.
uint8_t ShowMessage(const MessageRequest& request);
// Shows a request that waits for nothing and gives its id, for closing or rewriting it later.
MessageId OpenMessage(MessageRequest request);
// A message of that kind that waits for nothing.
MessageId ShowNotice(int16_t kind, const QString& title, const QString& text);
// A warning that waits for OK or Cancel (the captions in the language of the moment); true for OK.
// destructive as for a request: agreeing loses or overwrites something.
bool AskOkCancel(const QString& title, const QString& text, bool destructive);
// A save dialog asks before it replaces the file named in it; the program then may add the ending
// of the type chosen. When that gives another name and a file of that name exists, the user is asked
// before it is replaced (the question waits). True when the file may be written.
bool MayWriteAddedName(const QString& confirmed, const QString& path, const QString& title);

using MessagePresenter = std::function<uint8_t(const MessageRequest&)>;
// Replaces the presenter (an empty one puts back the plain fallback box).
void SetMessagePresenter(MessagePresenter presenter);

// Closes the message of that id from the code, as a progress notice is closed when its work is
// done: shown, it closes (a question answers as from its close button); waiting in line, it leaves
// the line; already ended, nothing happens. Any other message stays.
void CloseMessage(MessageId id);
using MessageCloser = std::function<void(MessageId)>;
// Replaces what CloseMessage does (the message window installs its own; empty: nothing).
void SetMessageCloser(MessageCloser closer);

// Replaces the text of the message of that id, shown or waiting in line (a progress notice tells
// how far its work is); nothing happens once it has ended.
void SetMessageText(MessageId id, const QString& text);
using MessageRewriter = std::function<void(MessageId, const QString&)>;
// Replaces what SetMessageText does (the message window installs its own; empty: nothing).
void SetMessageRewriter(MessageRewriter rewriter);

// The program ends: from now on no message is shown and every question answers at once as its
// close button, so no handler waits for an answer nobody can give any more.
void EndMessages();

// The four fields empty and messages shown again. The presenter and the closer stay: the message
// window installs them.
void Reset();

} // namespace General
