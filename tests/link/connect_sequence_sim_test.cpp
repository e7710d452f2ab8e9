// The connect sequence end to end with the simulator, over the USB stand-in and the pseudo-terminal.
#include "ConnectTestSupport.h"
#include "core/DevVarTags.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "datawindow/frmGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

class ConnectSequenceTest : public ConnectSimTest {
protected:
    // The notices of a connection: over RS-232 the port is opened first, and says so.
    std::vector<std::string> connectNotices(std::vector<std::string> rest) const {
        if (GetParam() == Path::Serial) rest.insert(rest.begin() + 1, "serialPortOpened");
        return rest;
    }
};

TEST_P(ConnectSequenceTest, GoodInstrumentIsTakenOver) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    useRealWindows();
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Connected);

    EXPECT_TRUE(LinkState::Get().Connected);
    EXPECT_FALSE(DualComm::Get().Connecting);
    EXPECT_EQ(ConnectSequence::Get().LastFailure, ConnectSequence::Failure::None);
    EXPECT_EQ(display.statuses, (std::vector<int>{462, 463, 464, 465}));
    EXPECT_EQ(display.bars.back(), 100);
    EXPECT_FALSE(display.closeEnabled);
    // The instrument's description: model, variant (from the script), units, extension, directory.
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
              "TV-105");
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value),
              "Pro");
    EXPECT_TRUE(UnitManager::Units()[0].InUse);
    EXPECT_EQ(Workspace::get().OpenFileExt, "TVD");
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
    // Once each, in this order: the windows take the instrument over before the status bar names it.
    EXPECT_EQ(notices.lines,
              connectNotices({"upgradeStatusCleared", "instrumentTakenOver", "statusChanged"}));
    // The tools panel opens on the instrument's file list.
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(ToolsShared::ToolGroup(), 0);
    EXPECT_EQ(ToolsShared::ToolGroupTab()[0], 0);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 0));
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 2);
    EXPECT_TRUE(tools->lstFiles->isEnabled());
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), "RUN-1");
    EXPECT_EQ(tools->lstFiles->topLevelItem(1)->text(0), "RUN-2");
    EXPECT_TRUE(boxes.shown.empty());
}

// While an instrument is being linked the tools panel's file list says what is known: its files come
// once the link has read them. Then it lists them, or, when the link failed, says no instrument is
// linked; it never says the instrument holds no file before its directory was read.
class FileListWhileLinkingTest : public ConnectSimTest {
protected:
    // Links with the panel watched while the directory is read (bar 90); gives the list's lines then
    // and after.
    std::pair<QStringList, QStringList> link(Outcome expected) {
        TestSupport::UseEnglishTexts({Txt::ToolsFilesBeingRead, Txt::NoInstrumentConnected});
        useRealWindows();
        RecordingDisplay display;
        QStringList during;
        display.onBar = [&during](int bar) {
            if (bar != 90 && bar != 100) return;
            if (frmTools* tools = Forms::find<frmTools>()) during = Lines(*tools);
        };
        EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), expected);
        frmTools* tools = Forms::find<frmTools>();
        return {during, tools ? Lines(*tools) : QStringList()};
    }
    static QStringList Lines(frmTools& tools) {
        QStringList lines;
        for (int k = 0; k < tools.lstFiles->topLevelItemCount(); ++k)
            lines << tools.lstFiles->topLevelItem(k)->text(0);
        return lines;
    }
};

TEST_P(FileListWhileLinkingTest, AnInstrumentsFilesAreListedOnceRead) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    const auto [during, after] = link(Outcome::Connected);
    EXPECT_EQ(during, QStringList{LanguageManager::LangText()[Txt::ToolsFilesBeingRead]});
    EXPECT_EQ(after, (QStringList{"RUN-1", "RUN-2"}));
}

TEST_P(FileListWhileLinkingTest, AFailedLinkLeavesNoFilesOnTheirWay) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    commands->setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
    const auto [during, after] = link(Outcome::Failed);
    EXPECT_EQ(after, QStringList{LanguageManager::LangText()[Txt::NoInstrumentConnected]});
}

