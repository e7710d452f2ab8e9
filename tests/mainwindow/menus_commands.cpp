// The main window's menu and tool-bar commands: their guards and notices, the windows they open and
// the tools panel's group they choose.
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmConfigSoft.h"
#include "menus_fixture.h"
#include "platform/Basic.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace MainWindowTest;

namespace {

// Maps a tools group and tab to the panel's page index, so a test can compare the shown page with
// where that group's tab lives.
class MenuCommandsTest : public StartedMainWindow {
protected:
    int pageOf(int group, int tab) { return *ToolsShared::PageFor(group, tab); }
};

// One link state for the lab-mode command, holding the reported boot flags, the link, the enable
// bits and the text number of the expected notice.
struct LabCase {
    uint8_t bootFlags;
    bool connected;
    int32_t enables;
    int notice; // 0: the lab-mode window opens
};

TEST_F(MenuCommandsTest, LabModeCommandFromMenuAndIconInEveryLinkState) {
    // The guards run in this order: boot flags first, then the link, then the enable bit. Traced:
    // with no boot flag, linked and no enable bit the notice is 495; with no boot flag and no link
    // it is 494, whatever the enable bit.
    const LabCase cases[] = {
        {0x80, true, DevCommands::EnableLabMode, 493}, // boot loader wins over the link
        {0x80, false, 0, 493},
        {0x00, true, DevCommands::EnableLabMode, 0},
        {0x00, true, 0, 495},
        {0x00, false, DevCommands::EnableLabMode, 494},
    };
    // Each case runs once from the Window menu and once from tool-bar icon 5, so both paths must
    // apply the same guards.
    for (const bool fromIcon : {false, true}) {
        for (const LabCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "boot " << int(c.bootFlags) << " linked " << c.connected << " icon " << fromIcon);
            // Cleared for each case, so the size check counts only the notice this trigger gave.
            notices.clear();
            LinkState::Get().BootLoaderFlags = c.bootFlags;
            LinkState::Get().Connected = c.connected;
            LinkState::Get().Enables = c.enables;
            if (fromIcon)
                window->imgMainTools_Click(5);
            else
                window->mnuWinLab->trigger();
            frmLabMode* lab = Forms::find<frmLabMode>();
            if (c.notice == 0) {
                EXPECT_TRUE(notices.empty());
                ASSERT_TRUE(lab);
                EXPECT_EQ(LabWinState(), WinState::Compact);
                // Right edge 180 twips inside the main window's.
                EXPECT_NEAR(lab->rectTwips().right(), window->widthTwips() - 180, 30);
                // Unloaded so the next case starts with no lab window and a refusal can be seen as
                // find returning null.
                lab->unload();
            } else {
                EXPECT_FALSE(lab);
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_EQ(notices[0].kind, 2);
                // The fixture loads numbered texts, so each text shows as "T" and its number, and
                // the title joins two of them with ": ".
                EXPECT_EQ(notices[0].title, QStringLiteral("T509: T19"));
                EXPECT_EQ(notices[0].text, QStringLiteral("T%1").arg(c.notice));
            }
        }
    }
}

TEST_F(MenuCommandsTest, TextReceiverOpensOnRs232AndBluetoothOnly) {
    struct Case {
        int16_t transport;
        bool connected;
        int notice;
    };
    // Transports 1 and 2 open the receiver whatever the link; transport 0 refuses with notice 471
    // when linked and 470 when not.
    for (const Case c : {Case{1, false, 0}, Case{2, true, 0}, Case{0, true, 471}, Case{0, false, 470}}) {
        SCOPED_TRACE(c.transport);
        notices.clear();
        LinkState::Get().Transport = c.transport;
        LinkState::Get().Connected = c.connected;
        window->mnuWinTerminal->trigger();
        frmTextTerminal* receiver = Forms::find<frmTextTerminal>();
        if (c.notice == 0) {
            ASSERT_TRUE(receiver);
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(TermWinState(), WinState::Open);
            // Over Bluetooth the receive-format options are hidden.
            EXPECT_EQ(receiver->aoptRecvPC->isVisibleTo(receiver), c.transport == 1);
            receiver->unload();
        } else {
            EXPECT_FALSE(receiver);
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].title, QStringLiteral("T509: T400"));
            EXPECT_EQ(notices[0].text, QStringLiteral("T%1").arg(c.notice));
        }
    }
}

