// The instrument's serial device vanishes in the middle of a download (the far end of the
// pseudo-terminal closes): the download fails cleanly, the message window tells the user once that
// the link was lost and no file was opened, the program goes quiet, and the connect icon links the
// next instrument on the same port name. An instrument that falls silent in the middle is told as a
// file that could not be read. A device that vanishes while the connection reads the instrument is told
// as a lost link.
#include "ConnectTestSupport.h"
#include "core/TextNumbers.h"
#include "core/frmError.h"
#include "datawindow/frmGrid.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <ctime>

using namespace ConnectTest;

namespace {

// A file of a hundred readings: its download takes several packets.
QString LongFile() {
    QString line = QStringLiteral("line =");
    for (int v = 1; v <= 100; ++v) line += QStringLiteral(" %1").arg(v);
    return QStringLiteral("model = 0x0105\nfile = RUN-1\n") + line + QStringLiteral("\n");
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class SerialLossTest : public ConnectSimTest {
protected:
    void SetUp() override {
        ConnectSimTest::SetUp();
        LanguageManager::LangText()[Txt::NoInstrumentConnected] = QStringLiteral("No instrument");
        LanguageManager::LangText()[Txt::Instrument] = QStringLiteral("Instrument");
        for (int n : {Txt::Downloading, Txt::DownloadLinkLost, Txt::DownloadConnectAgain, Txt::FileReadFailed,
                      Txt::NoFileOpened, Txt::ConnectFailed, Txt::ConnectTryAgain, Txt::ConnectWhyLinkLost,
                      Txt::ConnectWhyScriptRead, Txt::ConnectWhyDirectory})
            LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        if (frmError* window = Forms::find<frmError>()) window->unload();
        frmError::Reset();
        ConnectSimTest::TearDown();
    }

    // The main window on screen with its own connect icon and its message window; the messages
    // the user is shown are recorded on their way to it.
    void useConnectIcon() {
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        main->show();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            if (r.kind != General::MessageKind::Wait) messages.push_back(r);
            return frmError::Present(r);
        });
    }

    // The message on screen once the download has ended: its title and text, and none behind it.
    void expectMessageShown(const QString& text) {
        const auto onScreen = [] { return Forms::find<frmError>() && Forms::find<frmError>()->isVisible(); };
        ASSERT_TRUE(QTest::qWaitFor(onScreen, 5000)) << "the user is told";
        frmError* shown = Forms::find<frmError>();
        EXPECT_EQ(shown->lblErrorTitle->text(), QStringLiteral("T%1 (RUN-1)").arg(Txt::Downloading));
        EXPECT_EQ(shown->lblErrorMsg->text(), text);
        EXPECT_EQ(frmError::QueuedCount(), 0);
        shown->xcmdClose->click();
        EXPECT_TRUE(QTest::qWaitFor([&onScreen] { return !onScreen(); }, 5000)) << "told once";
    }

    // Opens the listed file; cut runs once the file's read has begun.
    uint8_t downloadCutBy(frmTools& tools, const std::function<void()>& cut) {
        instrument->clearRequests();
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!sent(SimCommands::CmdReadMemory)) return;
            watch.stop();
            cut();
        });
        watch.start();
        const uint8_t slot = tools.OpenListedFile(0);
        EXPECT_FALSE(watch.isActive()) << "the read began";
        return slot;
    }

    std::vector<General::MessageRequest> messages;
};

