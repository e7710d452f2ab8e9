// The message window: what it shows for each request word, its answers, waiting for an answer while
// the program runs on, requests that arrive while it shows another, and texts longer than it is.
#include "CaptionFit.h"
#include "core/MessageWindowRules.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"
#include "platform/MdiFrame.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace MainWindowTest;
using General::MessageRequest;
using namespace General::MessageKind;

namespace {

// Sets only kind, title, text and wait; the captions, onButton and other fields keep their
// defaults.
MessageRequest request(int16_t kind, const QString& title, const QString& text, bool wait = false) {
    MessageRequest r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.wait = wait;
    return r;
}

// Shows messages through frmError inside a bare 1200 × 900 px MDI frame, without a main window.
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        frame = std::make_unique<MdiFrame>();
        frame->resize(1200, 900);
        frame->show();
        // Installed once the frame is shown, so messages open as windows in its MDI area; TearDown
        // removes it after the frame is gone.
        frmError::InstallPresenter();
    }
    void TearDown() override {
        frame.reset();
        frmError::RemovePresenter();
    }

    // Returns the open message window, or null when none is shown.
    static frmError* shown() { return Forms::find<frmError>(); }
    // 20 ms of event handling lets deferred closes and changes of the active window finish before
    // the checks.
    static void settle() { QTest::qWait(20); }

    std::unique_ptr<MdiFrame> frame;
};

TEST(MessageWindowRules, KindsPickTheirIconAndButtons) {
    struct Case {
        int16_t kind;
        int image;
        bool extra;
        bool close;
    };
    // Read from the table: the low bits pick the icon, with 3 for kinds outside 0–8 (9, 12,
    // 0x0FFF); bit 0x1000 adds the extra button and bit 0x2000 removes Close, so 0x3000 has icon
    // 2, the extra button and no Close.
    const Case cases[] = {
        {0, 2, false, true},     {1, 3, false, true},       {2, 3, false, true},
        {3, 6, false, true},     {4, 4, false, true},       {5, 5, false, true},
        {6, 2, false, true},     {7, 7, false, true},       {8, 8, false, true},
        {9, 3, false, true},     {12, 3, false, true},      {0x0FFF, 3, false, true},
        {0x1004, 4, true, true}, {0x2007, 7, false, false}, {0x3000, 2, true, false},
        {0x1001, 3, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageWindowRules::IconImage(c.kind), c.image) << c.kind;
        EXPECT_EQ(MessageWindowRules::ShowsExtraButton(c.kind), c.extra) << c.kind;
        EXPECT_EQ(MessageWindowRules::ShowsCloseButton(c.kind), c.close) << c.kind;
        EXPECT_FALSE(MessageWindowRules::ShowsSecondExtraButton(c.kind)) << c.kind;
    }
    // The second extra button goes only beside the first.
    EXPECT_TRUE(MessageWindowRules::ShowsSecondExtraButton(0x5003));
    EXPECT_FALSE(MessageWindowRules::ShowsSecondExtraButton(0x4003));
}

TEST(MessageWindowRules, TheWindowGrowsToItsTextUpToTheRoomAndOnlyThenScrolls) {
    struct Case {
        const char* name;
        double needs, room;
        double height, text, buttons;
        bool scrolls;
    };
    // As drawn, the window is 2220 tall with 1110 for text and buttons at 1620. Text needing 1800
    // adds 690 to all: 2910 and 2310. With room 5220 the text is capped at 5220 − 1110 = 4110, so
    // 4200 scrolls; a room below 2220 keeps the drawn size and scrolls.
    const Case cases[] = {
        {"a short text: the window as drawn", 600, 9000, 2220, 1110, 1620, false},
        {"a text that just fits", 1110, 9000, 2220, 1110, 1620, false},
        {"a longer text grows the window, the buttons under it", 1800, 9000, 2910, 1800, 2310, false},
        {"a text that fills the room", 4110, 5220, 5220, 4110, 4620, false},
        {"a text longer than the room scrolls", 4200, 5220, 5220, 4110, 4620, true},
        {"a room lower than the window as drawn", 1800, 1500, 2220, 1110, 1620, true},
    };
    for (const Case& c : cases) {
        const MessageWindowRules::TextFit fit = MessageWindowRules::FitText(c.needs, c.room);
        EXPECT_DOUBLE_EQ(fit.windowHeight, c.height) << c.name;
        EXPECT_DOUBLE_EQ(fit.textHeight, c.text) << c.name;
        EXPECT_DOUBLE_EQ(fit.buttonsTop, c.buttons) << c.name;
        EXPECT_EQ(fit.scrolls, c.scrolls) << c.name;
    }
}