INSTANTIATE_TEST_SUITE_P(Paths, FileListWhileLinkingTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

TEST_P(ConnectSequenceTest, ListedFileOpensInTheDataWindowOnce) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    useRealWindows();
    frmTools* tools = ConnectInstrument();
    ASSERT_NE(tools, nullptr);

    EXPECT_EQ(tools->OpenListedFile(0), 0);
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, "RUN-1");
    EXPECT_EQ(grid->atabGrids->count(), 1);
    // The same entry is not downloaded twice; the next one gets the next slot and its own tab.
    EXPECT_EQ(tools->OpenListedFile(0), GridShared::NoSlot);
    EXPECT_EQ(tools->OpenListedFile(1), 1);
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
    EXPECT_EQ(grid->atabGrids->count(), 2);
    EXPECT_EQ(Workspace::get().CurGridSlot, 1);
    // A double click on a file already open brings its tab to the front.
    DoubleClickListedFile(*tools, 0);
    EXPECT_EQ(Workspace::get().OpenGridCount, 2) << "nothing downloaded again";
    EXPECT_EQ(grid->atabGrids->count(), 2);
    EXPECT_EQ(grid->atabGrids->currentIndex(), 0);
    EXPECT_EQ(Workspace::get().CurGridSlot, 0);
    EXPECT_EQ(tools->OpenListedFile(5), GridShared::NoSlot); // no such entry
    grid->unload();
}

TEST_P(ConnectSequenceTest, EmptyLoggerOpensTheConfiguration) {
    ASSERT_NO_FATAL_FAILURE(start("model = 0x0105\n"));
    useRealWindows();
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Connected);
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    EXPECT_EQ(ToolsShared::ToolGroupTab()[0], 1);
    ASSERT_NE(Forms::find<frmTools>(), nullptr);
    EXPECT_EQ(Forms::find<frmTools>()->currentPage(), *ToolsShared::PageFor(0, 1));
}

TEST_P(ConnectSequenceTest, BadCheckWordFailsAndTakesNothingOver) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    commands->setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Failed);
    EXPECT_EQ(ConnectSequence::Get().LastFailure, ConnectSequence::Failure::BadCheckWord);
    EXPECT_EQ(display.statuses.back(), 467);
    EXPECT_EQ(display.bars.back(), 100);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_EQ(notices.count("instrumentTakenOver"), 0);
    EXPECT_FALSE(sent(SimCommands::CmdReadScript));
    if (path.backend) {
        EXPECT_FALSE(path.backend->isOpen());
    }
}

TEST_P(ConnectSequenceTest, BootLoaderOpensTheUpgradeTab) {
    ASSERT_NO_FATAL_FAILURE(start("model = 0x0105\nbootloader = 0x80\nversion = 0x0203\n"));
    useRealWindows();
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::BootLoader);
    EXPECT_EQ(notices.lines,
              connectNotices({"upgradeStatusCleared", "bootLoaderTakenOver", "statusChanged"}));
    EXPECT_TRUE(LinkState::Get().Connected);
    EXPECT_TRUE(DevCommands::Get().UpgradeAllowed);
    EXPECT_EQ(display.statuses.back(), 466);
    EXPECT_FALSE(sent(SimCommands::CmdReadScript));
    // Model from the identity block, "-----" as variant; both cells stay absent.
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
              DevCommands::GetModelName());
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value),
              "-----");
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Type, 255);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(ToolsShared::ToolGroupTab()[0], 2);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 2));
    EXPECT_EQ(tools->MSHGridUpg->item(1, 1)->text(), DevCommands::GetModelName());
    EXPECT_EQ(tools->MSHGridUpg->item(2, 1)->text(), "-----");
    EXPECT_EQ(tools->MSHGridUpg->item(3, 1)->text(), "1.02.003");
    EXPECT_EQ(tools->MSHGridUpg->item(1, 2)->text(), "-----");
    EXPECT_TRUE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
    EXPECT_EQ(tools->lblUpgHelp->text(), LanguageManager::LangText()[Txt::ToolsUpgradeWaiting]);

    // Its disconnect sends no closing command, yet closes the device.
    RecordingDisplay disconnecting;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), disconnecting), Outcome::Disconnected);
    EXPECT_EQ(commands->endSessionValue(), -1);
    EXPECT_FALSE(LinkState::Get().Connected);
    if (path.backend) {
        EXPECT_FALSE(path.backend->isOpen());
    }
}

TEST_P(ConnectSequenceTest, ShortScriptFails) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    commands->setScript(std::vector<uint8_t>(49, 0));
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Failed);
    EXPECT_EQ(ConnectSequence::Get().LastFailure, ConnectSequence::Failure::ShortScript);
    // The user is told why, under the failure text.
    EXPECT_EQ(display.statuses.back(), 467);
    EXPECT_EQ(display.reasons, std::vector<int>{887});
    EXPECT_FALSE(LinkState::Get().Connected);
    if (path.backend) {
        EXPECT_FALSE(path.backend->isOpen());
    }
}