TEST_F(MenuCommandsTest, InstrumentInformationNeedsALink) {
    // Without a link the command gives notice 512 and opens no window; once Connected is set the
    // same command opens it with no further notice.
    window->mnuHelpDevInfo_Click();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, QStringLiteral("T509: T26"));
    EXPECT_EQ(notices[0].text, QStringLiteral("T512"));
    EXPECT_FALSE(Forms::find<frmDevInfo>());
    LinkState::Get().Connected = true;
    window->mnuHelpDevInfo_Click();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(Forms::find<frmDevInfo>());
}

TEST_F(MenuCommandsTest, SaveIconWithoutDataWindowWithEmptySlotAndWithAFile) {
    // Icon 2 with no data window open gives notice 503 titled with text 510.
    window->imgMainTools_Click(2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, QStringLiteral("T510"));
    EXPECT_EQ(notices[0].text, QStringLiteral("T503"));

    // Opens a grid window on the current slot, which is not yet InUse, so the icon saves nothing
    // and tells nothing.
    Forms::get<frmGrid>(Workspace::get());
    ASSERT_EQ(GridWinState(), WinState::Open);
    window->imgMainTools_Click(2);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(calls.empty()) << "an empty slot saves nothing";

    // Marking the current slot InUse is enough for the icon to call the save service once, still
    // with no notice.
    Workspace::get().slot(Workspace::get().CurGridSlot).FileInfo.InUse = true;
    window->imgMainTools_Click(2);
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("save file")});
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MenuCommandsTest, ConnectIconRunsTheConnectDialogUnlessASequenceRuns) {
    // While Connecting is set, icon 0 does nothing at all, not even open the connect dialog.
    DualComm::Get().Connecting = true;
    window->imgMainTools_Click(0);
    EXPECT_TRUE(calls.empty());
    DualComm::Get().Connecting = false;
    window->imgMainTools_Click(0);
    window->imgMainTools_Click(1);
    // Icon 0 opens the connect dialog and then connects; icon 1 opens a file, and the calls keep
    // that order.
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("open connect"), QStringLiteral("connect"),
                                           QStringLiteral("open file")}));
}

TEST_F(MenuCommandsTest, ToolsGroupCommandsOnAClosedAndAnOpenPanel) {
    // The remembered tab of group 2 is set before the panel loads, so loading must read it and
    // open on tab 1.
    ToolsShared::ToolGroupTab()[2] = 1;
    window->mnuToolsFilter->trigger();
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_EQ(ToolsWinState(), WinState::Open);
    EXPECT_EQ(ToolsShared::ToolGroup(), 2);
    EXPECT_EQ(tools->shownGroup(), 2);
    EXPECT_EQ(tools->currentPage(), pageOf(2, 1)) << "a closed panel opens on the group's remembered tab";

    EXPECT_TRUE(notices.empty());

    // An open panel stays on what it shows; only the group changes, and the user is told how to
    // reach the group asked for.
    window->mnuToolsDev->trigger();
    // The Dev entry sets group 0 while the panel keeps showing group 2's page, and it adds the
    // first notice.
    EXPECT_EQ(ToolsShared::ToolGroup(), 0);
    EXPECT_EQ(tools->shownGroup(), 2);
    EXPECT_EQ(tools->currentPage(), pageOf(2, 1));

    // The report and analysis entries set groups 1 and 3 and each adds a notice, making three with
    // the Dev one.
    const std::pair<QAction*, uint8_t> entries[] = {{window->mnuToolsReport, 1},
                                                    {window->mnuToolsDataAnalisis, 3}};
    for (const auto& [entry, group] : entries) {
        entry->trigger();
        EXPECT_EQ(ToolsShared::ToolGroup(), group);
        EXPECT_EQ(Forms::find<frmTools>(), tools) << "loaded once";
    }
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].kind, 2);
    // The third notice is titled with the numbered text of group 3's title and reads text 977.
    EXPECT_EQ(notices[2].title, QStringLiteral("T%1").arg(ToolsShared::GroupTitleText(3)));
    EXPECT_EQ(notices[2].text, QStringLiteral("T977"));

    // The group the panel shows: nothing to tell.
    window->mnuToolsFilter->trigger();
    // The count stays at three because the group asked for is the one shown.
    EXPECT_EQ(notices.size(), 3u);
}

