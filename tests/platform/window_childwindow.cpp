// Child windows of the main frame: loading on demand, the rectangle in twips, dragging, rolling
// up and closing through the window's own refusal.
#include "platform/ChildWindow.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

int loads = 0;

class frmSample : public ChildWindow {
public:
    frmSample() {
        buildStandardChrome(QStringLiteral("Sample"));
        resize(300, 200);
    }
    void Load() override {
        ++loads;
        setRectTwips(QRectF(1500, 750, 4500, 3000));
    }
    bool QueryUnload() override { return refuse; }
    void Unload() override { ++unloads; }
    bool refuse = false;
    int unloads = 0;
};

class ChildWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        loads = 0;
        frame = std::make_unique<MdiFrame>();
        frame->resize(1000, 800);
        frame->show();
    }
    void TearDown() override { frame.reset(); }
    std::unique_ptr<MdiFrame> frame;
};

TEST_F(ChildWindowTest, TouchingLoadsOnceFindDoesNot) {
    EXPECT_EQ(Forms::find<frmSample>(), nullptr);
    frmSample* w = Forms::get<frmSample>();
    ASSERT_TRUE(w);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Forms::get<frmSample>(), w);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Forms::find<frmSample>(), w);
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(w->subWindow());
    EXPECT_EQ(w->subWindow()->mdiArea(), frame->mdiArea());
    EXPECT_TRUE(w->subWindow()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(ChildWindowTest, RectangleIsKeptInTwips) {
    frmSample* w = Forms::get<frmSample>();
    EXPECT_EQ(w->rectTwips(), QRectF(1500, 750, 4500, 3000));
    EXPECT_EQ(w->outer()->geometry(), QRect(100, 50, 300, 200));
}

TEST_F(ChildWindowTest, CloseIconAsksTheWindowAndUnloadsItWhenAllowed) {
    QPointer<frmSample> w = Forms::get<frmSample>();
    w->refuse = true;
    QTest::mouseClick(w->imgClose, Qt::LeftButton);
    ASSERT_TRUE(w);
    EXPECT_EQ(Forms::find<frmSample>(), w.data());
    EXPECT_EQ(w->unloads, 0);
    w->refuse = false;
    QTest::mouseClick(w->imgClose, Qt::LeftButton);
    EXPECT_EQ(Forms::find<frmSample>(), nullptr);
    QTest::qWait(10);
    EXPECT_FALSE(w) << "an unloaded window is gone";
    // Touching it again loads a fresh one.
    EXPECT_TRUE(Forms::get<frmSample>());
    EXPECT_EQ(loads, 2);
}

TEST_F(ChildWindowTest, ClosedInsideAWaitClosesWhenTheHandlerHasReturned) {
    QPointer<frmSample> w = Forms::get<frmSample>();
    // A handler with two waits; the close icon is clicked during the first.
    QTimer::singleShot(0, [&] { QTest::mouseClick(w->imgClose, Qt::LeftButton); });
    WaitPumping(50);
    ASSERT_TRUE(w) << "not destroyed inside the wait";
    EXPECT_TRUE(w->isVisible());
    WaitPumping(50);
    DoEvents();
    ASSERT_TRUE(w) << "nor in the next waits of the same handler";
    EXPECT_EQ(w->unloads, 0);
    EXPECT_EQ(Forms::find<frmSample>(), w.data());
    // Back in the event loop the close is carried out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 5000));
    EXPECT_EQ(Forms::find<frmSample>(), nullptr);
}

TEST_F(ChildWindowTest, AWindowThatIsPartOfAWaitClosesInsideIt) {
    QPointer<frmSample> w = Forms::get<frmSample>();
    w->setClosesInsideWaits(true);
    QTimer::singleShot(0, [&] { w->unload(); });
    WaitPumping(50);
    EXPECT_EQ(Forms::find<frmSample>(), nullptr);
    EXPECT_FALSE(w && w->isVisible());
}

TEST_F(ChildWindowTest, RollUpFoldsToTheBarAndBack) {
    frmSample* w = Forms::get<frmSample>();
    QTest::mouseClick(w->imgResize, Qt::LeftButton);
    EXPECT_TRUE(w->isRolledUp());
    EXPECT_EQ(w->outer()->height(), w->picToolBar->height());
    QTest::mouseClick(w->imgResize, Qt::LeftButton);
    EXPECT_FALSE(w->isRolledUp());
    EXPECT_EQ(w->outer()->height(), 200);
}

TEST_F(ChildWindowTest, DraggingTheTitleMovesTheWindow) {
    frmSample* w = Forms::get<frmSample>();
    const QPoint before = w->outer()->pos();
    QTest::mousePress(w->lblFormTitle, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), w->lblFormTitle->mapToGlobal(QPointF(25, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->lblFormTitle, &move);
    QTest::mouseRelease(w->lblFormTitle, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(w->outer()->pos(), before + QPoint(20, 10));
}

// A window that watches one of its controls with its own filter and hands every event on to the
// base filter, as the data window does with its grid.
class frmWatching : public ChildWindow {
public:
    frmWatching() {
        buildStandardChrome(QStringLiteral("Watching"));
        resize(300, 200);
        control = new QLabel(QStringLiteral("cells"), body());
        control->setGeometry(10, 10, 100, 50);
        control->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control && event->type() == QEvent::MouseButtonPress) ++presses;
        return ChildWindow::eventFilter(watched, event);
    }
    QLabel* control = nullptr;
    int presses = 0;
};

TEST_F(ChildWindowTest, DraggingOverAWatchedControlLeavesTheWindowWhereItIs) {
    frmWatching* w = Forms::get<frmWatching>();
    const QPoint before = w->outer()->pos();
    QTest::mousePress(w->control, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), w->control->mapToGlobal(QPointF(45, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->control, &move);
    QTest::mouseRelease(w->control, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(w->presses, 1);
    EXPECT_EQ(w->outer()->pos(), before) << "a selection dragged over a control must not move the window";
}

TEST_F(ChildWindowTest, ToolBarGetsItsGradient) {
    frmSample* w = Forms::get<frmSample>();
    QTest::qWait(10);
    const QImage& bar = w->picToolBar->surface();
    EXPECT_GT(bar.pixelColor(2, 0).lightness(), bar.pixelColor(2, bar.height() - 1).lightness());
}

// A window of a fixed width whose control, as it is torn down, narrows the window's frame.
class frmTornDown : public ChildWindow {
public:
    struct Control : QWidget {
        using QWidget::QWidget;
        ~Control() override {
            if (!frame) return;
            frame->setMinimumSize(1, 1);
            frame->resize(60, 40);
            *widthSeen = frame->width();
        }
        QPointer<QWidget> frame;
        int* widthSeen = nullptr;
    };
    frmTornDown() : control(new Control(this)) {}
    void Load() override { setFixedSizeTwips(4500, 3000); }
    Control* control;
};

// Once a window is being destroyed its frame no longer tells it of sizes: nothing of the window
// runs (here: its fixed width put back) while its controls are torn down.
TEST_F(ChildWindowTest, ItsFrameStopsWatchingAWindowBeingDestroyed) {
    frmTornDown* w = Forms::get<frmTornDown>();
    const QPointer<QMdiSubWindow> sub = w->subWindow();
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->width(), 300);
    int widthSeen = -1;
    w->control->frame = sub.data();
    w->control->widthSeen = &widthSeen;
    delete w;
    ASSERT_TRUE(sub);
    EXPECT_EQ(widthSeen, 60) << "the frame put a destroyed window's width back";
    delete sub.data();
}

// The frame of a window that needs no scroll bar leaves the wheel to the windows around it.
TEST_F(ChildWindowTest, AFrameWithoutScrollBarsPassesTheWheelOn) {
    frmSample* w = Forms::get<frmSample>();
    QWidget* holder = w->parentWidget();
    ASSERT_TRUE(holder);
    QWheelEvent wheel(QPointF(5, 5), holder->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(holder, &wheel);
    // Not taken: the application hands a wheel the frame leaves on to the windows around it.
    EXPECT_FALSE(wheel.isAccepted());
}

// A window taller than its frame scrolls by rows of its controls, by the wheel as by the arrows.
TEST_F(ChildWindowTest, AFrameScrollsByRowsOfControls) {
    frmSample* w = Forms::get<frmSample>();
    w->setContentSizeTwips(4500, 30000);
    QApplication::processEvents();
    QWidget* holder = w->parentWidget();
    QScrollBar* down = nullptr;
    for (QScrollBar* bar : holder->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical && bar->isVisible()) down = bar;
    ASSERT_TRUE(down);
    const auto turn = [holder](int delta) {
        QWheelEvent wheel(QPointF(5, 5), holder->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(holder, &wheel);
    };
    const struct {
        const char* path;
        std::function<void()> act;
    } paths[] = {
        {"a notch of the wheel", [&] { turn(-120); }},
        {"two half notches of a fine wheel",
         [&] {
             turn(-60);
             turn(-60);
         }},
        {"a click on the bar's lower arrow",
         [&] { QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 3)); }},
    };
    // A row: a push button's height, with or without the gap to the next.
    const int row = QPushButton(QStringLiteral("OK")).sizeHint().height();
    for (const auto& p : paths) {
        down->setValue(0);
        p.act();
        EXPECT_GE(down->value(), row) << p.path;
        EXPECT_LE(down->value(), 3 * row) << p.path;
    }
    turn(120);
    EXPECT_EQ(down->value(), 0) << "the wheel turned back scrolls back";
}

// The side window (the tools panel) keeps its column of the area: a window the program places over it
// opens beside it, narrowed to the room there down to what its controls need; one that needs more than
// that room stays where it opened, unless it keeps beside the panel and scrolls; one the user placed
// stays where the user left it.
class frmSide : public ChildWindow {
public:
    frmSide() { resize(300, 600); }
    void Load() override { setRectTwips(QRectF(0, 0, 4500, 9000)); }
};
class frmPlaced : public ChildWindow {
public:
    void Load() override {
        setContentSizeTwips(least, 1500);
        setPlacedByUser(byUser);
        setKeptBesideSideWindow(kept);
        setRectTwips(QRectF(1500, 0, width, 3000));
    }
    static inline double least = 0, width = 0;
    static inline bool byUser = false, kept = false;
    // Opened with that least width, width, place by the user and keeping beside the side window.
    static frmPlaced* Open(double leastWidth, double asked, bool placedByUser, bool keptBeside) {
        least = leastWidth;
        width = asked;
        byUser = placedByUser;
        kept = keptBeside;
        frmPlaced* w = Forms::get<frmPlaced>();
        QApplication::processEvents();
        return w;
    }
};

TEST_F(ChildWindowTest, WindowsOpenBesideTheSideWindow) {
    // (the area is about 1000 px wide; the side window takes its first 300 px)
    const struct {
        const char* what;
        double least, width;
        bool byUser, kept;
        int left, shownWidth; // -1: as it opened
    } cases[] = {
        {"a narrow window", 3000, 6000, false, false, 300, 400},
        {"a wide window narrowed to the room", 3000, 13500, false, false, 300, -2},
        {"a window that needs more than the room", 12000, 13500, false, false, -1, -1},
        {"a document window that scrolls beside it", 12000, 13500, false, true, 300, -2},
        {"a window the user placed", 3000, 6000, true, false, -1, -1},
    };
    frmSide* side = Forms::get<frmSide>();
    frame->setSideWindow(side);
    QApplication::processEvents();
    const int room = frame->mdiArea()->viewport()->width() - side->outer()->width();
    for (const auto& c : cases) {
        frmPlaced* w = frmPlaced::Open(c.least, c.width, c.byUser, c.kept);
        const QRect at = w->outer()->geometry();
        if (c.left >= 0) {
            EXPECT_EQ(at.left(), side->outer()->geometry().right() + 1) << c.what;
            EXPECT_EQ(at.width(), c.shownWidth == -2 ? room : Twips::toPx(c.width)) << c.what;
        } else {
            EXPECT_LT(at.left(), side->outer()->geometry().right()) << c.what << ": it stays where it opened";
        }
        w->unloadAtOnce();
        QApplication::processEvents();
    }
}

// A window dropped past the area's edges comes back inside, into the room beside the side window, at
// the size its frame takes there: one wider than that room scrolls in it rather than reach past the
// area's edge, and one the user placed over the side window at the start comes beside it too.
TEST_F(ChildWindowTest, AWindowDroppedPastTheEdgesComesBackBesideTheSideWindow) {
    const struct {
        const char* what;
        double least, width;
        bool byUser, kept;
    } cases[] = {
        {"a narrow window", 3000, 6000, false, false},
        {"a document window that scrolls beside it", 12000, 13500, false, true},
        {"a window the user placed", 3000, 6000, true, false},
    };
    frmSide* side = Forms::get<frmSide>();
    frame->setSideWindow(side);
    QApplication::processEvents();
    const QWidget* area = frame->mdiArea()->viewport();
    for (const auto& c : cases) {
        frmPlaced* w = frmPlaced::Open(c.least, c.width, c.byUser, c.kept);
        // (moved as a drag moves it: down and right, then up and left, each time past the edges)
        for (const QPoint by :
             {QPoint(area->width() / 2, area->height() / 2), QPoint(-area->width(), -area->height())}) {
            w->outer()->move(w->outer()->pos() + by);
            QApplication::processEvents();
            const QRect at = w->outer()->geometry();
            EXPECT_TRUE(QRect(QPoint(), area->size()).contains(at))
                << c.what << ": at " << at.x() << "," << at.y() << " " << at.width() << " x " << at.height();
            EXPECT_GT(at.left(), side->outer()->geometry().right()) << c.what << ": beside the side window";
        }
        w->unloadAtOnce();
        QApplication::processEvents();
    }
}

// A smaller main window moves a window in or narrows it; as the main window grows again the window
// goes back to the place and the size it was given, wherever the place came from.
TEST_F(ChildWindowTest, AWindowTheAreaMovedInGoesBackAsTheAreaGrows) {
    const struct {
        const char* what;
        QPoint movedBy; // by the user, after it opened beside the side window
    } cases[] = {
        {"a window beside the side window", QPoint()},
        {"a window the user moved", QPoint(200, 150)},
    };
    frmSide* side = Forms::get<frmSide>();
    frame->setSideWindow(side);
    QApplication::processEvents();
    const QWidget* area = frame->mdiArea()->viewport();
    for (const auto& c : cases) {
        frmPlaced* w = frmPlaced::Open(3000, 6000, false, false);
        if (!c.movedBy.isNull()) {
            w->outer()->move(w->outer()->pos() + c.movedBy);
            QApplication::processEvents();
        }
        const QRect given = w->outer()->geometry();
        frame->resize(600, 450);
        QApplication::processEvents();
        const QRect shrunk = w->outer()->geometry();
        EXPECT_TRUE(QRect(QPoint(), area->size()).contains(shrunk)) << c.what;
        EXPECT_NE(shrunk, given) << c.what << ": the smaller area moved or narrowed it";
        frame->resize(1000, 800);
        QApplication::processEvents();
        EXPECT_EQ(w->outer()->geometry(), given) << c.what;
        w->unloadAtOnce();
        QApplication::processEvents();
    }
}

// A window wider than its room, scrolled sideways by its frame, keeps its title's roll-up and close
// icons in the part shown, at their distance from its right edge; shown whole or scrolled to its right
// end they are back at the places the form gives them.
class frmTwipsIcons : public ChildWindow {
public:
    frmTwipsIcons() {
        buildDarkTitle(0x89C6FD);
        lblFormTitle->setText(QStringLiteral("Placed by twips"));
        imgResize = new QLabel(this);
        imgClose = new QLabel(this);
        for (QLabel* icon : {imgResize, imgClose}) {
            icon->setPixmap(QPixmap(16, 16));
            icon->installEventFilter(this);
        }
    }
    void Load() override {
        setContentSizeTwips(least, 3000);
        setRectTwips(QRectF(0, 0, least, 3000));
    }
    // The title row as the form lays it out, near the right edge.
    void layOut() {
        const double width = Twips::fromPx(this->width());
        placeTwips(lblFormTitle, 120, 45, width - 1200, 255);
        placeTwips(imgClose, width - 375 - 150, 0, 375, 315);
        placeTwips(imgResize, width - 2 * 375 - 150, 0, 375, 315);
    }
    static inline double least = 0;

protected:
    void resizeEvent(QResizeEvent* event) override {
        ChildWindow::resizeEvent(event);
        layOut();
    }
};
class frmChromeIcons : public ChildWindow {
public:
    frmChromeIcons() { buildStandardChrome(QStringLiteral("Standard chrome")); }
    void Load() override {
        setContentSizeTwips(frmTwipsIcons::least, 3000);
        setRectTwips(QRectF(0, 0, frmTwipsIcons::least, 3000));
    }
    void layOut() {
        picToolBar->layout()->invalidate();
        picToolBar->layout()->activate();
    }
};

class TitleIconsTest : public ChildWindowTest {
protected:
    // Whether a click on the centre of `control` reaches it as the windows lie in the main window.
    QWidget* under(const QWidget* control) const {
        return frame->childAt(frame->mapFromGlobal(control->mapToGlobal(control->rect().center())));
    }
    bool reachable(const QWidget* control) const {
        const QWidget* hit = under(control);
        return hit && (hit == control || control->isAncestorOf(hit));
    }
    // The sideways scroll bar of the window's frame.
    static QScrollBar* across(const ChildWindow* w) {
        for (QScrollBar* bar :
             w->parentWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->orientation() == Qt::Horizontal) return bar;
        return nullptr;
    }
    // The distance of an icon's right edge from the right edge of the part of its window shown.
    static int gap(const ChildWindow* w, const QWidget* icon) {
        const QWidget* holder = w->parentWidget();
        int viewRight = holder->width();
        for (QScrollBar* bar : holder->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) viewRight -= bar->width();
        const int shownRight = std::min(w->mapFrom(holder, QPoint(viewRight, 0)).x(), w->width());
        return shownRight - icon->mapTo(w, QPoint(icon->width(), 0)).x();
    }
};

TEST_F(TitleIconsTest, TheTitleIconsStayInReachWhileTheFrameScrollsTheWindowSideways) {
    // (the area is about 1000 px wide; the window needs 1600 px)
    constexpr double Wide = 24000, Narrow = 6000;
    const struct {
        const char* way;
        std::function<void(ChildWindow*, QScrollBar*, const std::function<void()>&)> act;
        bool scrolled;
    } ways[] = {
        {"as it opens, scrolled at its start", [](auto*, auto*, auto&) {}, true},
        {"scrolled to the middle", [](auto*, QScrollBar* bar, auto&) { bar->setValue(bar->maximum() / 2); },
         true},
        {"scrolled to its right end", [](auto*, QScrollBar* bar, auto&) { bar->setValue(bar->maximum()); },
         true},
        {"laid out again by its form while scrolled",
         [](auto*, QScrollBar* bar, const std::function<void()>& layOut) {
             bar->setValue(bar->maximum() / 3);
             layOut();
         },
         true},
        {"the main window made wide enough to show it whole",
         [this](auto*, auto*, auto&) { frame->resize(2000, 800); }, false},
    };
    const struct {
        const char* window;
        std::function<ChildWindow*()> open;
        std::function<void(ChildWindow*)> layOut;
    } windows[] = {
        {"a form that places its icons by twips", [] { return Forms::get<frmTwipsIcons>(); },
         [](ChildWindow* w) { static_cast<frmTwipsIcons*>(w)->layOut(); }},
        {"a window of the standard chrome", [] { return Forms::get<frmChromeIcons>(); },
         [](ChildWindow* w) { static_cast<frmChromeIcons*>(w)->layOut(); }},
    };
    for (const auto& kind : windows) {
        // Shown whole: the places the form gives its icons.
        frmTwipsIcons::least = Narrow;
        ChildWindow* whole = kind.open();
        QApplication::processEvents();
        const int ownGap[] = {gap(whole, whole->imgResize), gap(whole, whole->imgClose)};
        whole->unloadAtOnce();
        QApplication::processEvents();
        frmTwipsIcons::least = Wide;
        for (const auto& way : ways) {
            const std::string what = std::string(kind.window) + ", " + way.way;
            const QPointer<ChildWindow> w = kind.open();
            QApplication::processEvents();
            QScrollBar* bar = across(w);
            ASSERT_TRUE(bar && bar->isVisible()) << what << ": the frame scrolls the window sideways";
            way.act(w, bar, [&] { kind.layOut(w); });
            QApplication::processEvents();
            EXPECT_EQ(bar->isVisible(), way.scrolled) << what;
            const QLabel* icons[] = {w->imgResize, w->imgClose};
            // (shown whole or scrolled to its right end: at the places the form gives them)
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(gap(w, icons[k]), ownGap[k]) << what << ", icon " << k;
                EXPECT_TRUE(reachable(icons[k])) << what << ", icon " << k;
            }
            // The roll-up icon folds the window and unfolds it, the close icon closes it.
            const auto click = [&](const QWidget* icon) {
                QWidget* hit = under(icon);
                if (hit)
                    QTest::mouseClick(hit, Qt::LeftButton, {},
                                      hit->mapFromGlobal(icon->mapToGlobal(icon->rect().center())));
                return hit != nullptr;
            };
            for (const bool folded : {true, false}) {
                EXPECT_TRUE(click(w->imgResize)) << what;
                QApplication::processEvents();
                EXPECT_EQ(w->isRolledUp(), folded) << what;
                EXPECT_TRUE(reachable(w->imgClose)) << what << (folded ? ", folded" : ", unfolded");
            }
            EXPECT_TRUE(click(w->imgClose)) << what;
            EXPECT_FALSE(w && w->isLoaded()) << what << ": the close icon closes it";
            if (w) w->unloadAtOnce();
            QApplication::processEvents();
            frame->resize(1000, 800);
            QApplication::processEvents();
        }
    }
}

TEST(PictureBox, KeepsItsDrawingWhenResized) {
    PictureBox box;
    box.setBackColor(Qt::white);
    box.resize(20, 10);
    box.show();
    box.surface().setPixelColor(3, 3, Qt::red);
    box.resize(40, 20);
    EXPECT_EQ(box.surface().size(), QSize(40, 20));
    EXPECT_EQ(box.surface().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(box.surface().pixelColor(30, 15), QColor(Qt::white));
}

} // namespace