// A self-description with records the parser passes over or takes as they come still describes the
// instrument: it is taken over, with what its records say.
TEST_P(ConnectSequenceTest, IrregularScriptsTakeTheInstrumentOver) {
    using Bytes = std::vector<uint8_t>;
    const Bytes marker = {0x81, 0x30, 0x5A}; // (4,0x30) = &H5A, after the irregular record
    Bytes longText = {0x84, 0x31};           // (4,0x31): 67 characters
    longText.insert(longText.end(), 64, 'x');
    longText.insert(longText.end(), {'y', 0x81, 0x32, 0}); // the 65th skipped; (4,0x32) = 0 follows
    struct Case {
        const char* what;
        Bytes tail;
        bool markerRead; // the parse went on to the marker
    };
    const Case cases[] = {
        {"a group-7 value record", {0xE1, 0x05, 0x33}, true},
        {"a group-6 list record", {0xD6, 0x80, 0x01, 0x00, 0x00}, true},
        {"a text of 67 characters", longText, true},
        {"a last record cut by the script's end", {0x83, 0x33, 0x12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        // Each case another instrument on a fresh link.
        const LinkScope fresh;
        ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
        SimScriptImage image = EncodeScript(SimScriptDescription{});
        // The records go before the script's closing (0,0) record.
        ASSERT_GE(image.script.size(), 2u);
        image.script.resize(image.script.size() - 2);
        image.script.insert(image.script.end(), c.tail.begin(), c.tail.end());
        if (c.markerRead) {
            image.script.insert(image.script.end(), marker.begin(), marker.end());
            image.script.insert(image.script.end(), {0, 0});
        }
        InstallScript(*commands, image);
        RecordingDisplay display;
        ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Connected)
            << "failure " << static_cast<int>(ConnectSequence::Get().LastFailure);
        EXPECT_TRUE(display.reasons.empty());
        EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
                  "TV-105");
        EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
        if (c.markerRead) {
            EXPECT_EQ(DevTables::Get().DevVar[4][0x30].Value, DevScript::DevValue(uint8_t(0x5A)));
        }
        if (c.tail == longText) {
            EXPECT_EQ(DevTables::Get().DevVar[4][0x31].Value, DevScript::DevValue(QString(64, 'x')));
            EXPECT_EQ(DevTables::Get().DevVar[4][0x32].Value, DevScript::DevValue(uint8_t(0)));
        }
        stop();
    }
}

TEST_P(ConnectSequenceTest, CloseDuringTheFirstStepsCancels) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    RecordingDisplay display;
    display.closeAt = 5;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Cancelled);
    EXPECT_EQ(display.statuses, (std::vector<int>{462, 468}));
    EXPECT_TRUE(display.closeEnabled);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_FALSE(DualComm::Get().Connecting);
    EXPECT_TRUE(instrument->requests().empty());
    if (path.backend) {
        EXPECT_EQ(path.backend->findCount(), 0);
    }
    if (path.serial) {
        EXPECT_FALSE(DualComm::MSComm1().PortOpen());
    }
}

TEST_P(ConnectSequenceTest, TimeOutInTheScriptFailsAndClearsTheTables) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    RecordingDisplay display;
    // The instrument falls silent in the middle of the script: after its first continuation.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sent(SimInstrument::CmdContinue)) instrument->switches.silent = true;
    });
    display.onBar = [&](int bar) {
        if (bar == 40) watch.start();
    };
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Failed);
    EXPECT_EQ(display.statuses.back(), 467);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_EQ(notices.count("instrumentTakenOver"), 0);
    EXPECT_EQ(ConnectSequence::Get().LastFailure, ConnectSequence::Failure::ScriptRead);
    EXPECT_TRUE(sent(SimInstrument::CmdContinue));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Type, 255);
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    if (path.backend) {
        EXPECT_FALSE(path.backend->isOpen());
        EXPECT_EQ(boxes.shown.size(), 2u); // the USB read error, then why the connection failed
    }
}