TEST_F(MenuCommandsTest, PlugInEntryReturnsAfterALanguageChangeAndOpensThePanel) {
    // After Load the plug-in entry is hidden; ApplyMainTexts makes it visible again.
    EXPECT_FALSE(window->mnuToolsPlugIn->isVisible());
    MainTexts::ApplyMainTexts(*window);
    ASSERT_TRUE(window->mnuToolsPlugIn->isVisible());
    window->mnuToolsPlugIn->trigger();
    EXPECT_EQ(ToolsShared::ToolGroup(), 4);
    EXPECT_EQ(ToolsWinState(), WinState::Open);
}

TEST_F(MenuCommandsTest, ReportIconOpensTheEditorAndMovesAnOpenPanelToItsReportGroup) {
    // With the panel closed, icon 4 opens only the report editor and leaves the group at 0.
    window->imgMainTools_Click(4);
    EXPECT_EQ(RptWinState(), WinState::Open);
    EXPECT_EQ(ToolsWinState(), WinState::NotLoaded) << "a closed tools panel stays closed";
    EXPECT_EQ(ToolsShared::ToolGroup(), 0);

    // The panel loads on the alarms group, and the report group's remembered tab is set to 1; icon
    // 4 then moves the panel to group 1 and resets that tab to 0, so the page is (1, 0).
    ToolsShared::ToolGroup() = ToolsShared::GroupAlarms;
    Forms::get<frmTools>(Workspace::get(), Report::get());
    ToolsShared::ToolGroupTab()[1] = 1;
    window->imgMainTools_Click(4);
    frmTools* tools = Forms::find<frmTools>();
    EXPECT_EQ(ToolsShared::ToolGroup(), 1);
    EXPECT_EQ(ToolsShared::ToolGroupTab()[1], 0);
    EXPECT_EQ(tools->shownGroup(), 1);
    EXPECT_EQ(tools->currentPage(), pageOf(1, 0));
}

TEST_F(MenuCommandsTest, UpgradeIconOpensTheUpgradePageOnAClosedOrAnOpenPanel) {
    // On a closed panel, icon 6 loads it on group 0's tab 2.
    window->imgMainTools_Click(6);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->currentPage(), pageOf(0, 2));

    // The panel is first switched to group 3, tab 1; icon 6 brings it back to group 0, stores tab
    // 2 as that group's tab and shows that page.
    ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
    tools->LoadTabContainer(3, 1);
    window->imgMainTools_Click(6);
    EXPECT_EQ(ToolsShared::ToolGroup(), 0);
    EXPECT_EQ(ToolsShared::ToolGroupTab()[0], 2);
    EXPECT_EQ(tools->shownGroup(), 0);
    EXPECT_EQ(tools->currentPage(), pageOf(0, 2));
}

