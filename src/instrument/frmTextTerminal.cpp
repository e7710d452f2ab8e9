#include "instrument/frmTextTerminal.h"

#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/TextExport.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "link/TextReception.h"
#include "platform/CodePage.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Printer.h"
#include "platform/QuitSignals.h"
#include "platform/SerialPortControl.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int RectElement = CfgR::TerminalLeft; // and the three after it
constexpr double MinWidth = 4000;
constexpr double MinHeight = 2000;
constexpr double DefaultWidth = 10500;
constexpr double DefaultHeight = 6000;
constexpr double ToolbarTop = 360;
constexpr double ToolbarHeight = 800;
constexpr double ScreenTop = ToolbarTop + ToolbarHeight;
constexpr int32_t BarColour = 0x292D2B;
constexpr int32_t CaptionColour = 0x89C6FD;

void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

QString StatusLook() {
    return QStringLiteral("color: %1; background-color: %2;")
        .arg(Colors::FromBgr(CaptionColour).name(), Colors::FromBgr(BarColour).name());
}

// The close picture while pressed: the same, darkened.
QPixmap Pressed(const QPixmap& picture) {
    QPixmap out = picture;
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(out.rect(), QColor(0, 0, 0, 110));
    return out;
}

// A line of the received text on screen: its line ends as the box shows them.
QString Shown(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The mark of each kind of loss in the text, and what the user is told of it.
struct LossTexts {
    int mark;
    int markOne; // of a single byte
    int told;
};
LossTexts TextsOf(TextReception::LossKind kind) {
    switch (kind) {
    case TextReception::LossKind::Line:
        return {Txt::ReceiverLineLostMark, Txt::ReceiverLineByteLostMark, Txt::ReceiverLineLost};
    case TextReception::LossKind::Rate:
        return {Txt::ReceiverRateLostMark, Txt::ReceiverRateByteLostMark, Txt::ReceiverRateLost};
    case TextReception::LossKind::Bound:
        break;
    }
    return {Txt::ReceiverBytesLostMark, Txt::ReceiverByteLostMark, Txt::ReceiverBytesLost};
}

// The line that marks bytes the port or its line lost.
QString LossMark(const TextExport::Loss& loss) {
    const LossTexts texts = TextsOf(loss.kind);
    return LanguageManager::TextWith(loss.count == 1 ? texts.markOne : texts.mark,
                                     {QString::number(loss.count)});
}

// A reception as it goes into the text after `before`: its losses marked, the bytes as they came
// (a print-out that paused goes on in the line it paused in). The marks' spans are added to marks.
QString Reception(const QString& before, const QString& received, const TextExport::Losses& losses,
                  std::vector<TextExport::Span>& marks) {
    std::vector<TextExport::Span> added;
    QString marked = TextExport::WithLossMarks(received, losses, LossMark, before.size(), added);
    marks.insert(marks.end(), added.begin(), added.end());
    return marked;
}

// A line end split between two receptions ("\r" at the end of one, "\n" at the start of the next)
// shows as one line end, as it does in the whole text.
QString ShownAfter(const QString& before, const QString& piece) {
    QString shown = Shown(piece);
    if (!before.isEmpty() && before.back() == QLatin1Char('\r') && piece.startsWith(QLatin1Char('\n')))
        shown.remove(0, 1);
    return shown;
}

void Tell(int text) {
    General::ShowNotice(General::MessageKind::Error, LanguageManager::LangText()[Txt::ReceiverTitle],
                        LanguageManager::LangText()[text]);
}

// Saves bytes at path, and tells the user when it could not: a file the user made read-only is
// named as such. True when saved.
bool SaveOrTell(const QString& path, const QByteArray& bytes) {
    if (Files::WriteFileAtomically(path, bytes)) return true;
    if (!Files::IsWriteProtected(path)) {
        Tell(Txt::ReceiverWriteFailed);
        return false;
    }
    General::ShowNotice(General::MessageKind::Error, LanguageManager::LangText()[Txt::ReceiverTitle],
                        LanguageManager::TextWith(Txt::WriteProtected, {QDir::toNativeSeparators(path)}));
    return false;
}

// A text shorter than a command takes: the user is told what the window holds and what it needs,
// under the command's name. True when the text is long enough.
bool LongEnough(const QString& text, int32_t shortest, int command) {
    if (text.size() >= shortest) return true;
    General::ShowNotice(
        General::MessageKind::Refused, LanguageManager::LangText()[command],
        LanguageManager::TextWith(Txt::ReceiverTextTooShort,
                                  {QString::number(text.size()), QString::number(shortest - 1)}));
    return false;
}

} // namespace

