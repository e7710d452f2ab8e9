// The program's one pause: it lasts at least its time and keeps window events flowing.
#include "link/DualComm.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(DelayTest, ZeroStillHandlesPendingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    DualComm::Delay(0);
    EXPECT_TRUE(ran);
}

TEST(DelayTest, LastsAtLeastItsTimeAndRunsTimersMeanwhile) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    DualComm::Delay(80);
    EXPECT_GE(clock.elapsed(), 80);
    EXPECT_GE(ticks, 3);
}

} // namespace