// Every line of every text is in view or one visible scroll away: the window grows to its text up to
// the main window's area and only then scrolls its text under a bar; a path longer than a line breaks
// at the line's end; a rewritten text is fitted again.
TEST_F(MessageWindowTest, EveryLineOfTheTextIsInViewOrOneScrollAway) {
    // A sentence long enough to wrap over several lines; repeats of it make the longer cases.
    const QString sentence =
        QStringLiteral("The file's data fill no byte of the firmware range its header announces "
                       "(bank 8, addresses 65535 to 65535): the file is cut short. ");
    // A path with no spaces, longer than a line, so it can only wrap by breaking inside the word.
    const QString path = QStringLiteral("/home/someone/") +
                         QStringLiteral("a-folder-of-measurements/").repeated(9) +
                         QStringLiteral("RUN-1.dat");
    struct Case {
        const char* name;
        QSize main;
        QString text;
        bool grows, scrolls;
    };
    // The last case's frame is only 420 px tall, so twelve sentences overflow its area and must
    // scroll.
    const Case cases[] = {
        {"two lines", {1200, 900}, QStringLiteral("Line 1\r\nLine 2"), false, false},
        {"five lines", {1200, 900}, sentence.repeated(2) + QStringLiteral("\r\n") + sentence, true, false},
        {"a long path", {1200, 900}, path + QStringLiteral(" was not saved."), true, false},
        {"more than the area holds", {1200, 420}, sentence.repeated(12), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is resized before the notice opens, so the fit is made for this area.
        frame->resize(c.main);
        QApplication::processEvents();
        General::ShowNotice(Error, QStringLiteral("Title"), c.text);
        frmError* w = shown();
        ASSERT_TRUE(w);
        QApplication::processEvents();
        // Growth is measured against DesignedHeight converted from twips to pixels.
        EXPECT_EQ(w->height() > Twips::toPx(MessageWindowRules::DesignedHeight), c.grows);
        EXPECT_EQ(w->scrErrorMsg->verticalScrollBar()->isVisible(), c.scrolls);
        const QWidget* area = frame->mdiArea()->viewport();
        EXPECT_TRUE(QRect(QPoint(), area->size()).contains(w->outer()->geometry()));
        EXPECT_GT(w->xcmdClose->y(), w->scrErrorMsg->geometry().bottom());
        // The label is no wider than the scroll viewport, so no line reaches past its right edge.
        EXPECT_LE(w->lblErrorMsg->width(), w->scrErrorMsg->viewport()->width());
        const QRect screen(frame->mapToGlobal(QPoint()), frame->size());
        // Lists the label's lines that lie outside the frame's rectangle on screen; an empty list
        // means every line can be reached.
        const QStringList out =
            CaptionFit::LinesOutOfView(w->lblErrorMsg, screen, QString::fromLatin1(c.name));
        EXPECT_TRUE(out.isEmpty()) << out.join(QLatin1Char('\n')).toStdString();
        // Closed in each case, so the next notice opens a fresh window rather than waiting in
        // line.
        w->xcmdClose->click();
        settle();
    }
    // A progress notice given a longer text shows that whole too.
    frame->resize(1200, 900);
    const General::MessageId progress =
        General::OpenMessage(request(Wait, QStringLiteral("Working"), QStringLiteral("0 of 10")));
    // The text is rewritten after the notice opened, so the window must fit it again.
    General::SetMessageText(progress, sentence.repeated(3));
    ASSERT_TRUE(shown());
    QApplication::processEvents();
    const QStringList out =
        CaptionFit::LinesOutOfView(shown()->lblErrorMsg, QRect(frame->mapToGlobal(QPoint()), frame->size()),
                                   QStringLiteral("rewritten"));
    EXPECT_TRUE(out.isEmpty()) << out.join(QLatin1Char('\n')).toStdString();
    General::CloseMessage(progress);
}

TEST_F(MessageWindowTest, NoticeShowsItsFieldsAndSitsAboveTheMiddle) {
    EXPECT_EQ(General::ShowMessage(
                  request(Error | ExtraButton, QStringLiteral("Title"), QStringLiteral("Line 1\r\nLine 2"))),
              0);
    frmError* w = shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblErrorTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(w->lblErrorMsg->text(), QStringLiteral("Line 1\r\nLine 2"));
    EXPECT_EQ(w->iconImage(), 4);
    EXPECT_TRUE(w->xcmdExtraKey->isVisible());
    EXPECT_EQ(w->xcmdExtraKey->text(), QStringLiteral("T973"));
    EXPECT_EQ(w->xcmdClose->text(), QStringLiteral("T50"));
    EXPECT_FALSE(w->imgError->pixmap().isNull());
    // The notice does not wait, so ShowMessage returns 0 at once and ErrorResult stays 0 while the
    // window is still shown.
    EXPECT_EQ(General::Channel().ErrorResult, 0);
    const QRectF r = w->rectTwips();
    // The window is 7905 twips wide and centred across, with its bottom at mid-height, so it sits
    // just above the middle.
    EXPECT_NEAR(r.left(), frame->widthTwips() / 2 - 7905 / 2, 15);
    EXPECT_NEAR(r.bottom(), frame->heightTwips() / 2, 30);
}

// A message that closes hands the front back to the window that had it, not to the oldest window.
TEST_F(MessageWindowTest, TheWindowInFrontBeforeAMessageIsInFrontAfterIt) {
    // Two separate window types, so the frame holds two distinct children.
    struct Older : ChildWindow {};
    struct Newer : ChildWindow {};
    auto* older = new Older;
    older->open();
    auto* newer = new Newer;
    newer->open();
    ASSERT_EQ(frame->mdiArea()->activeSubWindow(), newer->subWindow());
    General::ShowMessage(request(0, QStringLiteral("Title"), QStringLiteral("Text")));
    ASSERT_TRUE(shown());
    shown()->unload();
    settle();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), newer->subWindow());
    // The window that was in front is also last in the stacking order, that is, on top.
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), newer->subWindow());
}