TEST_F(MenuCommandsTest, IconShowsABorderWhileItIsPressed) {
    QLabel* icon = window->imgMainTools[3];
    // The border appears on press and goes on release, and the release counts as the click that
    // opens the tools panel.
    QTest::mousePress(icon, Qt::LeftButton);
    EXPECT_EQ(icon->frameShape(), QFrame::Box);
    QTest::mouseRelease(icon, Qt::LeftButton);
    EXPECT_EQ(icon->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(Forms::find<frmTools>()) << "the click opened the tools panel";
}

TEST_F(MenuCommandsTest, SettingsDialogOpensCentredOnItsFirstTab) {
    // Stored tabs are set to non-zero values to show that opening the dialog resets all three to
    // 0.
    CfgDlgTab() = {2, 1, 1};
    window->mnuConfigSoft->trigger();
    // The dialog's corner is half the main window's size less 5510 twips across and 4937.5 down,
    // rounded half to even. Worked: for 28800 by 16200 twips, 14400 − 5510 = 8890 and 8100 −
    // 4937.5 = 3162.5, which rounds to 3162.
    const int left = static_cast<int>(Basic::RoundHalfEven(window->widthTwips() / 2.0 - 5510));
    const int top = static_cast<int>(Basic::RoundHalfEven(window->heightTwips() / 2.0 - 4937.5));
    EXPECT_EQ(CfgDlgLeft(), left);
    EXPECT_EQ(CfgDlgTop(), top);
    EXPECT_EQ(CfgDlgTab(), (std::array<int16_t, 3>{0, 0, 0}));
    frmConfigSoft* dialog = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(dialog);
    // 15 twips of slack allows for placement in whole pixels.
    EXPECT_NEAR(dialog->rectTwips().left(), left, 15);
    EXPECT_NEAR(dialog->rectTwips().top(), top, 15);
    EXPECT_EQ(MainCommands::SettingsDialogPlacement(28800, 16200), QPoint(8890, 3162));
}

// Replaces the desktop opener with a recorder that keeps each file and folder asked for and
// answers desktopOpens, so a test decides whether opening succeeds. The program folder holds
// manuals 01 and 12 only.
class ManualTest : public MenuCommandsTest {
protected:
    void SetUp() override {
        MenuCommandsTest::SetUp();
        Shell::SetHandler([this](const QString& file, const QString& dir) {
            opened.push_back(file);
            folders.push_back(dir);
            return desktopOpens;
        });
        folder.write(QStringLiteral("Tarnovista_01.pdf"), "%PDF");
        folder.write(QStringLiteral("Tarnovista_12.pdf"), "%PDF");
    }
    void TearDown() override {
        // The handler is cleared before the base TearDown destroys the window.
        Shell::SetHandler({});
        MenuCommandsTest::TearDown();
    }
    std::vector<QString> opened;
    std::vector<QString> folders;
    bool desktopOpens = true;
};

TEST_F(ManualTest, ManualOfTheLanguageOrTheFirstOne) {
    // Language 3 has no manual here, so the first one, 01, opens; language 12 opens its own.
    LanguageManager::CurLanguage() = 3;
    window->mnuHelpOpenManual->trigger();
    LanguageManager::CurLanguage() = 12;
    window->mnuHelpOpenManual->trigger();
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("Tarnovista_01.pdf"),
                                            QStringLiteral("Tarnovista_12.pdf")}));
    // The handler is given the bare file name together with the program folder as the directory.
    EXPECT_EQ(folders[0], ProgramFolder());
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ManualTest, LinkedInstrumentsLanguageWhenTheSettingsAskForIt) {
    LanguageManager::CurLanguage() = 3;
    LinkState::Get().Lang = 12;
    LinkState::Get().Connected = true;
    // The first trigger uses the program language 3 and opens 01; after option bit 0x8000 is set,
    // the linked instrument's language 12 decides; once unlinked, the program language decides
    // again.
    window->mnuHelpOpenManual->trigger();
    ConfigManager::SetCfgBits(CfgS::Options, 0x8000);
    window->mnuHelpOpenManual->trigger();
    LinkState::Get().Connected = false;
    window->mnuHelpOpenManual->trigger();
    EXPECT_EQ(opened,
              (std::vector<QString>{QStringLiteral("Tarnovista_01.pdf"), QStringLiteral("Tarnovista_12.pdf"),
                                    QStringLiteral("Tarnovista_01.pdf")}));
    // Language 100 has no manual and falls back to 01; once 05 exists, language 5 finds it.
    EXPECT_EQ(MainCommands::ManualFileName(100, folder.path()), QStringLiteral("Tarnovista_01.pdf"));
    folder.write(QStringLiteral("Tarnovista_05.pdf"), "%PDF");
    EXPECT_EQ(MainCommands::ManualFileName(5, folder.path()), QStringLiteral("Tarnovista_05.pdf"));
}

// The program comes with the manual of language 0 only: a language without its own manual opens
// that one; a folder without any manual, or a desktop that cannot show it, is told.
TEST_F(ManualTest, FallsBackToTheShippedManualAndTellsWhenNoneOpens) {
    // A second program folder scope that holds only manual 00, so language 3 falls back to it.
    TestSupport::ProgramFolderScope shipped;
    shipped.write(QStringLiteral("Tarnovista_00.pdf"), "%PDF");
    LanguageManager::CurLanguage() = 3;
    window->mnuHelpOpenManual->trigger();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Tarnovista_00.pdf")});
    EXPECT_TRUE(notices.empty());

    // Once the handler reports failure, the notice is text 981, a CRLF and the manual's full path.
    desktopOpens = false;
    window->mnuHelpOpenManual->trigger();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              QStringLiteral("T981\r\n") + shipped.file(QStringLiteral("Tarnovista_00.pdf")));

    // With no manual left nothing opens, the notice is text 980, and ManualFileName returns an
    // empty string.
    QFile::remove(shipped.file(QStringLiteral("Tarnovista_00.pdf")));
    opened.clear();
    window->mnuHelpOpenManual->trigger();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].text, QStringLiteral("T980"));
    EXPECT_EQ(MainCommands::ManualFileName(3, shipped.path()), QString());
}