TEST_P(SerialLossTest, FarEndClosedDuringADownloadFailsQuietlyAndTheNextConnectLinksAgain) {
    ASSERT_NO_FATAL_FAILURE(start(LongFile()));
    // A port name that stays while the terminal behind it changes.
    QTemporaryDir dir;
    const QString portName = dir.filePath(QStringLiteral("com7"));
    ASSERT_TRUE(QFile::link(path.serial->path(), portName));
    qputenv("TARNOVISTA_COM7", portName.toLocal8Bit());
    useConnectIcon();
    main->imgMainTools_Click(0);
    ASSERT_TRUE(LinkState::Get().Connected);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);

    // The far end closes once the download has begun.
    notices.clear();
    EXPECT_EQ(downloadCutBy(*tools, [this] { path.serial->close(); }), GridShared::NoSlot);

    ASSERT_EQ(messages.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(expectMessageShown(
        QStringLiteral("T%1\r\nT%2").arg(Txt::DownloadLinkLost).arg(Txt::DownloadConnectAgain)));
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_EQ(Forms::find<frmGrid>(), nullptr);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_FALSE(DualComm::MSComm1().PortOpen());
    EXPECT_EQ(notices.count("instrumentLost"), 1);
    EXPECT_EQ(main->lblPanel[1]->text(), QStringLiteral("No instrument"));

    // Idle after the loss, the program does not keep polling the lost port: a loop that did would take
    // most of a core. The bound leaves room for a sanitizer build's own work on a loaded machine.
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    WaitPumping(3000);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.1 * static_cast<double>(wall.elapsed()) / 1000.0) << cpu << " s of processor time";

    // A new instrument behind the same port name: the connect icon opens the port afresh.
    SimSerialLink next(*instrument);
    QString error;
    ASSERT_TRUE(next.open(&error)) << qPrintable(error);
    ASSERT_TRUE(QFile::remove(portName));
    ASSERT_TRUE(QFile::link(next.path(), portName));
    main->imgMainTools_Click(0);
    ASSERT_TRUE(LinkState::Get().Connected);
    EXPECT_EQ(main->lblPanel[1]->text().left(10), QStringLiteral("Instrument"));
    EXPECT_EQ(tools->OpenListedFile(0), 0);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, QStringLiteral("RUN-1"));
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.LineCount, 1);
    EXPECT_EQ(messages.size(), 1u);
    DualComm::MSComm1().SetPortOpen(false);
}

TEST_P(SerialLossTest, InstrumentSilentDuringADownloadIsToldAsAFileThatCouldNotBeRead) {
    ASSERT_NO_FATAL_FAILURE(start(LongFile()));
    qputenv("TARNOVISTA_COM7", path.serial->path().toLocal8Bit());
    useConnectIcon();
    main->imgMainTools_Click(0);
    ASSERT_TRUE(LinkState::Get().Connected);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);

    // The instrument stops answering once the download has begun; the line stays.
    EXPECT_EQ(downloadCutBy(*tools, [this] { instrument->switches.silent = true; }), GridShared::NoSlot);
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(
        expectMessageShown(QStringLiteral("T%1\r\nT%2").arg(Txt::FileReadFailed).arg(Txt::NoFileOpened)));
    instrument->switches.silent = false;
    DualComm::MSComm1().SetPortOpen(false);
}

INSTANTIATE_TEST_SUITE_P(Paths, SerialLossTest, ::testing::Values(Path::Serial), CommandTest::PathName);

// The instrument's device vanishes while the connection reads the instrument's description or the
// values it points to (the terminal's far end closes, the USB instrument is unplugged): the user is
// told once that the link was lost, not that the description could not be read, and no file list
// stays.
class ConnectionLossTest : public SerialLossTest {
protected:
    void cut() {
        if (path.serial) {
            path.serial->close();
        } else {
            instrument->switches.unplugged = true;
        }
    }
};

TEST_P(ConnectionLossTest, DeviceGoneDuringTheConnectionIsToldAsALostLink) {
    for (const int command : {SimCommands::CmdReadScript, SimCommands::CmdReadMemory}) {
        SCOPED_TRACE(command);
        ASSERT_NO_FATAL_FAILURE(start(LongFile()));
        if (path.serial) qputenv("TARNOVISTA_COM7", path.serial->path().toLocal8Bit());
        if (!main) useConnectIcon();
        messages.clear();
        instrument->clearRequests();
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!sent(command)) return;
            watch.stop();
            cut();
        });
        watch.start();
        main->imgMainTools_Click(0);
        EXPECT_FALSE(watch.isActive()) << "the read began";
        EXPECT_FALSE(LinkState::Get().Connected);
        EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("T%1\r\nT%2").arg(Txt::ConnectWhyLinkLost).arg(Txt::ConnectTryAgain));
        const auto onScreen = [] { return Forms::find<frmError>() && Forms::find<frmError>()->isVisible(); };
        ASSERT_TRUE(QTest::qWaitFor(onScreen, 5000)) << "the user is told";
        EXPECT_EQ(Forms::find<frmError>()->lblErrorMsg->text(), messages[0].text);
        Forms::find<frmError>()->xcmdClose->click();
        EXPECT_TRUE(QTest::qWaitFor([&onScreen] { return !onScreen(); }, 5000)) << "told once";
        if (path.serial) DualComm::MSComm1().SetPortOpen(false);
        stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConnectionLossTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

} // namespace
