// The instrument's file list against the simulator, as the user opens files: which entry an item
// downloads, the guards that keep a download from starting, where the file shows, a Bluetooth
// transfer's files without a link, a long file's download, and the clock.
#include "../link/ConnectTestSupport.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/Bluetooth.h"
#include "platform/Forms.h"
#include "reports/Report.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

QString Fixture(int files, int longReadings = 0) {
    QString text = QStringLiteral("model = 0x0105\n");
    for (int f = 0; f < files; ++f)
        text += QStringLiteral("file = F%1\nline = %2 %3 7\n").arg(f).arg(10 * f + 1).arg(10 * f + 2);
    if (longReadings > 0) {
        // Two bytes a reading: a file above 5000 bytes.
        text += QStringLiteral("file = LONG\nline =");
        for (int i = 0; i < longReadings; ++i) text += QStringLiteral(" %1").arg(i % 500);
        text += QLatin1Char('\n');
    }
    return text;
}

class FileListSimTest : public ConnectSimTest {
protected:
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        Bluetooth::Get().BlueWords.fill(0);
        ConnectSimTest::TearDown();
    }

    // The main window on screen; the messages come to the test (after the main window, whose message
    // window would take them otherwise).
    void showWindows() {
        useRealWindows();
        main->show();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            if (onMessage) onMessage(r);
            // A downloaded file is never saved here: closing its tab discards it.
            return static_cast<uint8_t>((r.kind & General::MessageKind::SecondExtraButton) ? 2 : 0);
        });
    }
    frmTools* connectTo(const QString& fixture) {
        start(fixture);
        if (HasFatalFailure()) return nullptr;
        showWindows();
        return ConnectInstrument();
    }
    void doubleClick(frmTools* tools, int item) {
        instrument->clearRequests();
        DoubleClickListedFile(*tools, item);
    }
    void clickOpen(frmTools* tools, int item) {
        instrument->clearRequests();
        QTest::mouseClick(tools->lstFiles->viewport(), Qt::LeftButton, {},
                          tools->lstFiles->visualItemRect(tools->lstFiles->topLevelItem(item)).center());
        QTest::mouseClick(tools->xcmdOpen, Qt::LeftButton);
    }
    static int slotNamed(const QString& name) {
        for (int s = 0; s < GridShared::SlotCount; ++s)
            if (Workspace::get().slot(s).FileInfo.InUse && Workspace::get().slot(s).FileInfo.Name == name)
                return s;
        return -1;
    }

    std::function<void(const General::MessageRequest&)> onMessage;
};

// The arrow keys highlight an item as a click does: Open and Enter download the highlighted one.
TEST_P(FileListSimTest, OpenAndEnterActOnTheItemTheKeysHighlighted) {
    frmTools* tools = connectTo(Fixture(3));
    ASSERT_TRUE(tools);
    QTreeWidget* list = tools->lstFiles;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentItem(), list->topLevelItem(2));
    QTest::mouseClick(tools->xcmdOpen, Qt::LeftButton);
    EXPECT_EQ(slotNamed(QStringLiteral("F2")), 0);
    EXPECT_EQ(slotNamed(QStringLiteral("F0")), -1) << "not the item clicked before the keys";

    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(slotNamed(QStringLiteral("F1")), 1);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(slotNamed(QStringLiteral("F0")), 2);
    EXPECT_EQ(Workspace::get().OpenGridCount, 3);
}