// The desktop's opener starts and answers later: an opener that reports a failure ("no method
// available": a file opener but no PDF viewer) is told as a refusal is, with the manual's path; one
// that confirms is not. The opener is a fake xdg-open put first on the search path.
TEST_F(ManualTest, TellsWhenTheDesktopsOpenerDoesNotConfirm) {
    // With the recorder removed, the real opener runs, starting xdg-open from the search path.
    Shell::SetHandler({});
    folder.write(QStringLiteral("Tarnovista_00.pdf"), "%PDF");
    LanguageManager::CurLanguage() = 0;
    const QString manual = folder.file(QStringLiteral("Tarnovista_00.pdf"));
    QTemporaryDir bin;
    // Puts PATH back when the test ends, including after an early return from a failed ASSERT.
    const struct PathScope {
        QByteArray previous = qgetenv("PATH");
        ~PathScope() { qputenv("PATH", previous); }
    } path;
    // The fake's folder goes first, so it is found before any installed xdg-open; the colon is the
    // Unix path separator.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path.previous);
    const struct {
        int exitCode;
        bool told;
    } cases[] = {{3, true}, {0, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        notices.clear();
        // The previous case's record and script are removed, so this case reads only what its own
        // run wrote.
        QFile::remove(bin.filePath(QStringLiteral("asked")));
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        QFile::remove(opener);
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its first argument into "asked", prints a failure line on standard
        // error when the code is non-zero, and exits with that code.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n"
                           "[ %2 -eq 0 ] || echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                           "exit %2\n")
                .arg(bin.filePath(QStringLiteral("asked")))
                .arg(c.exitCode)
                .toUtf8());
        script.close();
        // Owner-executable, so the shell can run it through its #! line.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        window->mnuHelpOpenManual->trigger();
        // Waits up to 30 s for the application to have no QProcess child left, meaning the opener
        // has finished and its answer has been handled.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 30000));
        QFile asked(bin.filePath(QStringLiteral("asked")));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        // The opener received the manual's full path, not the bare file name.
        EXPECT_EQ(QString::fromLocal8Bit(asked.readAll()), manual);
        if (c.told) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, QStringLiteral("T981\r\n") + manual);
        } else {
            EXPECT_TRUE(notices.empty());
        }
    }
}

// The manual the build writes into the program folder: a PDF of several pages whose text names every
// menu and menu entry a user sees, as the English texts word them; Help opens it in English.
TEST_F(ManualTest, BuiltManualNamesEveryVisibleMenuAndOpensInEnglish) {
    // The built manual is looked for next to the test executable.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Tarnovista_00.pdf");
    QFile pdf(built);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << built.toStdString();
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // The page count is read from the first "/Count" entry in the PDF bytes and must be at least
    // 5.
    const auto pages = QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GE(pages.captured(1).toInt(), 5);

    // The texts the menus show are numbered ("T<n>") in this fixture: the visible ones are looked up
    // in the English language file.
    std::vector<int> shown;
    for (QMenu* menu :
         {window->mnuFile, window->mnuTools, window->mnuWin, window->mnuConfig, window->mnuHelp}) {
        // Titles and entries read as "T" and a number; mid(1) drops the T to leave the text
        // number.
        shown.push_back(menu->title().mid(1).toInt());
        // Hidden entries, separators and entries whose text is not numbered are left out.
        for (QAction* entry : menu->actions())
            if (entry->isVisible() && !entry->isSeparator() && entry->text().startsWith(QLatin1Char('T')))
                shown.push_back(entry->text().mid(1).toInt());
    }
    EXPECT_GE(shown.size(), 17u);
    QString manual;
    // The manual's source is every Markdown file in docs/manual, joined in name order.
    const QDir text(QStringLiteral(TARNOVISTA_SOURCE_DIR "/docs/manual"));
    for (const QString& name : text.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile part(text.filePath(name));
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        manual += QString::fromUtf8(part.readAll());
    }
    // Loading the English language file makes LangText turn each collected number into the words
    // the menus show, which are then searched for in the manual's source.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    for (int n : shown) EXPECT_TRUE(manual.contains(LanguageManager::LangText()[n])) << n;

    // The built PDF is copied in as manual 00, so language 0 opens it through the recorder.
    QFile::copy(built, folder.file(QStringLiteral("Tarnovista_00.pdf")));
    LanguageManager::CurLanguage() = 0;
    window->mnuHelpOpenManual->trigger();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Tarnovista_00.pdf")});
}

} // namespace