frmTextTerminal::frmTextTerminal(Workspace& ws) : ws_(ws) {
    connect(&ws_.notices(), &Notices::languageChanged, this, [this] {
        if (!isLoaded()) return;
        InstrumentTexts::ApplyTerminalTexts(*this);
        // The panel tells the port's state in the new language.
        if (loaded_ && ws_.instrument().state.Transport == LinkType::Serial)
            showPortState(TextReception::Receiving());
    });
    // Another opened the port (a search for a port that opens, a connection): the next tick, out of
    // the opener's way, takes the port as it is now and shows it.
    connect(&ws_.notices(), &Notices::serialPortOpened, this, [this] {
        if (loaded_ && ws_.instrument().state.Transport == LinkType::Serial) TimerForRecv->start();
    });
    buildDarkTitle(CaptionColour);
    place(lblFormTitle, 120, 60, 6000, 255);
    imgClose = new QLabel(this);
    imgClose->setAlignment(Qt::AlignCenter);
    imgClose->installEventFilter(this);

    picMyToolbar = new PictureBox(this);
    connect(picMyToolbar, &PictureBox::resized, this, &frmTextTerminal::paintToolbar);
    for (int i = 0; i < 5; ++i) {
        imgTools[i] = new QLabel(picMyToolbar);
        imgTools[i]->setAlignment(Qt::AlignCenter);
        place(imgTools[i], 120 + 720 * i, 60, 680, 680);
        imgTools[i]->installEventFilter(this);
    }

    txtScreen = new QPlainTextEdit(this);
    txtScreen->setReadOnly(true);
    // The box only shows what came: it keeps no history of its changes (every reception and every
    // text dropped past the bound would stay in it, for an undo the user cannot ask for).
    txtScreen->setUndoRedoEnabled(false);
    txtScreen->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScreen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScreen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScreen->setStyleSheet(QStringLiteral("background-color: white; color: black;"));

    picMySbar = new PictureBox(this);
    picMySbar->setBackColor(Colors::FromBgr(BarColour));
    aoptRecvPaper = new QRadioButton(picMySbar);
    aoptRecvPC = new QRadioButton(picMySbar);
    for (QRadioButton* option : {aoptRecvPaper, aoptRecvPC}) option->setStyleSheet(StatusLook());
    place(aoptRecvPaper, 400, 20, 1600, 255);
    // Each option and the port panel between two separators, clear of the lines.
    place(aoptRecvPC, 2450, 20, 1620, 255);
    lblPanel[0] = new QLabel(picMySbar);
    lblPanel[0]->setTextFormat(Qt::PlainText);
    lblPanel[0]->setStyleSheet(StatusLook());
    place(lblPanel[0], 4150, 40, 1950, 240);
    for (int i = 0; i < 5; ++i) {
        lnePanel[i] = new Line(picMySbar);
        lnePanel[i]->setColor(Colors::FromBgr(CaptionColour));
        place(lnePanel[i], 2050 * (i + 1), 0, 15, 285);
    }
    // The options act on the user's click only; the code sets them without their actions.
    connect(aoptRecvPaper, &QRadioButton::clicked, this, &frmTextTerminal::aoptRecvPaper_Click);
    connect(aoptRecvPC, &QRadioButton::clicked, this, &frmTextTerminal::aoptRecvPC_Click);

    TimerForRecv = new QTimer(this);
    TimerForRecv->setInterval(30);
    connect(TimerForRecv, &QTimer::timeout, this, &frmTextTerminal::TimerForRecv_Timer);
    resize(Twips::toPx(DefaultWidth), Twips::toPx(DefaultHeight));
    // Beside the tools panel like the other windows, also where the room there is narrower than it
    // asks (it scrolls sideways there), never smaller than its bars need.
    setContentSizeTwips(MinWidth, MinHeight);
    setKeptBesideSideWindow(true);
}