TEST_P(FileListSimTest, ItemsOpenTheirEntriesOnceWhileALinkAndAFreeSlotAllowIt) {
    frmTools* tools = connectTo(Fixture(6));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 0)) << "the panel shows the file list";
    // Entries 1, 3 and 4 are not valid: three items, the third names entry 5.
    for (int e : {1, 3, 4}) LoggerDirectory::Get().DeviceDir[e].InUse = false;
    LoggerDirectory::Get().DeviceFileCount = 3;
    tools->LoadFileList();
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 3);
    EXPECT_EQ(tools->lstFiles->topLevelItem(2)->text(0), QStringLiteral("F5"));
    EXPECT_EQ(tools->lstFiles->topLevelItem(2)->data(0, Qt::UserRole).toString(), QStringLiteral(" 5#"));

    // The first download loads the data window on the new file.
    EXPECT_FALSE(Forms::find<frmGrid>());
    doubleClick(tools, 2);
    EXPECT_EQ(ToolsShared::DeviceFileSel(), 2);
    EXPECT_EQ(slotNamed(QStringLiteral("F5")), 0);
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_TRUE(Forms::find<frmGrid>());
    EXPECT_EQ(Workspace::get().CurGridSlot, 0);

    // Open again while its file is open: nothing is read.
    doubleClick(tools, 2);
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);

    // The open button is the double click: a second file in a new tab.
    clickOpen(tools, 0);
    EXPECT_EQ(slotNamed(QStringLiteral("F0")), 1);
    EXPECT_EQ(Workspace::get().OpenGridCount, 2);
    EXPECT_EQ(Workspace::get().CurGridSlot, 1);
    EXPECT_EQ(Workspace::get().TabSlot[1], 1);
    const auto viaButton = Workspace::get().slot(1).Cells;
    // Its tab closed, the same file comes again by a double click, with the same cells.
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose_Click();
    EXPECT_EQ(slotNamed(QStringLiteral("F0")), -1);
    doubleClick(tools, 0);
    EXPECT_TRUE(sent(SimCommands::CmdReadMemory));
    const int again = slotNamed(QStringLiteral("F0"));
    ASSERT_GE(again, 0);
    ASSERT_EQ(Workspace::get().slot(again).Cells.size(), viaButton.size());
    for (size_t i = 0; i < viaButton.size(); ++i) {
        EXPECT_EQ(Workspace::get().slot(again).Cells[i].Value, viaButton[i].Value) << i;
        EXPECT_EQ(Workspace::get().slot(again).Cells[i].Flags, viaButton[i].Flags) << i;
    }

    // A download that stores nothing (a size the logger never records) is not counted and gets no tab.
    LoggerDirectory::Get().DeviceDir[2].Size = 0xFFFF;
    const uint8_t open = Workspace::get().OpenGridCount;
    const int tabs = Forms::find<frmGrid>()->atabGrids->count();
    doubleClick(tools, 1);
    EXPECT_EQ(Workspace::get().OpenGridCount, open);
    EXPECT_EQ(slotNamed(QStringLiteral("F2")), -1);
    EXPECT_EQ(Forms::find<frmGrid>()->atabGrids->count(), tabs);
    // An item whose entry is no longer valid, or a remembered position beyond the list, opens nothing.
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose_Click();
    LoggerDirectory::Get().DeviceDir[0].InUse = false;
    doubleClick(tools, 0);
    ToolsShared::DeviceFileSel() = 7;
    tools->xcmdOpen_Click();
    EXPECT_TRUE(instrument->requests().empty());
    LoggerDirectory::Get().DeviceDir[0].InUse = true;

    // Five slots in use: nothing is downloaded, and the user is told why.
    std::vector<int> borrowed;
    for (int s = 0; s < GridShared::SlotCount; ++s)
        if (!Workspace::get().slot(s).FileInfo.InUse) {
            Workspace::get().slot(s).FileInfo.InUse = true;
            borrowed.push_back(s);
        }
    LanguageManager::LangText()[Txt::FiveFilesOpen] = QStringLiteral("Five files are open.");
    std::vector<QString> told;
    onMessage = [&told](const General::MessageRequest& r) { told.push_back(r.text); };
    doubleClick(tools, 1);
    onMessage = nullptr;
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("Five files are open.")});
    for (int s : borrowed) Workspace::get().slot(s).FileInfo = GridShared::FileInfoRec();

    // The link dropped: the panel lists no file of the lost instrument, says that no instrument is
    // linked (not that the instrument holds no file), and nothing opens.
    LanguageManager::LangText()[Txt::ToolsNoInstrumentFile] = QStringLiteral("The instrument holds no file");
    LanguageManager::LangText()[Txt::NoInstrumentConnected] = QStringLiteral("No instrument connected");
    LinkState::Get().Connected = false;
    emit Notices::get().instrumentLost();
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), QStringLiteral("No instrument connected"));
    EXPECT_FALSE(tools->xcmdOpen->isEnabled()) << "the Open button is shown unavailable";
    EXPECT_EQ(tools->xcmdOpen->toolTip(), QStringLiteral("No instrument connected")) << "its tip says why";
    tools->xcmdOpen_Click();
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_EQ(slotNamed(QStringLiteral("F2")), -1);
}

TEST_P(FileListSimTest, ALongFileSendsThePanelBackAndHoldsOffASecondOpen) {
    frmTools* tools = connectTo(Fixture(1, 2600));
    ASSERT_TRUE(tools);
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 2);
    ASSERT_GT(LoggerDirectory::Get().DeviceDir[1].Size, 5000);
    QMdiArea* area = tools->subWindow()->mdiArea();
    ASSERT_TRUE(area);
    bool waited = false;
    bool panelAtTheBack = false;
    uint8_t second = 0;
    onMessage = [&](const General::MessageRequest& r) {
        if (!(r.kind & General::MessageKind::Wait)) return;
        waited = true;
        panelAtTheBack = area->subWindowList(QMdiArea::StackingOrder).front() == tools->subWindow();
        // The user double clicks the other file while the long one comes in.
        second = tools->OpenListedFile(0);
    };
    doubleClick(tools, 1);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(panelAtTheBack);
    EXPECT_EQ(second, GridShared::NoSlot);
    EXPECT_EQ(slotNamed(QStringLiteral("LONG")), 0);
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    // Once it is in, the other file opens.
    onMessage = nullptr;
    doubleClick(tools, 0);
    EXPECT_EQ(slotNamed(QStringLiteral("F0")), 1);
}

