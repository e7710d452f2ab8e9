#include "core/frmError.h"

#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageWindowRules.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>

using General::MessageRequest;

namespace {
constexpr int WindowWidth = 7905;
constexpr double TextLeft = 1860, TextTop = 420, TextWidth = 5925;
// The text's distance from the panel's edges, in pixels.
constexpr int PanelMargin = 6;

// The message text on its white panel. Lines break between words, and a word longer than a line (a
// path) breaks where the line ends, so no part of a text runs past the panel's right edge.
class MessageText : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        QTextLayout layout;
        return layOut(layout, width - 2 * PanelMargin) + 2 * PanelMargin;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QTextLayout layout;
        layOut(layout, width() - 2 * PanelMargin);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layout.draw(&painter, QPointF(PanelMargin, PanelMargin));
    }

private:
    // Lays the text out in lines of that width; the height they take.
    int layOut(QTextLayout& layout, int width) const {
        QString lines = text();
        lines.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
        lines.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        lines.replace(QLatin1Char('\r'), QChar(QChar::LineSeparator));
        layout.setText(lines);
        layout.setFont(font());
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        double y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return static_cast<int>(std::ceil(y));
    }
};

struct Pending {
    uint64_t id = 0;
    MessageRequest request;
};

// The request on screen, those waiting for the window and the answers not yet collected. The
// window that shows the request is the line's own: a code that closes or rewrites its message
// reaches it here.
struct MessageLine {
    std::optional<Pending> shown;
    QPointer<frmError> window;
    std::deque<Pending> queue;
    std::map<uint64_t, uint8_t> answers;
};

MessageLine& line() {
    static MessageLine l;
    return l;
}

// The message window while it is loaded, else null.
frmError* shownWindow() {
    frmError* window = line().window;
    return window && window->isLoaded() ? window : nullptr;
}

QString buttonStyle() {
    return QStringLiteral("QPushButton { background-color: %1; color: black; }")
        .arg(Colors::FromBgr(0xB3BFC6).name());
}

void showNow(const Pending& pending) {
    line().shown = pending;
    // The window reads the fields as it loads.
    General::Channel().ErrorKind = pending.request.kind;
    General::Channel().ErrorTitle = pending.request.title;
    General::Channel().ErrorMsg = pending.request.text;
    frmError* window = Forms::get<frmError>();
    line().window = window;
    window->requestId_ = pending.id;
    if (!pending.request.closeCaption.isEmpty()) window->xcmdClose->setText(pending.request.closeCaption);
    if (!pending.request.extraCaption.isEmpty()) window->xcmdExtraKey->setText(pending.request.extraCaption);
    if (!pending.request.secondCaption.isEmpty())
        window->xcmdExtraKey2->setText(pending.request.secondCaption);
    window->fitButtons();
    window->chooseDefault(pending.request.destructive);
}

void showNextLater() {
    QTimer::singleShot(0, [] {
        if (line().shown || line().queue.empty()) return;
        const Pending next = line().queue.front();
        line().queue.pop_front();
        showNow(next);
    });
}

// The shown request ends with the answer; a question closed without a button answers as the close
// button, so nobody waits for ever. Only the window that shows the request can end it.
void finishShown(uint64_t requestId, std::optional<uint8_t> result) {
    if (!line().shown || line().shown->id != requestId) return;
    const Pending done = *line().shown;
    line().shown.reset();
    if (!result && done.request.wait) result = 1;
    if (result) General::Channel().ErrorResult = *result;
    if (done.request.wait) line().answers[done.id] = result.value_or(1);
    showNextLater();
}

// The code that opened a message closes it: on screen it closes as by its close button, in line it
// leaves the line (a question there answers as the close button). Every other message stays.
void closeById(uint64_t id) {
    if (line().shown && line().shown->id == id) {
        frmError* window = shownWindow();
        if (window && window->requestId_ == id)
            window->unload();
        else
            finishShown(id, std::nullopt);
        return;
    }
    auto& queue = line().queue;
    const auto it = std::find_if(queue.begin(), queue.end(), [id](const Pending& p) { return p.id == id; });
    if (it == queue.end()) return;
    if (it->request.wait) line().answers[id] = 1;
    queue.erase(it);
}

void rewriteById(uint64_t id, const QString& text) {
    if (line().shown && line().shown->id == id) {
        line().shown->request.text = text;
        frmError* window = shownWindow();
        if (window && window->requestId_ == id) {
            window->lblErrorMsg->setText(text);
            window->fitText();
        }
        return;
    }
    for (Pending& pending : line().queue)
        if (pending.id == id) pending.request.text = text;
}
} // namespace