// A progress notice stays over the window the user works in: neither a click into another child
// window (the frame activates it) nor the code bringing one to the front hides it.
TEST_F(MessageWindowTest, ANoticeStaysInFrontOfTheWindowsUnderIt) {
    struct Other : ChildWindow {};
    auto* other = new Other;
    other->resize(400, 300);
    other->open();
    const General::MessageId id = General::OpenMessage(
        request(Wait | NoCloseButton, QStringLiteral("Download"), QStringLiteral("...")));
    frmError* w = shown();
    ASSERT_TRUE(w);
    // The last subwindow in stacking order is the topmost.
    const auto inFront = [this] { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(); };
    ASSERT_EQ(inFront(), w->subWindow());
    // Covers both ways another child can come forward: a click, which the frame turns into
    // activation, and an explicit activation.
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(10, 10));
    frame->mdiArea()->setActiveSubWindow(other->subWindow());
    settle();
    EXPECT_EQ(inFront(), w->subWindow());
    other->bringToFront();
    EXPECT_EQ(inFront(), w->subWindow());
    General::CloseMessage(id);
    settle();
    // Once the notice closes, the other window is on top again.
    EXPECT_EQ(inFront(), other->subWindow());
}

TEST_F(MessageWindowTest, ButtonsAnswerOneAndTwoAndClose) {
    for (int button : {1, 2}) {
        General::ShowMessage(request(Warning | ExtraButton, QStringLiteral("Q"), QStringLiteral("?")));
        frmError* w = shown();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->xcmdExtraKey2->isVisible());
        (button == 2 ? w->xcmdExtraKey : w->xcmdClose)->click();
        EXPECT_EQ(General::Channel().ErrorResult, button);
        EXPECT_FALSE(shown());
        settle();
    }
}