TEST_P(ConnectSequenceTest, DisconnectSendsTheClosingCommand) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    RecordingDisplay connecting;
    ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), connecting), Outcome::Connected)
        << "failure " << static_cast<int>(ConnectSequence::Get().LastFailure);
    notices.clear();
    RecordingDisplay display;
    // A second start from an event handled during the disconnect is refused.
    std::optional<Outcome> nested;
    display.onBar = [&](int bar) {
        RecordingDisplay other;
        if (bar == 10) nested = ConnectSequence::DoConnect(Workspace::get(), other);
    };
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Disconnected);
    EXPECT_EQ(nested, Outcome::Cancelled);
    EXPECT_EQ(display.statuses, std::vector<int>{469});
    EXPECT_EQ(commands->endSessionValue(), 800);
    EXPECT_FALSE(LinkState::Get().Connected);
    // Once each: a closed USB device first keeps the auto-connect away, then the status bar shows
    // the link gone (the refused second start gives no notice).
    if (path.backend) {
        EXPECT_EQ(notices.lines, (std::vector<std::string>{"autoConnectPaused 3000", "statusChanged"}));
        EXPECT_FALSE(path.backend->isOpen());
    } else {
        EXPECT_EQ(notices.lines, std::vector<std::string>{"statusChanged"});
    }
}

// A double click on the file list while the disconnect waits between its steps must not start a
// download: that would be a second exchange inside the running sequence.
TEST_P(ConnectSequenceTest, FileListDoubleClickDuringADisconnectDownloadsNothing) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    useRealWindows();
    frmTools* tools = ConnectInstrument();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 2);
    instrument->clearRequests();

    RecordingDisplay display;
    display.closeAt = 14; // the rest of the disconnect does not matter here
    bool clicked = false;
    display.onBar = [&](int bar) {
        if (bar != 10) return;
        // The timer fires inside the sequence's next wait.
        QTimer::singleShot(0, [&] {
            DoubleClickListedFile(*tools, 0);
            clicked = true;
        });
    };
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Disconnected);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(sent(SimCommands::CmdReadMemory));
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.InUse, 0);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Downloaded, 0);
    EXPECT_EQ(Forms::find<frmGrid>(), nullptr);
}

TEST_P(ConnectSequenceTest, CloseBeforeSixtyPercentDisconnectsWithoutTheClosingCommand) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    RecordingDisplay connecting;
    ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), connecting), Outcome::Connected)
        << "failure " << static_cast<int>(ConnectSequence::Get().LastFailure);
    RecordingDisplay display;
    display.closeAt = 30;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Disconnected);
    EXPECT_EQ(commands->endSessionValue(), -1);
    EXPECT_FALSE(LinkState::Get().Connected);
}

// The serial path asks for the identity too: a boot-loader flag left by an earlier instrument does
// not send a good instrument to the upgrade tab.
TEST_P(ConnectSequenceTest, EarlierBootLoaderFlagIsNotReused) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    LinkState::Get().BootLoaderFlags = 0x80;
    LinkState::Get().ScriptSize = 0;
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Connected);
    EXPECT_EQ(LinkState::Get().BootLoaderFlags & 0x80, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConnectSequenceTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

// With the Bluetooth link configured the sequence leaves the RS-232 port alone, even with an
// instrument waiting there.
TEST(ConnectBluetoothTest, DoesNotDriveTheSerialPort) {
    ResetProgramState();
    const LinkTest::LinkStateScope link;
    LinkTest::SerialSim sim;
    LinkState::Get().Transport = LinkType::Bluetooth;
    LinkState::Get().BluePort = 3;
    RecordingDisplay display;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Failed);
    EXPECT_EQ(ConnectSequence::Get().LastFailure, ConnectSequence::Failure::Bluetooth);
    EXPECT_FALSE(DualComm::MSComm1().PortOpen());
    EXPECT_FALSE(sim.link.inSession());
    EXPECT_TRUE(sim.instrument.requests().empty());
}

TEST(ConnectLevelTextTest, VariantFromTheLevelCode) {
    struct Case {
        const char* name;
        uint8_t variantType;
        uint8_t levelType;
        int32_t code;
        QString expected;
        uint8_t expectedType;
    };
    const LinkScope link;
    DevTables::Get().LevelNames[3] = "Pro";
    const Case cases[] = {
        {"script text kept", 4, 1, 3, "Own", 4}, {"level absent", 255, 255, 3, "?", 255},
        {"plain level", 255, 1, 3, "Pro", 4},    {"special level", 255, 1, 0x83, "Pro (S)", 4},
        {"unnamed level", 255, 1, 5, "?", 4},
    };
    for (const Case& c : cases) {
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant] = {};
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Type = c.variantType;
        if (c.variantType != 255)
            DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value = QStringLiteral("Own");
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Level] = {};
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Level].Type = c.levelType;
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Level].Value = static_cast<uint8_t>(c.code);
        ConnectSequence::GetLevelStr();
        EXPECT_EQ(
            DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value),
            c.expected)
            << c.name;
        EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Type, c.expectedType)
            << c.name;
    }
}

} // namespace
