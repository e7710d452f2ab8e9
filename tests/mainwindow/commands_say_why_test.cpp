// Commands that cannot act now, as a user meets them: each says why, or shows itself unavailable
// with a tip that says why.
#include "TestSupport.h"
#include "core/LinkState.h"
#include "core/LoggerDirectory.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include "../data/GridStreams.h"
#include "../datawindow/FirstSlotShown.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace GridStreams;

namespace {

class CommandsSayWhyTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowTest::ResetModules();
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        main->resize(1200, 900);
        main->show();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r);
            return uint8_t{0};
        });
        // Any dialog a command opens is recorded and cancelled.
        CommonDialog::SetHandler([this](const CommonDialog::Request& r) {
            dialogs.push_back(r);
            return CommonDialog::Result();
        });
        Fill(0, {RS(), V(10), V(20), RS(), V(30), V(40)});
        ShowFirstSlot(*main, grid);
        ASSERT_FALSE(HasFatalFailure());
        // Bluetooth: the receiver opens without a port, and the instrument's panel has no link.
        LinkState::Get().Transport = LinkType::Bluetooth;
        receiver = Forms::get<frmTextTerminal>(Workspace::get());
    }
    void TearDown() override {
        main.reset();
        General::SetMessagePresenter({});
        CommonDialog::SetHandler({});
    }
    // A click on a tool image of the receiver, as the user gives it.
    void clickReceiverTool(int tool) {
        QTest::mousePress(receiver->imgTools[tool], Qt::LeftButton);
        QTest::mouseRelease(receiver->imgTools[tool], Qt::LeftButton);
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    frmGrid* grid = nullptr;
    frmTextTerminal* receiver = nullptr;
    std::vector<General::MessageRequest> told;
    std::vector<CommonDialog::Request> dialogs;
};

TEST_F(CommandsSayWhyTest, ACommandThatCannotActNowSaysWhy) {
    const QString text60 =
        QStringLiteral("\r\nPrinted data\r\n  RUN0042\r\n") + QString(33, QLatin1Char('1'));
    ASSERT_EQ(text60.size(), 60);
    struct Case {
        const char* name;
        std::function<void()> state; // the state the user reached
        std::function<void()> command;
        int title;  // the command's name, the message's title
        int reason; // the text that says why
    };
    const Case cases[] = {
        {"save an empty receiver", [this] { receiver->SetScreenText(QString()); },
         [this] { clickReceiverTool(1); }, Txt::ReceiverSaveText, Txt::ReceiverTextTooShort},
        {"print an empty receiver", [this] { receiver->SetScreenText(QString()); },
         [this] { clickReceiverTool(3); }, Txt::ReceiverPrintText, Txt::ReceiverTextTooShort},
        {"export a short text as a table", [this, text60] { receiver->SetScreenText(text60); },
         [this] { clickReceiverTool(2); }, Txt::ReceiverExportTable, Txt::ReceiverTextTooShort},
        {"graph of one cell from the data window's icon",
         [this] { SelectBlock(grid->MSHGridMain[0], 1, 1, 1, 1); },
         [this] { QTest::mouseClick(grid->imgTools[0], Qt::LeftButton); }, Txt::GridGraphSelection,
         Txt::GraphNeedsSelectedCells},
        {"send to a report while the editor is open",
         [] { Forms::get<frmReport>(Workspace::get(), Report::get()); },
         [this] { QTest::mouseClick(grid->imgTools[1], Qt::LeftButton); }, Txt::GridSendReport,
         Txt::ReportEditorOpenAlready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.state();
        told.clear();
        dialogs.clear();
        c.command();
        ASSERT_EQ(told.size(), 1u) << "the user is told";
        EXPECT_EQ(told[0].title, LanguageManager::LangText()[c.title]);
        EXPECT_TRUE(told[0].text.startsWith(LanguageManager::LangText()[c.reason]))
            << qPrintable(told[0].text);
        EXPECT_EQ(told[0].kind, General::MessageKind::Refused);
        EXPECT_TRUE(dialogs.empty()) << "and nothing else happens";
    }
    EXPECT_EQ(Forms::find<frmReport>()->RptCurPage, 1);

    // The file list's Open with no file to open is shown unavailable, its tip saying why. (The
    // buttons whose commands the program never carries out: commands_say_why_sim.cpp, over the
    // paths that link and unlink the instrument.)
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    ASSERT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    EXPECT_FALSE(tools->xcmdOpen->isEnabled());
    EXPECT_EQ(tools->xcmdOpen->toolTip(), LanguageManager::LangText()[Txt::NoInstrumentConnected]);
    EXPECT_EQ(tools->xcmdOpen->toolTip(), tools->lstFiles->topLevelItem(0)->text(0)) << "as the list says";
}

} // namespace