TEST_F(MessageWindowTest, ThreeButtonsShowTheirCaptionsFromTheLeftAndAnswerThreeTwoOne) {
    MessageRequest ask =
        request(Question | ExtraButton | SecondExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true);
    ask.secondCaption = QStringLiteral("Save");
    ask.extraCaption = QStringLiteral("Discard");
    ask.closeCaption = QStringLiteral("Cancel");
    // Each answer is clicked from a timer that fires during ShowMessage's wait; order[3 − button]
    // maps 3 to the second extra key on the left, 2 to the extra key and 1 to Close.
    for (const uint8_t button : {3, 2, 1}) {
        QTimer::singleShot(20, [&] {
            frmError* w = shown();
            ASSERT_TRUE(w);
            const QList<QPushButton*> order = {w->xcmdExtraKey2, w->xcmdExtraKey, w->xcmdClose};
            const QStringList captions = {"Save", "Discard", "Cancel"};
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(order[k]->isVisible()) << k;
                EXPECT_EQ(order[k]->text(), captions[k]) << k;
                if (k > 0) {
                    // Each button must end before the next one starts, which holds the
                    // left-to-right order.
                    EXPECT_LT(order[k - 1]->geometry().right(), order[k]->geometry().left());
                }
            }
            order[3 - button]->click();
        });
        EXPECT_EQ(General::ShowMessage(ask), button);
        settle();
    }
}

TEST(MessageFallback, ThreeButtonsBecomeYesNoCancel) {
    TestSupport::MessageBoxRecorder boxes;
    // With no presenter, ShowMessage falls back to a message box; the recorder answers Yes, No and
    // Cancel in turn, which come back as 3, 2 and 1.
    General::SetMessagePresenter({}); // no message window: the plain box
    MessageRequest ask =
        request(Question | ExtraButton | SecondExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true);
    boxes.answers = {MessageBox::Yes, MessageBox::No, MessageBox::Cancel};
    EXPECT_EQ(General::ShowMessage(ask), 3);
    EXPECT_EQ(General::ShowMessage(ask), 2);
    EXPECT_EQ(General::ShowMessage(ask), 1);
    ASSERT_EQ(boxes.shown.size(), 3u);
    // The low three bits of the box's style hold its button set.
    EXPECT_EQ(boxes.shown[0].style & 7, MessageBox::YesNoCancel);
}

// A main window made and closed (as in an earlier test of the same program) takes its message
// window with it: a later notice is not sent to a window nobody shows.
TEST(MessageFallback, AClosedMainWindowLeavesThePlainBox) {
    ResetModules();
    // A main window with empty services is made and destroyed at once, before any notice is given.
    std::make_unique<MDIMain>(MDIMain::Services{}).reset();
    TestSupport::MessageBoxRecorder boxes;
    General::ShowNotice(Error, QStringLiteral("Failed"), QStringLiteral("why"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("why"));
    EXPECT_EQ(Forms::find<frmError>(), nullptr);
}

TEST_F(MessageWindowTest, QuestionWaitsWhileTimersKeepFiring) {
    // The answer comes from a timer that must tick ten times first.
    int ticks = 0;
    // A 5 ms timer keeps ticking during ShowMessage's wait; only its tenth tick clicks the extra
    // key, so answer 2 proves the wait let at least ten ticks run.
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        if (++ticks == 10) shown()->xcmdExtraKey->click();
    });
    ticking.start(5);
    EXPECT_EQ(
        General::ShowMessage(request(Question | ExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true)),
        2);
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(General::Channel().ErrorResult, 2);
}

TEST_F(MessageWindowTest, ProgressNoticeHasNoButtonAndClosedByCodeLeavesNoAnswer) {
    General::ShowMessage(request(Wait | NoCloseButton, QStringLiteral("Busy"), QStringLiteral("...")));
    frmError* w = shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->iconImage(), 7);
    EXPECT_FALSE(w->xcmdClose->isVisible());
    EXPECT_FALSE(w->xcmdExtraKey->isVisible());
    // Closing by code returns true and leaves ErrorResult at 0, because no button was pressed.
    EXPECT_TRUE(w->unload());
    EXPECT_EQ(General::Channel().ErrorResult, 0);
}

