#include "TestSupport.h"
#include "link/Link.h"
#include "mainwindow/ResetAll.h"
#include "platform/ChildWindow.h"
#include "platform/PopupMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Every test starts from the program's start state, whatever the tests before it left behind.
class StartState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ResetAll();
        TestSupport::FailOnUnexpectedMessageBoxes();
        // A pop-up menu is never shown: a test that opens one records it with its own handler.
        PopupMenu::SetHandler([](QMenu*) {});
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
// End-to-end tests (the simulator over the USB stand-in or a pseudo-terminal, windows driven as a user
// through a whole task) live in files whose names hold "_e2e", "_sim" or "_pty"; all others are unit
// tests. TARNOVISTA_TEST_KIND=unit or =e2e runs only that kind (ctest's entries use it), on top of any
// --gtest_filter given.
bool EndToEndFile(const char* file) {
    static const QRegularExpression pattern(QStringLiteral("_(e2e|sim|pty)[^/\\\\]*\\.cpp$"));
    return pattern.match(QString::fromUtf8(file)).hasMatch();
}

void SelectKind() {
    const QByteArray kind = qgetenv("TARNOVISTA_TEST_KIND");
    if (kind != "unit" && kind != "e2e") return;
    const bool wantEndToEnd = kind == "e2e";
    std::string excluded;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            if (EndToEndFile(test.file()) == wantEndToEnd) continue;
            excluded += ':';
            excluded += suite.name();
            excluded += '.';
            excluded += test.name();
        }
    }
    if (excluded.empty()) return;
    std::string filter = GTEST_FLAG_GET(filter);
    // One '-' starts the negative patterns; the names of the other kind join them.
    filter += filter.find('-') == std::string::npos ? '-' + excluded.substr(1) : excluded;
    GTEST_FLAG_SET(filter, filter);
}

// Every test program runs in a program folder of its own, made afresh from the source tree's data/
// (the default settings included) and the manuals the build wrote, and works in it: nothing a test
// saves reaches the build's program folder, which `make run` uses, and none of a user's settings
// reach the tests. The folder goes when the program ends.
std::unique_ptr<QTemporaryDir> OwnProgramFolder() {
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnovista-tests-XXXXXX"));
    if (!folder->isValid()) {
        std::fprintf(stderr, "No program folder for the tests: %s\n", qPrintable(folder->errorString()));
        std::exit(1);
    }
    const QDir data(TestSupport::SourceDataDir());
    for (const QString& name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), folder->filePath(name));
    const QDir built(QCoreApplication::applicationDirPath());
    for (const QString& name : built.entryList({QStringLiteral("Tarnovista_??.pdf")}, QDir::Files))
        QFile::copy(built.filePath(name), folder->filePath(name));
    qputenv("TARNOVISTA_HOME", QFile::encodeName(folder->path()));
    QDir::setCurrent(folder->path());
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    // Tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    SelectKind();
    QApplication app(argc, argv);
    const std::unique_ptr<QTemporaryDir> folder = OwnProgramFolder();
    // The test program's link, as the program owns one; every test starts with it reset (ResetAll),
    // and a test that needs a link of its own installs one (LinkScope).
    const LinkScope link;
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartState);
    return RUN_ALL_TESTS();
}