frmTextTerminal::~frmTextTerminal() {
    SavedRects::Forget(RectElement);
    if (loaded_) {
        // Gone without its unload: the port is handed back all the same.
        TextReception::Close();
        TermWinState() = WinState::NotLoaded;
    }
}

void frmTextTerminal::Load() {
    setWindowIcon(QIcon());
    TermWinState() = WinState::Open;
    loaded_ = true;
    SavedRects::Restore(*this, RectElement, DefaultWidth, DefaultHeight);
    imgClose->setPixmap(ImageLists::ReportCloseImage());
    // Clear, save (the picture of every save), export as a table, print.
    static constexpr int Drawings[4] = {9, 4, 10, 11};
    for (int i = 0; i < 4; ++i)
        imgTools[i]->setPixmap(
            ImageLists::Overlay(ImageLists::ToolImage(1), ImageLists::ToolImage(Drawings[i])));
    InstrumentTexts::ApplyTerminalTexts(*this);
    if (ws_.instrument().state.Transport == LinkType::Serial) SetScreenText(QString());
    if (ws_.instrument().state.Transport == LinkType::Serial ||
        ws_.instrument().state.Transport == LinkType::Bluetooth)
        ShowLinkType();
    SavedRects::KeepLive(*this, RectElement);
}

void frmTextTerminal::ShowLinkType() {
    const LinkShown now{ws_.instrument().state.Transport, ws_.instrument().state.ComPort};
    const bool serial = now.transport == LinkType::Serial;
    // The link as it was: a running reception, its port and its rate stay as they are.
    if (linkShown_ == now && (!serial || (TextReception::HoldsPort() && !TextReception::OpenedElsewhere() &&
                                          TextReception::CurrentPort().IsOpen())))
        return;
    linkShown_ = now;
    // A reception under way ends with the link it came over: what it took is shown.
    showSoFar();
    TextReception::Cancel();
    // Over Bluetooth the reception hands its bursts over itself: nothing to choose or poll.
    for (QWidget* control : std::initializer_list<QWidget*>{aoptRecvPaper, aoptRecvPC, lblPanel[0]}) {
        control->setVisible(serial);
        control->setEnabled(serial);
    }
    if (!serial) {
        TimerForRecv->stop();
        DualComm::MSComm1().OnBytesArrived = nullptr;
        return;
    }
    TextReception::Drain();
    // The tick rests while nothing arrives; the port wakes it. A running tick is left to come: started
    // again at every arrival, it would never come while a sender sends more often than it ticks.
    DualComm::MSComm1().OnBytesArrived = [self = QPointer<frmTextTerminal>(this)] {
        if (self && self->loaded_ && !self->TimerForRecv->isActive()) self->TimerForRecv->start();
    };
    TimerForRecv->start();
    if (ConfigManager::CfgInt()[CfgI::ReceiverFormat] == 1) {
        aoptRecvPC->setChecked(true);
        aoptRecvPC_Click();
    } else {
        aoptRecvPaper->setChecked(true);
        aoptRecvPaper_Click();
    }
}

void frmTextTerminal::showSoFar() {
    showReceived(TextReception::TakeSoFar());
}

bool frmTextTerminal::QueryUnload() {
    // What the running reception took goes into the window first: nothing received is closed away
    // unseen.
    showSoFar();
    // The session ending asks nobody, as the data window does not.
    if (QuitSignals::Closing() || !HoldsUnsavedText()) return false;
    const auto& t = LanguageManager::LangText();
    General::MessageRequest question;
    question.kind = General::MessageKind::Question | General::MessageKind::ExtraButton |
                    General::MessageKind::SecondExtraButton;
    question.title = t[Txt::ReceiverTitle];
    question.text = t[Txt::ReceiverUnsavedText] + QStringLiteral("\r\n") + t[Txt::ReceiverUnsavedQuestion];
    question.secondCaption = t[Txt::UnsavedSave];
    question.extraCaption = t[Txt::UnsavedDiscard];
    question.closeCaption = t[Txt::Cancel];
    question.wait = true;
    enum Answer : uint8_t { Discard = 2, Save = 3 };
    const QPointer<frmTextTerminal> self(this);
    const uint8_t answer = General::ShowMessage(question);
    if (!self) return false;
    if (answer == Discard) return false;
    if (answer != Save) return true;
    // A cancelled or failed save keeps the window open, its text with it.
    SaveText();
    return self && HoldsUnsavedText();
}

