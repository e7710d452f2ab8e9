// The shared thread pool keeps to one thread until the first paint is over, then gets its size back:
// a wide scroll bar painted first starts no more than that one thread.
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

qsizetype Threads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

TEST(FirstPaintThreads, OneThreadUntilTheFirstPaintThenTheUsualSize) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool's threads of earlier tests end first.
    pool->waitForDone();
    const int usual = pool->maxThreadCount();
    const qsizetype before = Threads();
    OneFillThreadUntilFirstPaint();
    EXPECT_EQ(pool->maxThreadCount(), 1);
    // Events before any paint leave the pool as it is.
    QCoreApplication::processEvents();
    EXPECT_EQ(pool->maxThreadCount(), 1);
    // A paint of a wide scroll bar, whose fills Qt spreads over the pool.
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 200);
    bar.resize(800, 16);
    (void)bar.grab();
    EXPECT_LE(Threads() - before, 1);
    EXPECT_EQ(pool->maxThreadCount(), 1);
    // The size comes back once the paint is over.
    QCoreApplication::processEvents();
    EXPECT_EQ(pool->maxThreadCount(), usual);
    pool->waitForDone();
}

} // namespace