TEST_F(MessageWindowTest, NoticeClosedThroughTheRequestModuleMakesWayForTheNext) {
    const General::MessageId reading =
        General::OpenMessage(request(Wait | NoCloseButton, QStringLiteral("Reading"), QStringLiteral("...")));
    // The progress notice holds the window, so this notice waits in line behind it.
    General::ShowMessage(request(Notice, QStringLiteral("Next"), QStringLiteral("after it")));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lblErrorTitle->text(), "Reading");
    General::CloseMessage(reading);
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lblErrorTitle->text(), "Next");
    // Closing an id that has already ended leaves the message now shown alone.
    General::CloseMessage(reading); // ended already: the next one stays
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lblErrorTitle->text(), "Next");
}

TEST_F(MessageWindowTest, CodeClosesOnlyTheMessageItOpenedAndQuestionsBehindStillGetAnswers) {
    // The user's notice is on screen when a progress notice is asked for: it waits in line.
    General::ShowNotice(Notice, QStringLiteral("Mine"), QStringLiteral("read me"));
    const General::MessageId progress =
        General::OpenMessage(request(Wait | NoCloseButton, QStringLiteral("Working"), QStringLiteral("0")));
    EXPECT_EQ(frmError::QueuedCount(), 1);
    // A queued notice's text can be rewritten before it is shown.
    General::SetMessageText(progress, QStringLiteral("50"));
    // The work ends: its notice leaves the line, the user's stays.
    General::CloseMessage(progress);
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lblErrorTitle->text(), QStringLiteral("Mine"));
    EXPECT_EQ(frmError::QueuedCount(), 0);
    shown()->xcmdClose->click();
    settle();
    EXPECT_FALSE(shown()) << "nothing is left on screen";

    // A question asked later gets the user's answer.
    QTimer::singleShot(30, [] {
        if (shown() && shown()->lblErrorTitle->text() == QStringLiteral("Save?"))
            shown()->xcmdExtraKey->click();
    });
    EXPECT_EQ(General::ShowMessage(
                  request(Question | ExtraButton, QStringLiteral("Save?"), QStringLiteral("?"), true)),
              2);
}

TEST_F(MessageWindowTest, ProgressTextIsRewrittenWhereverTheNoticeWaits) {
    General::ShowNotice(Notice, QStringLiteral("First"), QStringLiteral("one"));
    const General::MessageId progress =
        General::OpenMessage(request(Wait, QStringLiteral("Working"), QStringLiteral("0 of 10")));
    General::SetMessageText(progress, QStringLiteral("5 of 10")); // still in line
    shown()->xcmdClose->click();
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lblErrorMsg->text(), QStringLiteral("5 of 10"));
    General::SetMessageText(progress, QStringLiteral("9 of 10")); // on screen
    EXPECT_EQ(shown()->lblErrorMsg->text(), QStringLiteral("9 of 10"));
    General::CloseMessage(progress);
    // CloseMessage takes the window down at once, with no settle needed.
    EXPECT_FALSE(shown());
    General::SetMessageText(progress, QStringLiteral("late")); // ended: nothing to rewrite
    EXPECT_FALSE(shown());
}

TEST_F(MessageWindowTest, ButtonsTellTheNoticeButClosingByCodeDoesNot) {
    std::vector<uint8_t> told;
    MessageRequest notice = request(Wait, QStringLiteral("Working"), QStringLiteral("..."));
    // onButton receives the number of the button the user pressed.
    notice.onButton = [&told](uint8_t button) { told.push_back(button); };
    General::OpenMessage(notice);
    ASSERT_TRUE(shown());
    shown()->xcmdClose->click();
    EXPECT_EQ(told, std::vector<uint8_t>{1});
    settle();
    const General::MessageId byCode = General::OpenMessage(notice);
    // Closing by code does not call onButton, so the list still holds only the earlier 1.
    General::CloseMessage(byCode);
    EXPECT_EQ(told, std::vector<uint8_t>{1});
}