bool frmTextTerminal::HoldsUnsavedText() const {
    return !screenText_.isEmpty() && textChanges_ != savedChanges_;
}

void frmTextTerminal::Unload() {
    TimerForRecv->stop();
    linkShown_ = LinkShown();
    if (loaded_) DualComm::MSComm1().OnBytesArrived = nullptr;
    if (loaded_) TextReception::Close();
    loaded_ = false;
    TermWinState() = WinState::NotLoaded;
    SavedRects::Forget(RectElement);
}

void frmTextTerminal::SetKeptChars(qsizetype chars) {
    keptChars_ = chars > 0 ? chars : KeptCharsDefault;
}

void frmTextTerminal::SetScreenText(const QString& text) {
    setText(text, {});
}

void frmTextTerminal::AddPrintout(const QString& text) {
    const auto endsLine = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    if (screenText_.isEmpty() || text.isEmpty() || endsLine(screenText_.back()) || endsLine(text.front())) {
        appendReceived(text, {});
        return;
    }
    appendReceived(QStringLiteral("\r\n") + text, {});
}

void frmTextTerminal::setText(const QString& text, std::vector<TextExport::Span> marks) {
    ++textChanges_;
    screenText_ = text;
    marks_ = std::move(marks);
    if (screenText_.size() > keptChars_) {
        dropMarksBefore(screenText_.size() - keptChars_);
        screenText_ = screenText_.right(keptChars_);
        tellDropped();
    }
    txtScreen->setPlainText(Shown(screenText_));
    showNewest();
}

void frmTextTerminal::showNewest() {
    // The view follows the newest print-out, at the end of the text.
    txtScreen->moveCursor(QTextCursor::End);
    txtScreen->verticalScrollBar()->setValue(txtScreen->verticalScrollBar()->maximum());
}

void frmTextTerminal::dropMarksBefore(qsizetype cut) {
    std::vector<TextExport::Span> kept;
    for (const TextExport::Span& mark : marks_) {
        const qsizetype end = mark.start + mark.length;
        if (end <= cut) continue;
        const qsizetype start = std::max(mark.start, cut);
        kept.push_back({start - cut, end - start});
    }
    marks_ = std::move(kept);
}

void frmTextTerminal::appendReceived(const QString& received, const TextExport::Losses& losses) {
    if (received.isEmpty() && losses.empty()) return;
    const QString piece = Reception(screenText_, received, losses, marks_);
    const QString shown = ShownAfter(screenText_, piece);
    screenText_ += piece;
    ++textChanges_;
    if (screenText_.size() > keptChars_) {
        // The box is made anew from the text kept.
        dropOldest();
    } else {
        QTextCursor end(txtScreen->document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown);
    }
    showNewest();
}

void frmTextTerminal::dropOldest() {
    // Down to three quarters of the bound, from a line's start where one lies near: the text is cut
    // once in a while, not at every reception.
    qsizetype cut = screenText_.size() - keptChars_ * 3 / 4;
    const qsizetype lineEnd = screenText_.indexOf(QLatin1Char('\n'), cut);
    if (lineEnd >= 0 && lineEnd - cut < keptChars_ / 4) cut = lineEnd + 1;
    // A line end is not split: the box shows "\r\n" as one.
    if (screenText_.at(cut - 1) == QLatin1Char('\r') && cut < screenText_.size() &&
        screenText_.at(cut) == QLatin1Char('\n'))
        ++cut;
    dropMarksBefore(cut);
    // A copy of what stays: the text removed from the front would otherwise stay allocated before it,
    // and the next reception's append would carry that space into a larger allocation each time.
    screenText_ = screenText_.sliced(cut);
    // The box gets the kept text afresh rather than losing its front: its document keeps every
    // character ever put into it until most of its store is text already removed, so a box trimmed
    // at its front held up to ten times the kept text before it gave any back.
    txtScreen->setPlainText(Shown(screenText_));
#ifdef __GLIBC__
    // The old text and document, megabytes freed among the new ones, go back to the system: the
    // allocator would otherwise keep them, and the program would grow with every drop.
    malloc_trim(0);
#endif
    tellDropped();
}

void frmTextTerminal::tellDropped() {
    if (droppedTold_) return;
    droppedTold_ = true;
    General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText()[Txt::ReceiverTitle],
                        LanguageManager::TextWith(Txt::ReceiverOlderDropped, {QString::number(keptChars_)}));
}