frmError::frmError() {
    // The message window is what a question waits on: it closes inside the wait that shows it.
    setClosesInsideWaits(true);
    // A progress notice stays in view while the user works in the windows under it.
    setKeptInFront(true);
    setFixedSizeTwips(WindowWidth, MessageWindowRules::DesignedHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    lblErrorTitle = new QLabel(this);
    lblErrorTitle->setTextFormat(Qt::PlainText);
    placeTwips(lblErrorTitle, 150, 60, 7600, 300);
    picError = new PictureBox(this);
    placeTwips(picError, 60, 420, 1725, 1605);
    imgError = new QLabel(picError);
    imgError->setGeometry(2, 2, 111, 103);
    scrErrorMsg = new QScrollArea(this);
    scrErrorMsg->setFrameShape(QFrame::NoFrame);
    scrErrorMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrErrorMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrErrorMsg->setWidgetResizable(false);
    // Tab goes from button to button, as in a window without the panel; the bar and the wheel scroll.
    scrErrorMsg->setFocusPolicy(Qt::NoFocus);
    scrErrorMsg->viewport()->setAutoFillBackground(true);
    scrErrorMsg->viewport()->setStyleSheet(QStringLiteral("background-color: white;"));
    placeTwips(scrErrorMsg, TextLeft, TextTop, TextWidth, MessageWindowRules::DesignedTextHeight);
    lblErrorMsg = new MessageText;
    lblErrorMsg->setTextFormat(Qt::PlainText);
    lblErrorMsg->setWordWrap(true);
    lblErrorMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblErrorMsg->setMargin(PanelMargin);
    lblErrorMsg->setAutoFillBackground(true);
    scrErrorMsg->setWidget(lblErrorMsg);
    xcmdClose = new QPushButton(this);
    placeTwips(xcmdClose, 6285, 1620, 1500, 450);
    // The extra button's own caption, for a caller that gives none.
    xcmdExtraKey = new QPushButton(LanguageManager::LangText()[Txt::DownloadFile], this);
    placeTwips(xcmdExtraKey, 4665, 1620, 1500, 450);
    xcmdExtraKey2 = new QPushButton(this);
    placeTwips(xcmdExtraKey2, 3045, 1620, 1500, 450);
    installDragHandle(this);
    installDragHandle(lblErrorTitle);
    connect(xcmdClose, &QPushButton::clicked, this, [this] { answer(1); });
    connect(xcmdExtraKey, &QPushButton::clicked, this, [this] { answer(2); });
    connect(xcmdExtraKey2, &QPushButton::clicked, this, [this] { answer(3); });
}

frmError::~frmError() {
    // Taken down without closing (the program ends): every waiting question still gets its answer,
    // as from the close button.
    if (!line().shown || line().shown->id != requestId_) return;
    finishShown(requestId_, std::nullopt);
    for (const Pending& pending : line().queue)
        if (pending.request.wait) line().answers[pending.id] = 1;
    line().queue.clear();
}

void frmError::Load() {
    General::Channel().ErrorResult = 0;
    xcmdClose->setStyleSheet(buttonStyle());
    xcmdExtraKey->setStyleSheet(buttonStyle());
    xcmdExtraKey2->setStyleSheet(buttonStyle());
    lblErrorTitle->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(Colors::FromBgr(0x89C6FD).name()));
    lblErrorMsg->setStyleSheet(QStringLiteral("color: black; background-color: white;"));

    picError->clear();
    VisualEffects::DrawGradient(picError->surface(), static_cast<int32_t>(Twips::fromPx(picError->width())),
                                static_cast<int32_t>(Twips::fromPx(picError->height())), 0x1A2123, 0x635B49,
                                0);
    picError->update();
    placeTwips(lblErrorTitle, 150, 60, 7600, 300);
    xcmdClose->setText(LanguageManager::LangText()[Txt::Close]);

    const int16_t kind = General::Channel().ErrorKind;
    iconImage_ = MessageWindowRules::IconImage(kind);
    imgError->setPixmap(
        ImageLists::Overlay(ImageLists::MessageImage(1), ImageLists::MessageImage(iconImage_)));
    xcmdExtraKey->setEnabled(MessageWindowRules::ShowsExtraButton(kind));
    xcmdExtraKey->setVisible(MessageWindowRules::ShowsExtraButton(kind));
    xcmdExtraKey2->setEnabled(MessageWindowRules::ShowsSecondExtraButton(kind));
    xcmdExtraKey2->setVisible(MessageWindowRules::ShowsSecondExtraButton(kind));
    xcmdClose->setEnabled(MessageWindowRules::ShowsCloseButton(kind));
    xcmdClose->setVisible(MessageWindowRules::ShowsCloseButton(kind));
    lblErrorTitle->setText(General::Channel().ErrorTitle);
    lblErrorMsg->setText(General::Channel().ErrorMsg);
    fitText();

    QSize mainSize;
    if (MdiFrame* frame = MdiFrame::instance())
        mainSize = QSize(frame->widthTwips(), frame->heightTwips());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        mainSize = QSize(static_cast<int>(Twips::fromPx(screen->size().width())),
                         static_cast<int>(Twips::fromPx(screen->size().height())));
    // (a window grown to its text keeps its lower edge there, and inside the area)
    const QPoint at = MessageWindowRules::Placement(mainSize.width(), mainSize.height(), WindowWidth,
                                                    static_cast<int>(Twips::fromPx(height())));
    moveTwips(at.x(), std::max(0, at.y()));
    chooseDefault(false);
}

