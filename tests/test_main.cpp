#include "TestSupport.h"
#include "mainwindow/ResetAll.h"
#include "platform/ChildWindow.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Every test starts from the program's start state, whatever the tests before it left behind.
class StartState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ResetAll();
        TestSupport::FailOnUnexpectedMessageBoxes();
    }
    // A window left open would carry its state into the next test. It goes without its unload
    // events, so no question can hold the run up; the next ResetAll clears what it left.
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<QPointer<ChildWindow>> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ChildWindow*>(widget)) open.emplace_back(window);
        for (const QPointer<ChildWindow>& window : open) delete window.data();
    }
};
} // namespace

int main(int argc, char** argv) {
    // Tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartState);
    return RUN_ALL_TESTS();
}