void frmTextTerminal::markFormat(bool pcFormat) {
    aoptRecvPC->setChecked(pcFormat);
    aoptRecvPaper->setChecked(!pcFormat);
}

void frmTextTerminal::showPortState(bool receiving) {
    const auto& t = LanguageManager::LangText();
    TextReception::Port& port = TextReception::CurrentPort();
    // The port named as every message names it, and what it does now: receiving, at the rate it
    // runs at (which a print-out at the other rate changes), or closed because it would not open.
    const bool pc = TextReception::PcRateInUse().value_or(ConfigManager::CfgInt()[CfgI::ReceiverFormat] == 1);
    const int state = receiving        ? Txt::ReceiverReceiving
                      : !port.IsOpen() ? Txt::ReceiverCannotBeOpened
                      : pc             ? Txt::ReceiverPcFormat
                                       : Txt::ReceiverPaperFormat;
    panelText_ = t[Txt::SerialPortTitle] + QLatin1Char(' ') + QString::number(port.Number()) +
                 QStringLiteral(": ") + t[state];
    fitPanel();
}

void frmTextTerminal::fitPanel() {
    // The panel takes the room its text needs, over the separators it covers, up to the status bar's
    // end; what still does not fit is cut with an ellipsis, and the tip holds it whole.
    QLabel* panel = lblPanel[0];
    const int least = Twips::toPx(1950);
    const int room = std::max(least, picMySbar->width() - panel->x() - Twips::toPx(120));
    const int needed = panel->fontMetrics().horizontalAdvance(panelText_) + 2 * panel->margin() + 4;
    panel->resize(std::min(std::max(needed, least), room), panel->height());
    const QString shown =
        panel->fontMetrics().elidedText(panelText_, Qt::ElideRight, panel->contentsRect().width() - 4);
    panel->setText(shown);
    panel->setToolTip(shown == panelText_ ? QString() : panelText_);
    panel->raise();
}

void frmTextTerminal::chooseFormat(bool pcFormat) {
    // The format and the flag the link reads are kept together.
    ConfigManager::CfgInt()[CfgI::ReceiverFormat] = pcFormat ? 1 : 0;
    ws_.instrument().state.TermPcFormat = pcFormat;
    markFormat(pcFormat);
    TextReception::OpenFormat(pcFormat);
    showPortState(false);
}

void frmTextTerminal::aoptRecvPaper_Click() {
    chooseFormat(false);
}

void frmTextTerminal::aoptRecvPC_Click() {
    chooseFormat(true);
}

void frmTextTerminal::TimerForRecv_Timer() {
    // A tick queued just before the window closed finds it closed.
    if (!loaded_) return;
    // Another opened the port: with nothing waiting it is opened again at the rate of the format
    // chosen; a print-out that already came goes on at the rate it runs at, and so does the port of a
    // linked instrument, whose exchanges need that rate. Nothing is lost either way.
    if (TextReception::OpenedElsewhere() && !TextReception::Receiving() && !LinkBusy::Busy()) {
        if (TextReception::CurrentPort().Waiting() <= 0 && !ws_.instrument().state.Connected) {
            chooseFormat(ConfigManager::CfgInt()[CfgI::ReceiverFormat] == 1);
        } else {
            TextReception::TakeAsItRuns();
            markFormat(true);
            showPortState(false);
        }
    }
    // Nothing waits and nothing is being received: the tick rests until the port tells of new bytes.
    if (!TextReception::Receiving() && TextReception::CurrentPort().Waiting() <= 0) {
        TimerForRecv->stop();
        return;
    }
    // The tick takes what waits and returns: it waits for nothing and handles no window events, so
    // the reception goes on in any dialog's loop, and no dialog opens inside it.
    TextReception::Events events;
    events.switched = [this](bool pcFormat, bool) { markFormat(pcFormat); };
    events.started = [this] { showPortState(true); };
    showReceived(TextReception::Receive(ConfigManager::CfgInt()[CfgI::ReceiverFormat] == 1, events));
}