void frmError::fitText() {
    // The room the window has: the main window's area, or the screen for a window of its own.
    int room = 0;
    if (subWindow() && subWindow()->mdiArea())
        room = subWindow()->mdiArea()->viewport()->height();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().height();
    const int width = Twips::toPx(TextWidth);
    lblErrorMsg->ensurePolished();
    const MessageWindowRules::TextFit fit =
        MessageWindowRules::FitText(Twips::fromPx(lblErrorMsg->heightForWidth(width)), Twips::fromPx(room));
    setFixedSizeTwips(WindowWidth, fit.windowHeight);
    placeTwips(scrErrorMsg, TextLeft, TextTop, TextWidth, fit.textHeight);
    scrErrorMsg->setVerticalScrollBarPolicy(fit.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The text's lines are laid out for the width the bar leaves.
    const int shown = width - (fit.scrolls ? scrErrorMsg->style()->pixelMetric(QStyle::PM_ScrollBarExtent,
                                                                               nullptr, scrErrorMsg)
                                           : 0);
    lblErrorMsg->resize(shown, std::max(scrErrorMsg->height(), lblErrorMsg->heightForWidth(shown)));
    scrErrorMsg->verticalScrollBar()->setValue(0);
    buttonsTop_ = fit.buttonsTop;
    fitButtons();
}

void frmError::chooseDefault(bool safe) {
    // The default button has the focus, so a question is answered from the keyboard as soon as it
    // shows.
    QPushButton* chosen = nullptr;
    for (QPushButton* button : {xcmdExtraKey2, xcmdExtraKey, xcmdClose})
        if (!chosen && !button->isHidden()) chosen = button;
    if (safe && !xcmdClose->isHidden()) chosen = xcmdClose;
    setDialogButtons(chosen, xcmdClose->isHidden() ? nullptr : xcmdClose);
    if (chosen) chosen->setFocus(Qt::OtherFocusReason);
}

void frmError::fitButtons() {
    constexpr double RightEdge = 7785, Width = 1500, Height = 450, Gap = 120;
    const double top = buttonsTop_ > 0 ? buttonsTop_ : MessageWindowRules::DesignedButtonsTop;
    double right = RightEdge;
    for (QPushButton* button : {xcmdClose, xcmdExtraKey, xcmdExtraKey2}) {
        button->ensurePolished();
        const double width = std::max(Width, Twips::fromPx(button->sizeHint().width()));
        placeTwips(button, right - width, top, width, Height);
        right -= width + Gap;
    }
}

void frmError::Unload() {
    finishShown(requestId_, std::nullopt);
}

void frmError::answer(uint8_t result) {
    std::function<void(uint8_t)> told;
    if (line().shown && line().shown->id == requestId_) told = line().shown->request.onButton;
    finishShown(requestId_, result);
    unload();
    if (told) told(result);
}

uint8_t frmError::Present(const MessageRequest& request) {
    const Pending pending{request.id, request};
    if (line().shown)
        line().queue.push_back(pending);
    else
        showNow(pending);
    if (!request.wait) return 0;
    while (!line().answers.count(pending.id)) WaitPumping(10);
    const uint8_t result = line().answers[pending.id];
    line().answers.erase(pending.id);
    // The fields tell the last answer given, as callers that read them expect.
    General::Channel().ErrorResult = result;
    return result;
}

void frmError::InstallPresenter() {
    General::SetMessagePresenter(&frmError::Present);
    // A message closed by code (a notice whose work is done) ends as from the close button.
    General::SetMessageCloser(&closeById);
    General::SetMessageRewriter(&rewriteById);
}

void frmError::RemovePresenter() {
    General::SetMessagePresenter({});
    General::SetMessageCloser({});
    General::SetMessageRewriter({});
}

int frmError::QueuedCount() {
    return static_cast<int>(line().queue.size());
}

void frmError::Reset() {
    // The numbering (General::ShowMessage's) goes on, so a window still open never takes a later
    // request for its own.
    line().shown.reset();
    line().queue.clear();
    line().answers.clear();
}