TEST_F(MessageWindowTest, QueuedQuestionClosedByCodeAnswersAsTheCloseButton) {
    General::ShowNotice(Notice, QStringLiteral("First"), QStringLiteral("one"));
    // Ids are given in order: the question asked next takes the one after this notice's.
    const General::MessageId question = General::ShowNotice(Notice, QStringLiteral("Probe"), QString()) + 1;
    uint8_t answer = 0;
    int queued = 0;
    // The question waits in line (its wait runs inside this timer); the code closes it meanwhile.
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(30, [&] {
            queued = frmError::QueuedCount();
            General::CloseMessage(question);
        });
        answer = General::ShowMessage(
            request(Question | ExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true));
    });
    // Handles events for up to 2 s, stopping as soon as the question has its answer.
    for (int i = 0; i < 200 && answer == 0; ++i) QTest::qWait(10);
    EXPECT_EQ(queued, 2);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(frmError::QueuedCount(), 1);
    EXPECT_EQ(shown()->lblErrorTitle->text(), QStringLiteral("First"));
}

TEST_F(MessageWindowTest, QuestionClosedByCodeAnswersAsTheCloseButton) {
    // Unloading the question at 50 ms answers it as Close would, with 1.
    QTimer::singleShot(50, [] { shown()->unload(); });
    EXPECT_EQ(
        General::ShowMessage(request(Warning | ExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true)),
        1);
}

TEST_F(MessageWindowTest, QuestionEndsWhenTheWindowIsTakenDown) {
    // Destroying the frame during the wait ends the question with answer 1.
    QTimer::singleShot(50, [this] { frame.reset(); });
    EXPECT_EQ(
        General::ShowMessage(request(Warning | ExtraButton, QStringLiteral("Q"), QStringLiteral("?"), true)),
        1);
}

TEST_F(MessageWindowTest, RequestWhileShowingWaitsItsTurnAndEachQuestionGetsItsOwnAnswer) {
    General::ShowMessage(request(Notice, QStringLiteral("First"), QStringLiteral("one")));
    std::vector<QString> order;
    uint8_t inner = 0;
    // While the first notice shows, a question arrives (from a timer, as during a transfer); while
    // that one waits, a second question arrives behind it.
    QTimer::singleShot(20, [&] {
        EXPECT_EQ(frmError::QueuedCount(), 0);
        QTimer::singleShot(20, [&] {
            EXPECT_EQ(shown()->lblErrorTitle->text(), QStringLiteral("First")) << "the first message stays";
            EXPECT_EQ(frmError::QueuedCount(), 1);
            QTimer::singleShot(20, [&] {
                order.push_back(shown()->lblErrorTitle->text());
                shown()->xcmdClose->click(); // ends "First"
                QTimer::singleShot(30, [&] {
                    order.push_back(shown()->lblErrorTitle->text());
                    shown()->xcmdExtraKey->click(); // answers "Second"
                    QTimer::singleShot(30, [&] {
                        order.push_back(shown()->lblErrorTitle->text());
                        shown()->xcmdClose->click(); // answers "Third"
                    });
                });
            });
            // Asked while "Second" is still waiting, so this call is nested inside that one and
            // returns first.
            inner = General::ShowMessage(
                request(Warning | ExtraButton, QStringLiteral("Third"), QStringLiteral("c"), true));
        });
        const uint8_t outer = General::ShowMessage(
            request(Warning | ExtraButton, QStringLiteral("Second"), QStringLiteral("b"), true));
        EXPECT_EQ(outer, 2);
    });
    // Handles events for up to 1 s, until all three titles have been recorded.
    for (int i = 0; i < 100 && order.size() < 3; ++i) QTest::qWait(10);
    settle();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("First"), QStringLiteral("Second"),
                                           QStringLiteral("Third")}));
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(shown());
}

TEST_F(MessageWindowTest, DraggingTheTitleMovesTheWindow) {
    General::ShowMessage(request(Notice, QStringLiteral("Drag me"), QStringLiteral("x")));
    frmError* w = shown();
    ASSERT_TRUE(w);
    settle();
    const QPoint before = w->outer()->pos();
    QTest::mousePress(w->lblErrorTitle, Qt::LeftButton, {}, QPoint(10, 5));
    // The move is sent directly with the left button held, 30 px right and 20 px down from the
    // press at (10, 5), so the window must move by exactly (30, 20).
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 25), w->lblErrorTitle->mapToGlobal(QPointF(40, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->lblErrorTitle, &move);
    QTest::mouseRelease(w->lblErrorTitle, Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_EQ(w->outer()->pos(), before + QPoint(30, 20));
}

} // namespace