void frmTextTerminal::showReceived(const TextReception::Outcome& outcome) {
    if (!outcome.received) return;
    // One print-out's losses are told once, however many parts its bounds make of it.
    if (!outcome.continues) lossTold_ = {};
    // Added to the text shown now: a clear during the reception emptied what was shown, and the
    // reception goes on in the empty window.
    appendReceived(CodePage::ToUnicode(outcome.bytes), outcome.losses);
    if (!outcome.cut) {
        showPortState(false);
        for (QRadioButton* option : {aoptRecvPaper, aoptRecvPC}) {
            option->setEnabled(false);
            option->setEnabled(true);
        }
    }
    for (const TextExport::Loss& loss : outcome.losses) {
        const auto kind = static_cast<size_t>(loss.kind);
        if (lossTold_[kind]) continue;
        lossTold_[kind] = true;
        General::ShowNotice(General::MessageKind::Warning, LanguageManager::LangText()[Txt::ReceiverTitle],
                            LanguageManager::LangText()[TextsOf(loss.kind).told]);
    }
}

std::optional<QString> frmTextTerminal::askFile(int title, int filter, const QString& defaultName,
                                                const QString& ending) {
    const auto& t = LanguageManager::LangText();
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Save;
    request.title = t[title];
    request.filter = t[filter] + t[Txt::AllFilesFilter];
    request.initDir = ConfigManager::CfgText()[CfgT::DataFolder];
    request.fileName = TextExport::ProposedFileName(defaultName, t[Txt::Printout]);
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    const QFileInfo file(chosen.fileName);
    if (!chosen.accepted || file.fileName().isEmpty()) return std::nullopt;
    QString folder = file.path();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    ConfigManager::CfgText()[CfgT::DataFolder] = folder;
    // A name typed without an ending takes the one of the type chosen (or the kind's own when the
    // type names none); a file of that full name is asked about before it is replaced.
    const QString path = CommonDialog::PathOfChosenType(chosen, ending);
    if (!General::MayWriteAddedName(chosen.fileName, path, t[title])) return std::nullopt;
    return path;
}

bool frmTextTerminal::SaveText() {
    showSoFar();
    // The name comes from the print-out, as the table's does: the marks of lost bytes are no part of it.
    const TextExport::NameLine name = TextExport::FindNameLine(TextExport::WithoutMarks(screenText_, marks_),
                                                               LanguageManager::LangText()[Txt::Printout]);
    if (!LongEnough(screenText_, TextExport::MinSaveLength, Txt::ReceiverSaveText)) return false;
    const std::optional<QString> path =
        askFile(Txt::ReceiverSaveText, Txt::ReceiverTextFilter, name.defaultName, TextExport::TextEnding);
    if (!path) return true;
    // The reception went on while the dialog was open: the file holds what the window shows as the
    // user chose it.
    showSoFar();
    const uint64_t changes = textChanges_;
    if (SaveOrTell(*path, TextExport::TextFileBytes(screenText_))) savedChanges_ = changes;
    return true;
}

bool frmTextTerminal::ExportTextTable() {
    showSoFar();
    // The marks of lost bytes are no rows of the table.
    const QString text = TextExport::WithoutMarks(screenText_, marks_);
    const TextExport::NameLine name =
        TextExport::FindNameLine(text, LanguageManager::LangText()[Txt::Printout]);
    if (!LongEnough(text, TextExport::MinTableLength, Txt::ReceiverExportTable)) return false;
    switch (TextExport::CheckTable(text, name)) {
    case TextExport::TableRefusal::NoNameLine:
        Tell(Txt::ReceiverNoNameLine);
        return true;
    case TextExport::TableRefusal::TooLong:
        Tell(Txt::ReceiverTooLongToExport);
        return true;
    case TextExport::TableRefusal::None:
        break;
    }
    const std::optional<QString> path = askFile(Txt::ReceiverExportTable, Txt::ReceiverTableFilter,
                                                name.defaultName, TextExport::TableEnding);
    if (!path) return true;
    // The table holds what the window shows as the user chose the file (the reception went on
    // meanwhile), unless that no longer makes a table: then what it showed when asked.
    showSoFar();
    const QString now = TextExport::WithoutMarks(screenText_, marks_);
    const TextExport::NameLine nameNow =
        TextExport::FindNameLine(now, LanguageManager::LangText()[Txt::Printout]);
    const bool asNow = TextExport::CheckTable(now, nameNow) == TextExport::TableRefusal::None;
    const QString table =
        asNow ? TextExport::BuildTable(now, nameNow.start) : TextExport::BuildTable(text, name.start);
    SaveOrTell(*path, TextExport::TableFileBytes(table));
    return true;
}

