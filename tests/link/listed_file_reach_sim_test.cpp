// A double click on the tools panel's file list downloads only from an instrument that is linked now
// (or from the words a Bluetooth transfer left), and only while the link is idle.
#include "ConnectTestSupport.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/Bluetooth.h"
#include "reports/Report.h"

#include <QTreeWidget>
#include <algorithm>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

class ListedFileReachTest : public ConnectSimTest {
protected:
    void SetUp() override {
        ConnectSimTest::SetUp();
        recordMessages();
    }
    // The messages come to the test (again after the main window, whose message window takes them).
    void recordMessages() {
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{0};
        });
    }
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        Bluetooth::Get().BlueWords.fill(0);
        ConnectSimTest::TearDown();
    }

    std::vector<General::MessageRequest> messages;

    frmTools* connect() { return ConnectInstrument(); }

    // The files a Bluetooth transfer listed, with their words held.
    static void holdBluetoothFiles() {
        LinkState::Get().Transport = LinkType::Bluetooth;
        const int32_t words[] = {0xFFC0, 4, 5, 0xFFC0, 6};
        std::copy(std::begin(words), std::end(words), Bluetooth::Get().BlueWords.begin());
        LoggerDirectory::Get().DeviceDir[0].Name = QStringLiteral("BT");
        LoggerDirectory::Get().DeviceDir[0].InUse = true;
        LoggerDirectory::Get().DeviceDir[0].Start = 0;
        LoggerDirectory::Get().DeviceDir[0].Size = 5;
        LoggerDirectory::Get().DeviceFileCount = 1;
        Forms::get<frmTools>(Workspace::get(), Report::get())->LoadFileList();
    }
};

// The states follow each other as a user meets them: linked, busy, disconnected, refused by the
// next instrument, then a Bluetooth transfer's files. A file that does not open for want of a link
// says so; a busy link (its own progress on view) and an empty list say nothing.
TEST_P(ListedFileReachTest, DoubleClickDownloadsOnlyFromALinkedIdleInstrument) {
    struct Row {
        const char* state;
        std::function<void()> arrange;
        int entry; // the listed file clicked
        bool downloads;
        bool tellsNoLink = false;
    };
    frmTools* tools = nullptr;
    const Row rows[] = {
        {"linked, idle", [&] { tools = connect(); }, 0, true},
        {"linked, busy", [] { DualComm::Get().LinkBusy = true; }, 1, false}, // an exchange waits
        {"disconnected",
         [] {
             DualComm::Get().LinkBusy = false;
             RecordingDisplay display;
             EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Disconnected);
         },
         1, false, true},
        {"refused (bad check word)",
         [&] {
             commands->setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
             RecordingDisplay display;
             EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Failed);
             // The refused instrument's files are not offered.
             EXPECT_EQ(tools->lstFiles->topLevelItemCount(), 0);
             EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
         },
         1, false},
        {"Bluetooth files held", [&] { holdBluetoothFiles(); }, 0, true},
    };
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    useRealWindows();
    recordMessages();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        row.arrange();
        ASSERT_NE(tools, nullptr);
        instrument->clearRequests();
        messages.clear();
        LanguageManager::LangText()[Txt::LabNoInstrument] = QStringLiteral("No instrument.");
        const uint8_t freeSlot = Workspace::get().OpenGridCount;
        // A list that lost its files holds one item saying so: the user double-clicks that.
        QTreeWidgetItem* item = tools->lstFiles->topLevelItem(row.entry);
        if (!item) item = tools->lstFiles->topLevelItem(0);
        if (item) TestSupport::DoubleClick(*tools->lstFiles, *item);
        EXPECT_EQ(tools->OpenListedFile(row.entry), GridShared::NoSlot)
            << "a second try downloads nothing more";

        EXPECT_EQ(Workspace::get().slot(freeSlot).FileInfo.InUse, row.downloads);
        const bool fromInstrument = row.downloads && LinkState::Get().Transport != LinkType::Bluetooth;
        EXPECT_EQ(sent(SimCommands::CmdReadMemory), fromInstrument);
        if (!row.downloads) {
            EXPECT_TRUE(instrument->requests().empty());
        }
        const auto toldNoLink = std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return m.text.startsWith(QStringLiteral("No instrument."));
        });
        EXPECT_EQ(toldNoLink > 0, row.tellsNoLink);
    }
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, ListedFileReachTest, ::testing::Values(Path::Serial), CommandTest::PathName);

} // namespace