TEST_P(FileListSimTest, ABluetoothTransfersFileOpensUnlinkedWithTheAutoConnectHeldOff) {
    ASSERT_NO_FATAL_FAILURE(start(Fixture(1)));
    showWindows();
    LinkState::Get().Transport = LinkType::Bluetooth;
    const int32_t words[] = {0xFFC0, 4, 5, 0xFFC0, 6};
    std::copy(std::begin(words), std::end(words), Bluetooth::Get().BlueWords.begin());
    LoggerDirectory::Get().DeviceDir[0].Name = QStringLiteral("BT");
    LoggerDirectory::Get().DeviceDir[0].InUse = true;
    LoggerDirectory::Get().DeviceDir[0].Size = 5;
    LoggerDirectory::Get().DeviceFileCount = 1;
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    tools->LoadFileList();
    // The Open button opens what a double click opens: both paths, one after the other.
    EXPECT_TRUE(tools->xcmdOpen->isEnabled());
    EXPECT_TRUE(tools->xcmdOpen->toolTip().isEmpty());
    main->trmAutoConnectUSB->start();
    std::vector<bool> timerOn;
    QObject::connect(&Workspace::get(), &Workspace::fileSlotFilled, main.get(),
                     [&] { timerOn.push_back(main->trmAutoConnectUSB->isActive()); });
    for (const bool viaButton : {false, true}) {
        SCOPED_TRACE(viaButton ? "Open" : "double click");
        timerOn.clear();
        if (viaButton)
            clickOpen(tools, 0);
        else
            doubleClick(tools, 0);
        EXPECT_EQ(slotNamed(QStringLiteral("BT")), 0);
        EXPECT_EQ(timerOn, std::vector<bool>{false}) << "held off while the file is taken";
        EXPECT_TRUE(main->trmAutoConnectUSB->isActive());
        EXPECT_TRUE(instrument->requests().empty());
        Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose_Click();
        ASSERT_EQ(slotNamed(QStringLiteral("BT")), -1);
    }
}

TEST_P(FileListSimTest, TheClockTakesTheComputersTimeOnlyOverALinkToAnInstrumentWithAClock) {
    frmTools* tools = connectTo(Fixture(1));
    ASSERT_TRUE(tools);
    ASSERT_TRUE(tools->xcmdSetClock->isEnabled());
    instrument->clearRequests();
    QTest::mouseClick(tools->xcmdSetClock, Qt::LeftButton);
    const QDateTime now = QDateTime::currentDateTime();
    const SimCommands::Clock c = commands->clock();
    const QDateTime set(QDate(2000 + c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
    EXPECT_LE(std::abs(set.secsTo(now)), 2);
    EXPECT_EQ(c.weekday, now.date().dayOfWeek() % 7);

    SimCommands::Clock old;
    commands->setClock(old);
    LinkState::Get().Connected = false;
    instrument->clearRequests();
    QTest::mouseClick(tools->xcmdSetClock, Qt::LeftButton);
    EXPECT_FALSE(sent(SimCommands::CmdWriteClock));
    EXPECT_EQ(commands->clock(), old);
}

TEST_P(FileListSimTest, AnInstrumentWithoutAClockGetsNoTime) {
    frmTools* tools = connectTo(Fixture(1) + QStringLiteral("hardcfg = 0\n"));
    ASSERT_TRUE(tools);
    EXPECT_FALSE(tools->xcmdSetClock->isEnabled());
    EXPECT_EQ(tools->lblDevConfig[6]->text(), LanguageManager::LangText()[Txt::ToolsNoClock]);
    instrument->clearRequests();
    tools->xcmdSetClock_Click();
    EXPECT_FALSE(sent(SimCommands::CmdWriteClock));
}

// The panel with the program's own texts and a linked instrument, each tool group with its tabs side
// by side; the pictures in docs/ are these (written there when TARNOVISTA_DOCS_DIR names the folder).
TEST_P(FileListSimTest, PicturesOfTheToolGroups) {
    TestSupport::ProgramFolderScope folder;
    UseProgramSettingsAndTexts(folder);
    frmTools* tools = connectTo(Fixture(3));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->lblFormTitle->text(), LanguageManager::LangText()[Txt::MenuInstrument]);
    const QString folderName = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (folderName.isEmpty()) return;
    // The alarms-and-filters and the analysis groups are pictured with a file open (analysis_page_test).
    const char* names[2] = {"instrument", "reports"};
    for (int group = 0; group <= 1; ++group) {
        QTest::mouseClick(tools->imgTools[group], Qt::LeftButton);
        const int tabs = ToolsShared::TabCount(group);
        QImage sheet(tools->width() * tabs + 8 * (tabs - 1), tools->height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int tab = 0; tab < tabs; ++tab) {
            QTest::mouseClick(tools->atabTools, Qt::LeftButton, {}, tools->atabTools->tabRect(tab).center());
            painter.drawImage((tools->width() + 8) * tab, 0, tools->grab().toImage());
        }
        painter.end();
        EXPECT_TRUE(
            sheet.save(folderName + QStringLiteral("/tools-%1.png").arg(QLatin1String(names[group]))));
    }
}

INSTANTIATE_TEST_SUITE_P(Usb, FileListSimTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