bool frmTextTerminal::PrintText() {
    showSoFar();
    if (!LongEnough(screenText_, TextExport::MinSaveLength, Txt::ReceiverPrintText)) return false;
    QPrinter printer(QPrinter::HighResolution);
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Printer;
    request.title = LanguageManager::LangText()[Txt::PrintAsText];
    request.printer = &printer;
    if (!CommonDialog::Show(request).accepted) return true; // cancelled: nothing printed
    // The paper holds what the window shows as the user chose to print (the reception went on).
    showSoFar();
    const QString text = screenText_;
    printer.setColorMode(QPrinter::GrayScale);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PrintFont font;
    font.name = QStringLiteral("Arial");
    font.size = 11;
    // The printable area and the font's lines in twips, as the printer surface takes them.
    const double toTwips = 1440.0 / std::max(1, printer.resolution());
    const QSizeF page = QSizeF(printer.pageLayout().paintRectPixels(printer.resolution()).size()) * toTwips;
    QFont measured(font.name);
    measured.setPixelSize(static_cast<int>(font.size * 20));
    const QFontMetricsF metrics(measured);
    const std::vector<QStringList> pages =
        TextExport::PrintPages(text, page, metrics.lineSpacing(),
                               [&metrics](const QString& line) { return metrics.horizontalAdvance(line); });
    ::Printer device(printer);
    bool printed = device.begin();
    if (printed) {
        device.setFont(font);
        for (size_t p = 0; p < pages.size() && printed; ++p) {
            if (p > 0) printed = device.newPage();
            double y = 0;
            for (const QString& line : pages[p]) {
                if (!line.isEmpty()) device.text(QPointF(0, y), line, 0);
                y += metrics.lineSpacing();
            }
        }
        if (printed)
            printed = device.end();
        else
            device.abort();
    }
    if (!printed) Tell(Txt::ReceiverPrintFailed);
    return true;
}

void frmTextTerminal::imgTools_MouseDown(int index) {
    imgTools[index]->setFrameShape(QFrame::Box);
    bool done = false;
    switch (index) {
    case 0:
        SetScreenText(QString());
        break;
    case 1:
        done = SaveText();
        break;
    case 2:
        done = ExportTextTable();
        break;
    case 3:
        done = PrintText();
        break;
    default:
        break;
    }
    if (done) imgTools[index]->setFrameShape(QFrame::NoFrame);
}

bool frmTextTerminal::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const bool left = (press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == imgClose && left) {
        if (press) {
            imgClose->setPixmap(Pressed(ImageLists::ReportCloseImage()));
        } else {
            imgClose->setPixmap(ImageLists::ReportCloseImage());
            if (imgClose->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) unload();
        }
        return true;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != imgTools[i] || !left) continue;
        if (press) {
            imgTools_MouseDown(i);
        } else {
            imgTools[i]->setFrameShape(QFrame::NoFrame);
        }
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmTextTerminal::paintToolbar() {
    picMyToolbar->clear();
    VisualEffects::DrawGradient(
        picMyToolbar->surface(), static_cast<int32_t>(Twips::fromPx(picMyToolbar->width())),
        static_cast<int32_t>(Twips::fromPx(picMyToolbar->height())), 0x635B49, 0x000000, 1);
    picMyToolbar->update();
}

void frmTextTerminal::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    QRectF now = rectTwips();
    // Never smaller than the tool bar and the status bar need.
    if (now.width() < MinWidth - 7.5 || now.height() < MinHeight - 7.5) {
        setRectTwips(QRectF(now.topLeft(),
                            QSizeF(std::max(now.width(), MinWidth), std::max(now.height(), MinHeight))));
        return;
    }
    if (outer()->isMinimized()) return;
    const double width = now.width();
    const double height = now.height();
    place(picMyToolbar, 0, ToolbarTop, width + 20, ToolbarHeight);
    place(txtScreen, 60, ScreenTop, width - 120, height - 1620);
    place(picMySbar, 0, height - 400, width, 285);
    place(imgClose, width - 375 - 150, 0, 375, 375);
    if (!panelText_.isEmpty()) fitPanel();
}
