#pragma once
// The connect tests: a whole simulated instrument (identity, self-description, logger) over the USB
// stand-in or the pseudo-terminal, a recording dialog, and the program state put back afterwards.
#include "CommandTestSupport.h"
#include "NoticeLog.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/ConnectSequence.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/Forms.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <type_traits>

namespace ConnectTest {

using CommandTest::Path;

// A logger with two files.
inline const char* TwoFiles = "model = 0x0105\n"
                              "file = RUN-1\n"
                              "line = 100 200 300\n"
                              "file = RUN-2\n"
                              "line = 5 6\n";

// Records what the sequence shows; presses Close when the bar reaches closeAt.
class RecordingDisplay : public ConnectSequence::Display {
public:
    std::vector<int> statuses;
    std::vector<int> reasons;
    std::vector<int> bars;
    bool closeEnabled = true;
    int closeAt = -1;
    std::function<void(int bar)> onBar;

    void ShowStatus(int text) override { statuses.push_back(text); }
    void ShowBar(int value) override {
        bars.push_back(value);
        if (closeAt >= 0 && value >= closeAt) pressed_ = true;
        if (onBar) onBar(value);
    }
    void EnableClose(bool enabled) override { closeEnabled = enabled; }
    bool CloseClicked() const override { return pressed_; }
    void ShowReason(int text) override { reasons.push_back(text); }

private:
    bool pressed_ = false;
};

// What the windows share back at its start: the file slots, the tabs, the tools panel and its
// window states, the first unit chosen. The link is not part of it: a test makes a fresh one
// (LinkScope, LinkTest::LinkStateScope).
inline void ResetProgramState() {
    UnitManager::CurUnit() = 0;
    GridShared::ResetDataModel(Workspace::get());
    Workspace::get().resetTabs();
    ToolsShared::Reset();
    if (frmTools* tools = Forms::find<frmTools>()) tools->unload();
    WindowStates::Reset();
}

// The connect sequence run to its end with the instrument on the link: the tools panel that lists
// its files, or null, with a failure, when the sequence did not connect or no panel opened.
inline frmTools* ConnectInstrument() {
    RecordingDisplay display;
    const ConnectSequence::Outcome outcome = ConnectSequence::DoConnect(Workspace::get(), display);
    EXPECT_EQ(outcome, ConnectSequence::Outcome::Connected);
    return outcome == ConnectSequence::Outcome::Connected ? Forms::find<frmTools>() : nullptr;
}

// The user double-clicks the logger file listed at `item` in the tools panel.
inline void DoubleClickListedFile(frmTools& tools, int item) {
    QTreeWidgetItem* entry = tools.lstFiles->topLevelItem(item);
    ASSERT_TRUE(entry) << "the tools panel lists file " << item;
    TestSupport::DoubleClick(*tools.lstFiles, *entry);
}

// The data window showing the logger file listed at `item`, opened by a double click on it; null,
// with a failure, when the list has no such file or no data window opened.
inline frmGrid* OpenListedFile(frmTools& tools, int item = 0) {
    DoubleClickListedFile(tools, item);
    frmGrid* grid = Forms::find<frmGrid>();
    EXPECT_TRUE(grid) << "the listed file " << item << " opens in the data window";
    return ::testing::Test::HasFatalFailure() ? nullptr : grid;
}

// The instrument linked and its first logger file open: the data window that shows it, or null.
inline frmGrid* ConnectAndOpenFirstFile() {
    frmTools* tools = ConnectInstrument();
    EXPECT_TRUE(tools) << "the tools panel lists the instrument's files";
    return tools ? OpenListedFile(*tools) : nullptr;
}

// The program's own settings and texts (English) from the program folder, the link over USB.
inline void UseProgramSettingsAndTexts(const TestSupport::ProgramFolderScope& folder) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    folder.copyData(QStringLiteral("Tarnovista.cfg"));
    ConfigManager::LoadConfig();
    LinkState::Get().Transport = LinkType::Usb;
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
}

// The simulator playing the fixture text (instrument, self-description and logger), attached on the
// path without opening the link.
inline void StartSimulator(const QString& text, Path on, CommandTest::SimPath& path,
                           std::unique_ptr<SimInstrument>& instrument,
                           std::unique_ptr<SimCommands>& commands) {
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    ASSERT_TRUE(fixture.has_value()) << qPrintable(error);
    const auto description = SimScriptDescription::parse(text, &error);
    ASSERT_TRUE(description.has_value()) << qPrintable(error);
    instrument = std::make_unique<SimInstrument>(*fixture);
    commands = std::make_unique<SimCommands>(*instrument);
    InstallScript(*commands, EncodeScript(*description));
    ASSERT_TRUE(path.attach(on, *instrument, &error)) << qPrintable(error);
}

// The simulated instrument of a fixture text, with its self-description and logger, on one path:
// the parameter's, or the USB stand-in for tests with parameters of their own.
template <class Param> class ConnectSimFixture : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        ResetProgramState();
        LanguageManager::LangText()[Txt::Cancel] = QStringLiteral("No files");
    }
    void TearDown() override {
        stop();
        if (main) {
            main.reset();
            General::SetMessagePresenter({});
            General::SetMessageCloser({});
        }
        ResetProgramState();
        LanguageManager::Reset();
    }

    // Starts the simulator as the instrument of the fixture text (without opening the link).
    void start(const QString& text) {
        stop();
        Path on = Path::Usb;
        if constexpr (std::is_same_v<Param, Path>) on = this->GetParam();
        ASSERT_NO_FATAL_FAILURE(StartSimulator(text, on, path, instrument, commands));
    }

    void stop() {
        path.detach();
        commands.reset();
        instrument.reset();
    }

    // The real windows answer the notices: the main window and the windows it opens.
    void useRealWindows() { main = std::make_unique<MDIMain>(MDIMain::Services{}); }

    std::vector<int> commandWords() const { return CommandTest::CommandWords(*instrument); }
    bool sent(int command) const {
        const auto words = commandWords();
        return std::find(words.begin(), words.end(), command) != words.end();
    }
    // The user types into a box and leaves it.
    static void type(QLineEdit* box, float value) {
        box->setText(Basic::LocaleNumberText(value));
        box->setModified(true); // as typing leaves it
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // The two bytes the instrument holds for a device variable of the non-volatile memory.
    std::vector<uint8_t> held(uint8_t tag) const {
        return commands->memory(
            static_cast<uint32_t>(DevTables::Get().DevVar[DevGroup::Settings][tag].FarAddr), 2);
    }

    TestSupport::MessageBoxRecorder boxes;
    LinkTest::LinkStateScope scope;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    std::unique_ptr<MDIMain> main;
    NoticeLog notices;
};

using ConnectSimTest = ConnectSimFixture<Path>;

// The connect dialog alone, its texts numbered.
class ConnectDialogTest : public ::testing::Test {
protected:
    const LinkScope link;
    void SetUp() override {
        ResetProgramState();
        for (int n : {50, 460, 461, 462, 467, 468, 520})
            LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        // No main window here, so no other window answers the notices: the dialog's own behaviour only.
    }
    void TearDown() override {
        if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->unload();
        ResetProgramState();
        LanguageManager::Reset();
    }
    TestSupport::MessageBoxRecorder boxes;
};

} // namespace ConnectTest
