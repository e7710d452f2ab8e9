// The end of the program while a handler waits for the answer to a question: the desktop ending
// its session (SIGTERM) closes the main window, the questions answer as their close button and the
// program ends, in the running program and in the real one started as a process of its own.
#include "ProgramProcess.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"
#include "platform/QuitSignals.h"

#include "platform/CommonDialog.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace MainWindowTest;

namespace {

General::MessageRequest question(const QString& title) {
    General::MessageRequest r;
    r.kind = General::MessageKind::Question | General::MessageKind::ExtraButton;
    r.title = title;
    r.text = QStringLiteral("T1");
    r.wait = true;
    return r;
}

TEST(ProgramEnd, TerminationWhileQuestionsWaitAnswersThemAsTheirCloseButton) {
    ResetModules();
    TestSupport::ProgramFolderScope folder;
    MDIMain::Services s = MDIMain::DefaultServices();
    s.loadLanguage = NumberTexts;
    s.loadUnits = [] {};
    MDIMain window(std::move(s));
    window.Load();
    QuitSignals quit(&window);
    ASSERT_TRUE(quit.installed());
    // Should the questions never end, the user answers them after a long while, so the test fails
    // instead of hanging.
    bool rescued = false;
    QTimer rescue;
    rescue.setInterval(30000);
    QObject::connect(&rescue, &QTimer::timeout, [&rescued] {
        rescued = true;
        if (frmError* open = Forms::find<frmError>()) open->xcmdClose->click();
    });
    rescue.start();
    // A timer's question queues behind the one on screen; the signal comes while both wait.
    uint8_t second = 0;
    QTimer::singleShot(0, [&second] {
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        second = General::ShowMessage(question(QStringLiteral("second")));
    });
    const uint8_t first = General::ShowMessage(question(QStringLiteral("first")));
    EXPECT_FALSE(rescued);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The close asked for inside the questions' wait follows once the handler has returned.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, 10000));
    EXPECT_FALSE(Forms::find<frmError>());
    // The program has ended: a question asked after it answers at once, with no window.
    EXPECT_EQ(General::ShowMessage(question(QStringLiteral("late"))), 1);
    EXPECT_FALSE(Forms::find<frmError>());
}

// The signal comes while a platform box or dialog waits for its answer: the start-up's box about a
// damaged settings file, the file dialog, and the question whether to replace a file that the file
// dialog asks over itself. Each ends at once as its cancel, and the program ends.
TEST(ProgramEnd, TerminationEndsEveryBoxAndDialogAtOnce) {
    struct Case {
        const char* name;
        bool startUp;                             // the box comes in the window's start-up
        std::function<bool(QWidget*)> answerable; // the dialog that should get the signal is up
    };
    bool chosen = false; // the file dialog was answered with the file that is there
    const Case cases[] = {
        {"settings-error box at start-up", true, [](QWidget* w) { return qobject_cast<QMessageBox*>(w); }},
        {"file dialog", false, [](QWidget* w) { return qobject_cast<QFileDialog*>(w); }},
        {"replace question over the file dialog", false,
         [&chosen](QWidget* w) {
             if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                 // Choosing the file that is there asks whether to replace it.
                 if (!chosen) QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                 chosen = true;
                 return false;
             }
             return qobject_cast<QMessageBox*>(w) && qobject_cast<QFileDialog*>(w->parentWidget());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModules();
        TestSupport::ProgramFolderScope folder;
        if (c.startUp) folder.write(QStringLiteral("Tarnovista.cfg"), "damaged|");
        folder.write(QStringLiteral("there.wxx"), "x");
        MessageBox::SetHandler({});
        CommonDialog::SetHandler({});
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        auto window = std::make_unique<MDIMain>(std::move(s));
        QuitSignals quit(window.get());
        ASSERT_TRUE(quit.installed());
        bool signalled = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (signalled || !modal || !c.answerable(modal)) return;
            signalled = true;
            std::raise(SIGTERM);
        });
        // Should a dialog never end, it is ended after a long while, so the test fails instead of
        // hanging.
        bool rescued = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&rescued] {
            rescued = true;
            while (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        });
        watch.start();
        rescue.start(30000);
        if (c.startUp) {
            window->Load();
        } else {
            window->Load();
            CommonDialog::Request save;
            save.kind = CommonDialog::Kind::Save;
            save.initDir = folder.path();
            save.fileName = QStringLiteral("there.wxx");
            EXPECT_FALSE(CommonDialog::Show(save).accepted);
        }
        watch.stop();
        EXPECT_TRUE(signalled);
        EXPECT_FALSE(rescued) << "the dialog waited for an answer after the signal";
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window->isVisible(); }, 10000));
        // Once the signal has come, no box waits for anybody.
        EXPECT_EQ(MessageBox::Show(QStringLiteral("late"), MessageBox::YesNo), MessageBox::No);
        window.reset();
    }
    TestSupport::FailOnUnexpectedMessageBoxes();
}

// The real program, configured for an RS-232 port that does not open, asks at start-up whether to
// run on USB; the signal comes while that question waits.
TEST(ProgramEnd, TerminatedProgramEndsWhileItsStartUpQuestionWaits) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnovista");
    ASSERT_TRUE(QFile::exists(program)) << "the program is built beside the tests";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const QString& name : {QStringLiteral("Lang_00.lng"), QStringLiteral("basics.uni")})
        ASSERT_TRUE(QFile::copy(TestSupport::SourceDataDir() + QLatin1Char('/') + name, home.filePath(name)));
    QFile settings(TestSupport::SourceDataDir() + QStringLiteral("/Tarnovista.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QList<QByteArray> fields = settings.readAll().split('|');
    fields[25] = "1"; // RS-232
    fields[26] = "1"; // on port 1
    QFile rs232(home.filePath(QStringLiteral("Tarnovista.cfg")));
    ASSERT_TRUE(rs232.open(QIODevice::WriteOnly));
    rs232.write(fields.join('|'));
    rs232.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARNOVISTA_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int port = 1; port <= 4; ++port)
        env.insert(QStringLiteral("TARNOVISTA_COM%1").arg(port),
                   home.filePath(QStringLiteral("no-port-%1").arg(port)));
    // The units file is read after the signal handlers are in place and before the question: from
    // then on a signal is taken up only by the first event loop, the question's wait.
    const int watch = WatchReads(home.path());
    ASSERT_GE(watch, 0);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    const bool read = WaitForRead(watch, QStringLiteral("basics.uni"), QDeadlineTimer(60000));
    ::close(watch);
    ASSERT_TRUE(read) << process.readAllStandardError().constData();
    ASSERT_TRUE(Terminate(process)) << "the program runs on after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal, not by its close";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
}

} // namespace
