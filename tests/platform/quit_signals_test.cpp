// SIGTERM and SIGINT reach the window's own close, which may refuse; after one request the signals
// act as before the handlers, so a second one ends a program that would not close.
#include "platform/QuitSignals.h"

#include <QCloseEvent>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class RecordingWindow : public QWidget {
public:
    int closeEvents = 0;
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

void (*handlerOf(int signal))(int) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

class QuitSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalsTest, SignalClosesTheWindowThroughItsCloseEvent) {
    const auto termBefore = handlerOf(SIGTERM), intBefore = handlerOf(SIGINT);
    RecordingWindow window;
    window.show();
    QuitSignals quit(&window);
    ASSERT_TRUE(quit.installed());
    std::raise(GetParam());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closeEvents > 0; }, 2000));
    EXPECT_EQ(window.closeEvents, 1);
    EXPECT_FALSE(window.isVisible());
    // A second signal is no longer ours: it takes the action it had before.
    EXPECT_EQ(handlerOf(SIGTERM), termBefore);
    EXPECT_EQ(handlerOf(SIGINT), intBefore);
}

TEST_P(QuitSignalsTest, RefusedCloseKeepsTheWindow) {
    RecordingWindow window;
    window.refuse = true;
    window.show();
    QuitSignals quit(&window);
    ASSERT_TRUE(quit.installed());
    std::raise(GetParam());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closeEvents > 0; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(window.closeEvents, 1);
    EXPECT_TRUE(window.isVisible());
}

// The window's own close waits for an answer (File > Exit's question) when the signal comes: the
// close that runs keeps Qt from closing the window again, yet the signal's close event reaches it.
TEST_P(QuitSignalsTest, WindowWhoseCloseWaitsGetsTheSignalsCloseEvent) {
    class AskingWindow : public QWidget {
    public:
        int closeEvents = 0;
        bool signalCloseSeen = false;

    protected:
        void closeEvent(QCloseEvent* event) override {
            if (++closeEvents > 1) {
                signalCloseSeen = QuitSignals::Closing();
                event->accept();
                return;
            }
            std::raise(quitSignal);
            // The question's wait: the user never answers.
            [[maybe_unused]] const bool ended = QTest::qWaitFor([this] { return closeEvents > 1; }, 5000);
            event->ignore();
        }

    public:
        int quitSignal = SIGTERM;
    };
    AskingWindow window;
    window.quitSignal = GetParam();
    window.show();
    QuitSignals quit(&window);
    ASSERT_TRUE(quit.installed());
    window.close();
    EXPECT_EQ(window.closeEvents, 2);
    EXPECT_TRUE(window.signalCloseSeen);
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, QuitSignalsTest, ::testing::Values(SIGTERM, SIGINT));

TEST(QuitSignals, DestructionGivesBackThePreviousActionsAndOnlyOneHoldsThem) {
    const auto termBefore = handlerOf(SIGTERM), intBefore = handlerOf(SIGINT);
    RecordingWindow window;
    {
        QuitSignals first(&window);
        ASSERT_TRUE(first.installed());
        EXPECT_NE(handlerOf(SIGTERM), termBefore);
        EXPECT_NE(handlerOf(SIGINT), intBefore);
        QuitSignals second(&window);
        EXPECT_FALSE(second.installed());
    }
    EXPECT_EQ(handlerOf(SIGTERM), termBefore);
    EXPECT_EQ(handlerOf(SIGINT), intBefore);
    EXPECT_EQ(window.closeEvents, 0);
}

} // namespace
