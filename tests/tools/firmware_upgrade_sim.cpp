// The firmware upgrade against the simulated instrument, over the USB stand-in and the
// pseudo-terminal, with the main window and the tools panel: what lands in the instrument's memory,
// the mark, the finish, the link given up and taken over again, and the faults on the way.
#include "../link/ConnectTestSupport.h"
#include "UpgradeTestSupport.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "link/FirmwareUpgrade.h"
#include "link/LinkBusy.h"
#include "platform/FlexGrid.h"
#include "platform/Platform.h"
#include "reports/Report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

using namespace UpgradeTest;
using CommandTest::Path;
using FirmwareMaker::Block;
using FirmwareMaker::Fields;
using FirmwareMaker::Header;
using FirmwareMaker::Pattern;

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) WaitPumping(20);
    return done();
}

// TV-105 (model code 0x0105, the same model name in its boot loader) at versions 2.04 and 1.00, upgrades
// allowed, its upgrade mark at bank 1 + 96.
const QString Instrument =
    QStringLiteral("model = 0x0105\nversion = 0x0204\nversion_aux = 0x0100\n"
                   "enables = 0x0800\nupgrade_mark = 0x10060\nscript.model = TV-105\n");
constexpr uint32_t Mark = 0x10060;

// A file of sim/fixtures: the demo's instrument and its firmware file.
QByteArray read(const char* name) {
    QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

class UpgradeSimTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        NumberTexts();
        MDIMain::Services services = MDIMain::DefaultServices();
        services.loadLanguage = NumberTexts;
        services.loadUnits = [] {};
        main = std::make_unique<MDIMain>(services);
        main->Load();
        user = std::make_unique<User>();
        QObject::connect(&Notices::get(), &Notices::upgradeProgress, &watcher, [this](int level) {
            progress.push_back(level);
            marks.push_back(commands->memory(Mark, 1)[0]);
            timerOn.push_back(main->trmAutoConnectUSB->isActive());
            statuses.push_back(Forms::get<frmTools>(Workspace::get(), Report::get())->lblUpgStatus->text());
        });
    }
    void TearDown() override {
        main->trmAutoConnectUSB->stop();
        user.reset();
        main.reset();
        path.detach();
        commands.reset();
        instrument.reset();
        ConnectTest::ResetProgramState();
    }

    // The simulated instrument of the fixture text, linked through the connect sequence.
    void connect(const QString& text,
                 ConnectSequence::Outcome expected = ConnectSequence::Outcome::Connected) {
        ASSERT_NO_FATAL_FAILURE(ConnectTest::StartSimulator(text, GetParam(), path, instrument, commands));
        main->UpdateStatusBar();
        unlinkedPanel = main->lblPanel[0]->text();
        ConnectTest::RecordingDisplay display;
        ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), expected);
        ConfigManager::CfgInt()[CfgI::ConnectOptions] |= 1; // the USB auto-connect on
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
        ToolsShared::ToolGroupTab()[0] = 2;
        tools->LoadTabContainer(0, 2);
    }

    // The demo's instrument linked, with the program's own texts: what the user reads.
    void connectDemo() {
        ASSERT_NO_FATAL_FAILURE(connect(QString::fromUtf8(read("demo.fixture"))));
        folder.copyData(QStringLiteral("Lang_00.lng"));
        LanguageManager::CurLanguage() = 0;
        LanguageManager::LoadLanguageFile();
    }

    void choose(const QByteArray& bytes) {
        folder.write(QStringLiteral("new.fw"), bytes);
        user->file = folder.file(QStringLiteral("new.fw"));
        Click(tools->xcmdUpgLocal);
    }

    // Starts the upgrade and answers the question with the start button.
    void upgrade() {
        instrument->clearRequests();
        user->answers = {2};
        Click(tools->xcmdBeginUpg);
    }

    std::vector<uint8_t> memory(uint32_t addr, int count) const { return commands->memory(addr, count); }

    bool succeeded() const {
        return std::any_of(user->messages.begin(), user->messages.end(),
                           [](const auto& m) { return m.title == QStringLiteral("T472"); });
    }
    // Every step went through and the instrument restarts: the status says so until it is linked
    // again, and nothing told yet that the upgrade finished.
    bool written() const {
        return !failed() && !succeeded() && tools->lblUpgStatus->text() == QStringLiteral("T245");
    }
    // The restarted instrument linked again, as the auto-connect links it (without its pause).
    void linkAgain(ConnectSequence::Outcome expected) {
        main->trmAutoConnectUSB->stop();
        ConnectTest::RecordingDisplay display;
        ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), expected);
    }
    bool failed() const {
        return std::any_of(user->messages.begin(), user->messages.end(), [](const auto& m) {
            return m.kind == General::MessageKind::Error && m.title == QStringLiteral("T473") &&
                   m.text == QStringLiteral("T482\r\nT483");
        });
    }

    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    LinkTest::LinkStateScope scope;
    std::unique_ptr<MDIMain> main;
    std::unique_ptr<User> user;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    frmTools* tools = nullptr;
    QString unlinkedPanel;
    QObject watcher;
    std::vector<int> progress;
    std::vector<uint8_t> marks;
    std::vector<bool> timerOn;
    std::vector<QString> statuses;
};

TEST_P(UpgradeSimTest, OneImageOldFileLeavesExactlyItsBytes) {
    ASSERT_NO_FATAL_FAILURE(connect(Instrument));
    // Bank 1, first address 0x150 (between two 64-byte boundaries), last 0x1CF: 128 bytes. The file
    // holds data from 0x148 on.
    const auto data = Pattern(0x1CF - 0x148 + 1);
    choose(Header(Fields("TV-105", 3, 0, 1, 0x150, 0x1CF)) + Block(0x148, data, 1));
    ASSERT_EQ(ToolsShared::UpgVerdict(), 11);
    ASSERT_TRUE(tools->xcmdBeginUpg->isEnabled());
    commands->setMemory(0x10100, std::vector<uint8_t>(0x200, 0x00));
    // The last status the upgrade shows, and whether the finish had gone out by then.
    std::pair<QString, int32_t> lastStatus;
    QObject::connect(&Notices::get(), &Notices::upgradeStatusShown, &watcher, [&](const QString& text) {
        lastStatus = {text, commands->finishUpgradeValue()};
    });
    upgrade();

    ASSERT_TRUE(written());
    EXPECT_EQ(lastStatus, std::make_pair(QStringLiteral("T245"), 1000)) << "restarting after the finish";
    // Over USB the auto-connect links the restarted instrument by itself; over RS-232 the user is
    // told to connect it. Nothing says yet what the instrument runs.
    const bool usb = GetParam() == Path::Usb;
    ASSERT_EQ(user->messages.size(), usb ? 1u : 2u);
    EXPECT_EQ(user->messages[0].kind, General::MessageKind::Warning | General::MessageKind::ExtraButton);
    EXPECT_EQ(user->messages[0].title, QStringLiteral("T474"));
    EXPECT_EQ(user->messages[0].text, QStringLiteral("T489\r\nT653")) << "the file fills its whole range";
    EXPECT_EQ(user->messages[0].extraCaption, QStringLiteral("T246"));
    EXPECT_EQ(user->messages[0].closeCaption, QStringLiteral("T52"));
    if (!usb) {
        EXPECT_EQ(user->messages[1].kind, General::MessageKind::Notice);
        EXPECT_EQ(user->messages[1].title, QStringLiteral("T473"));
        EXPECT_EQ(user->messages[1].text, QStringLiteral("T851"));
    }

    // Untouched below the boundary, the image's bytes from the boundary to the last address, the
    // block's padding, untouched after it.
    EXPECT_EQ(memory(0x10100, 0x40), std::vector<uint8_t>(0x40, 0x00));
    EXPECT_EQ(memory(0x10140, 8), std::vector<uint8_t>(8, 0xFF)) << "the image holds nothing there";
    EXPECT_EQ(memory(0x10148, static_cast<int>(data.size())), data);
    EXPECT_EQ(memory(0x101D0, 0x30), std::vector<uint8_t>(0x30, 0xFF));
    EXPECT_EQ(memory(0x10200, 0x40), std::vector<uint8_t>(0x40, 0x00));
    EXPECT_EQ(commands->header(), (std::array<uint8_t, 128>{})) << "no header block";

    ASSERT_FALSE(marks.empty());
    EXPECT_TRUE(std::all_of(marks.begin(), marks.end(), [](uint8_t m) { return m == 128; }));
    EXPECT_EQ(memory(Mark, 1)[0], 0);
    EXPECT_FALSE(std::any_of(timerOn.begin(), timerOn.end(), [](bool on) { return on; }));
    EXPECT_FALSE(commands->writeEnabled());
    EXPECT_EQ(commands->finishUpgradeMode(), 0);
    EXPECT_EQ(ToolsShared::UpgVerdict(), 11) << "a normal upgrade keeps the verdict";
    EXPECT_EQ(progress.back(), 100);

    // The link is given up; the panel keeps the instrument's values; the status bar has no link.
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_EQ(main->lblPanel[0]->text(), unlinkedPanel);
    EXPECT_FALSE(main->lblPanel[1]->text().contains("TV-105"));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 1, 1), QStringLiteral("TV-105")) << "the instrument's model text";
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
    EXPECT_TRUE(main->trmAutoConnectUSB->isActive());

    // Linked again, the instrument reports the versions it runs: not those of the file (3.00 and
    // 1.00), as this instrument keeps its own. The user reads both, and no "finished".
    user->messages.clear();
    ASSERT_NO_FATAL_FAILURE(linkAgain(ConnectSequence::Outcome::Connected));
    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].kind, General::MessageKind::Warning);
    EXPECT_EQ(user->messages[0].title, QStringLiteral("T473"));
    EXPECT_EQ(user->messages[0].text, QStringLiteral("T853"));
}

TEST_P(UpgradeSimTest, TwoImageNewFileWithHeaderBlock) {
    ASSERT_NO_FATAL_FAILURE(connect(Instrument));
    // The header block and the first image (0x80..0xBF, past the mark) from bank 1, the second image from
    // bank 2 with a last minus first address of 256, a multiple of 64: its last byte goes out too.
    const auto bank1 = Pattern(0xC0, 3);
    const auto bank2 = Pattern(257, 4);
    choose(Header(Fields("TV-105", 2, 5, 1, 0x80, 0xBF, 1, 2, 0, 256)) + Block(0, bank1, 1) +
           Block(0, bank2, 2));
    ASSERT_EQ(ToolsShared::UpgVerdict(), 11);
    ASSERT_TRUE(ToolsShared::UpgNewFormat());
    upgrade();

    ASSERT_TRUE(written());
    std::array<uint8_t, 128> header{};
    std::copy_n(bank1.begin(), 128, header.begin());
    EXPECT_EQ(commands->header(), header);
    EXPECT_EQ(memory(0x10080, 0x40), std::vector<uint8_t>(bank1.begin() + 0x80, bank1.end()));
    EXPECT_EQ(memory(0x20000, 257), bank2);
    EXPECT_EQ(memory(0x20101, 63), std::vector<uint8_t>(63, 0xFF));
    EXPECT_EQ(memory(Mark, 1)[0], 0);
    EXPECT_FALSE(commands->writeEnabled());
    EXPECT_EQ(commands->finishUpgradeValue(), 1000);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), QStringLiteral("T244 (2)")), statuses.end());
    // The header block before the first image.
    const auto words = CommandTest::CommandWords(*instrument);
    const auto headerAt = std::find(words.begin(), words.end(), SimCommands::CmdWriteHeader);
    const auto blockAt = std::find(words.begin(), words.end(), SimCommands::CmdBlockWrite);
    EXPECT_LT(headerAt, blockAt);
    EXPECT_FALSE(LinkState::Get().Connected);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, UpgradeSimTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

class UpgradeUsbTest : public UpgradeSimTest {};

TEST_P(UpgradeUsbTest, BootLoaderUpgradeOfAWholeBankAsAUserDoesIt) {
    ASSERT_NO_FATAL_FAILURE(
        connect(Instrument + QStringLiteral("bootloader = 0x80\n"), ConnectSequence::Outcome::BootLoader));
    ASSERT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 2));
    const auto image = Pattern(65536, 9);
    choose(Header(Fields("TV-105", 1, 0, 1, 0, 65535)) + Block(0, image, 1));
    ASSERT_EQ(ToolsShared::UpgVerdict(), 100);
    EXPECT_EQ(tools->lblUpgHelp->text(), QStringLiteral("T238\nT653"));
    upgrade();

    ASSERT_TRUE(written());
    EXPECT_EQ(commands->finishUpgradeMode(), 128);
    EXPECT_EQ(ToolsShared::UpgVerdict(), 0);
    EXPECT_EQ(memory(0x10000, 96), std::vector<uint8_t>(image.begin(), image.begin() + 96));
    EXPECT_EQ(memory(Mark, 1)[0], 0) << "the mark is the image's byte no more: cleared after the write";
    EXPECT_EQ(memory(0x10061, 65536 - 97), std::vector<uint8_t>(image.begin() + 97, image.end()));
    // What the user watched: the statuses in order, the bar up to 100, the status emptied.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(statuses.front(), QStringLiteral("T244"));
    // The panel takes the instrument over once more as the link is given up: the bar starts again.
    EXPECT_EQ(tools->apbarUpg->value(), 0);

    // The restarted instrument (out of its boot loader: the mark is clear) is taken over again.
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_EQ(instrument->bootLoader(), 0);
    ASSERT_TRUE(WaitFor([] { return LinkState::Get().Connected && !LinkBusy::Busy(); }, 15000));
    WaitPumping(50);
    EXPECT_EQ(LinkState::Get().BootLoaderFlags, 0);
    EXPECT_TRUE(main->lblPanel[1]->text().contains("TV-105")) << qPrintable(main->lblPanel[1]->text());
    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages.back().title, QStringLiteral("T473"))
        << "it runs other versions than the file's";
}

// The commands that write into the instrument or end an upgrade.
bool AnyWrite(const SimInstrument& instrument) {
    const auto words = CommandTest::CommandWords(instrument);
    return std::any_of(words.begin(), words.end(), [](int w) {
        return w == SimCommands::CmdEnableWrite || w == SimCommands::CmdWriteMemory ||
               w == SimCommands::CmdBlockWrite || w == SimCommands::CmdWriteHeader ||
               w == SimCommands::CmdFinishUpgrade;
    });
}

// Damaged firmware files as a user meets them: the demo's file cut short, changed or made for
// another model. Each is refused with what is wrong before anything is written, whatever the
// start button's state; a file cut at a line end is offered, with the share of its range that it
// fills told on the page and in the question, before anything is written.
TEST_P(UpgradeUsbTest, DamagedFirmwareFilesAreRefusedWithTheirReasonBeforeAnyWrite) {
    ASSERT_NO_FATAL_FAILURE(connectDemo());
    const auto& t = LanguageManager::LangText();
    // The demo's file: line 1 its header (bank 1, addresses 256 to 4351), line 2 the data mark and
    // the base address, lines 3 to 258 its 256 data lines of 16 bytes, line 259 the block's end.
    const QList<QByteArray> lines = read("demo-firmware.fw").split('\n');
    ASSERT_EQ(lines.size(), 260) << "259 lines and the end after the last line feed";
    const auto first = [&lines](int n) { return lines.mid(0, n).join('\n') + '\n'; };
    QByteArray badCheck = read("demo-firmware.fw");
    const qsizetype line10 = badCheck.indexOf(lines[9]);
    badCheck[line10 + lines[9].indexOf('%') + 1] = lines[9][lines[9].indexOf('%') + 1] == 'A' ? 'B' : 'A';
    QByteArray noMark = lines[0] + '\n' + lines.mid(2, 256).join('\n') + '\n';
    QByteArray otherModel = read("demo-firmware.fw");
    otherModel.replace("TV-105|", "TV-200|");

    struct Row {
        const char* name;
        QByteArray file;
        QString told; // the message's text; empty: no message, the advice tells
        QString advice;
    };
    const QString refused = t[Txt::UpgradeBadFile] + QStringLiteral("\r\n");
    const Row rows[] = {
        {"the header only, with the data mark", first(2),
         refused + LanguageManager::TextWith(Txt::FirmwareNoData, {"1", "256", "4351"}),
         t[Txt::ToolsUpgradeBadFile]},
        {"cut inside a line", first(50) + lines[50].left(10),
         refused + LanguageManager::TextWith(Txt::FirmwareEndsInLine, {"51"}), t[Txt::ToolsUpgradeBadFile]},
        {"a failed line check", badCheck,
         refused + LanguageManager::TextWith(Txt::FirmwareLineCheckFailed, {"10"}),
         t[Txt::ToolsUpgradeBadFile]},
        {"the data mark missing", noMark, refused + LanguageManager::TextWith(Txt::FirmwareNoDataMark, {"#"}),
         t[Txt::ToolsUpgradeBadFile]},
        {"another model", otherModel, QString(),
         t[Txt::ToolsUpgradeBadFile] + '\n' +
             LanguageManager::TextWith(Txt::FirmwareOtherModel, {"TV-200", "TV-105"})},
    };
    const std::vector<uint8_t> before = memory(0x10100, 4096);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        user->messages.clear();
        choose(row.file);
        if (row.told.isEmpty()) {
            EXPECT_TRUE(user->messages.empty());
        } else {
            ASSERT_EQ(user->messages.size(), 1u);
            EXPECT_EQ(user->messages[0].title, t[Txt::UpgradeFailedTitle]);
            EXPECT_EQ(user->messages[0].text, row.told);
        }
        EXPECT_EQ(tools->lblUpgHelp->text(), row.advice);
        EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
        // Whatever the button shows, the upgrade does not start: no question, no write.
        instrument->clearRequests();
        user->messages.clear();
        user->answers = {2};
        tools->xcmdBeginUpg_Click();
        EXPECT_TRUE(user->messages.empty());
        EXPECT_FALSE(AnyWrite(*instrument));
    }

    // Cut at a line end after 48 of the 256 data lines: nothing tells it from a whole file but the
    // share of the range it fills, told before the question is answered.
    user->messages.clear();
    choose(first(50));
    const QString fill = LanguageManager::TextWith(Txt::FirmwareFillsPart, {"768", "4096", "18"});
    EXPECT_TRUE(user->messages.empty());
    EXPECT_EQ(tools->lblUpgHelp->text(), t[Txt::ToolsUpgradeNewer] + '\n' + fill);
    instrument->clearRequests();
    user->answers = {1};
    Click(tools->xcmdBeginUpg);
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text,
              t[Txt::UpgradeQuestion] + "\r\n" + fill + "\r\n" + t[Txt::FirmwarePartWarning]);
    EXPECT_FALSE(AnyWrite(*instrument));
    EXPECT_EQ(memory(0x10100, 4096), before);
}

// The demo as a user tries it: its firmware file written into its instrument. The instrument comes
// back with the versions of the firmware it was given (2.05 and 1.01, where it had 2.03 and 1.00)
// and the same description of itself: the same model and unit names, nothing of the image.
TEST_P(UpgradeUsbTest, TheDemosUpgradeBringsItsVersionsAndKeepsTheDescription) {
    ASSERT_NO_FATAL_FAILURE(connect(QString::fromUtf8(read("demo.fixture"))));
    const auto description = [] {
        QStringList texts{
            DevTables::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value)};
        for (const UnitManager::UnitDef& u : UnitManager::Units())
            if (u.InUse) texts << u.Name + QLatin1Char('/') + u.Symbol;
        for (const UnitManager::UnitDef& u : UnitManager::ParamUnits())
            if (u.InUse) texts << u.Name + QLatin1Char('/') + u.Symbol;
        return texts.join(QLatin1Char('|')).toStdString();
    };
    const std::string before = description();
    ASSERT_NE(before.find("Millimetre/mm"), std::string::npos) << before;

    EXPECT_EQ(Cell(*tools->MSHGridUpg, 3, 1), QStringLiteral("1.02.003"));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 4, 1), QStringLiteral("1.01.000"));

    choose(read("demo-firmware.fw"));
    ASSERT_EQ(ToolsShared::UpgVerdict(), 12) << "both versions of the file are newer";
    upgrade();
    ASSERT_TRUE(written());
    // The restarted instrument is taken over again, as the auto-connect finds it, and the user reads
    // that it runs the new firmware.
    ASSERT_TRUE(WaitFor([] { return LinkState::Get().Connected && !LinkBusy::Busy(); }, 15000));
    WaitPumping(50);
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages.back().kind, General::MessageKind::Success);
    EXPECT_EQ(user->messages.back().title, QStringLiteral("T472"));
    EXPECT_EQ(user->messages.back().text, QStringLiteral("T852"));
    EXPECT_EQ(instrument->bootLoader(), 0) << "the firmware written checks whole and runs";
    EXPECT_EQ(LinkState::Get().VersionBuild, 0x0205);
    EXPECT_EQ(LinkState::Get().VersionAux, 0x0101);
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 3, 1), QStringLiteral("1.02.005"));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 4, 1), QStringLiteral("1.01.001"));
    EXPECT_EQ(description(), before);
    // The same file again holds no newer version.
    choose(read("demo-firmware.fw"));
    EXPECT_EQ(ToolsShared::UpgVerdict(), 10);
}

// The demo's file cut after 50 lines, as a download may leave it, offered with the share it fills
// and written: the firmware does not check whole, and the instrument stays in its boot loader, which
// the user is told once it is linked again, with what to do. Its boot loader takes the demo's whole
// file, the same file the running instrument takes, and the instrument runs again with the file's
// versions, which the user is told. Meanwhile the open file keeps the layout it had.
TEST_P(UpgradeUsbTest, TheDemoLeftInItsBootLoaderTakesTheWholeFileAndRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(connectDemo());
    const auto& t = LanguageManager::LangText();
    const auto finished = [this, &t] {
        return std::any_of(user->messages.begin(), user->messages.end(),
                           [&t](const auto& m) { return m.title == t[Txt::UpgradeDoneTitle]; });
    };
    const QByteArray whole = read("demo-firmware.fw");
    const QList<QByteArray> lines = whole.split('\n');
    // The logger's first file open in the data window: its grid as the instrument lays it out.
    frmGrid* grid = ConnectTest::OpenListedFile(*tools, 0);
    ASSERT_TRUE(grid);
    const FlexGrid& cells = *grid->MSHGridMain[Workspace::get().CurGridSlot];
    const auto layout = [&cells] {
        QStringList labels{QString::number(cells.Rows()), QString::number(cells.Cols())};
        for (int c = 0; c < cells.Cols(); ++c) labels << cells.TextMatrix(0, c);
        for (int r = 1; r < cells.Rows(); ++r) labels << cells.TextMatrix(r, 0);
        return labels.join(QLatin1Char('|')).toStdString();
    };
    const std::string shown = layout();

    choose(lines.mid(0, 50).join('\n') + '\n');
    ASSERT_EQ(ToolsShared::UpgVerdict(), 12);
    EXPECT_EQ(tools->lblUpgHelp->text(),
              t[Txt::ToolsUpgradeNewer] + '\n' +
                  LanguageManager::TextWith(Txt::FirmwareFillsPart, {"768", "4096", "18"}));
    user->messages.clear();
    upgrade();
    EXPECT_EQ(tools->lblUpgStatus->text(), t[Txt::ToolsRestartingInstrument]);
    EXPECT_FALSE(finished()) << "nothing is known of the firmware before the instrument is back";
    ASSERT_EQ(user->messages.size(), 1u) << "the question only";
    ASSERT_NO_FATAL_FAILURE(linkAgain(ConnectSequence::Outcome::BootLoader));
    EXPECT_EQ(instrument->bootLoader(), 0x80) << "a firmware written in part is not started";
    EXPECT_EQ(LinkState::Get().BootLoaderFlags, 0x80);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 2));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 1, 1), QStringLiteral("TV-105")) << "the boot loader's model name";
    EXPECT_FALSE(finished());
    ASSERT_EQ(user->messages.size(), 2u);
    EXPECT_EQ(user->messages[1].kind, General::MessageKind::Error);
    EXPECT_EQ(user->messages[1].title, t[Txt::UpgradeFailedTitle]);
    EXPECT_EQ(user->messages[1].text, t[Txt::UpgradeBootLoaderWaits]);
    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    EXPECT_EQ(layout(), shown) << "the open file keeps its layout";
    grid->RefreshGridTab(false); // as any redraw does: the tab shown again, a setting changed
    EXPECT_EQ(layout(), shown) << "the open file keeps its layout";

    user->messages.clear();
    choose(whole);
    EXPECT_TRUE(user->messages.empty());
    ASSERT_EQ(ToolsShared::UpgVerdict(), 100) << qPrintable(tools->lblUpgHelp->text());
    EXPECT_EQ(tools->lblUpgHelp->text(), t[Txt::ToolsUpgradeBootLoaderFile] + '\n' +
                                             LanguageManager::TextWith(Txt::FirmwareFillsAll, {"4096"}));
    ASSERT_TRUE(tools->xcmdBeginUpg->isEnabled());
    upgrade();
    EXPECT_FALSE(finished());
    EXPECT_EQ(commands->finishUpgradeMode(), 128);
    ASSERT_NO_FATAL_FAILURE(linkAgain(ConnectSequence::Outcome::Connected));
    EXPECT_EQ(instrument->bootLoader(), 0) << "the whole firmware checks and runs";
    EXPECT_EQ(LinkState::Get().BootLoaderFlags, 0);
    EXPECT_EQ(LinkState::Get().VersionBuild, 0x0205);
    EXPECT_EQ(LinkState::Get().VersionAux, 0x0101);
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 3, 1), QStringLiteral("1.02.005"));
    EXPECT_TRUE(main->lblPanel[1]->text().contains("TV-105")) << qPrintable(main->lblPanel[1]->text());
    ASSERT_EQ(user->messages.size(), 2u) << "the question, and what came back";
    EXPECT_EQ(user->messages[1].kind, General::MessageKind::Success);
    EXPECT_EQ(user->messages[1].title, t[Txt::UpgradeDoneTitle]);
    EXPECT_EQ(user->messages[1].text,
              LanguageManager::TextWith(Txt::UpgradeRunsNewFirmware, {"1.02.005", "1.01.001"}));
    EXPECT_EQ(layout(), shown);
}

TEST_P(UpgradeUsbTest, ADeclinedQuestionOrADamagedFileSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(connect(Instrument));
    choose(Header(Fields("TV-105", 3, 0, 1, 0, 63)) + Block(0, Pattern(64), 1));
    instrument->clearRequests();
    user->answers = {1};
    Click(tools->xcmdBeginUpg);
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_EQ(user->messages.size(), 1u) << "the question only";
    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    EXPECT_TRUE(main->trmAutoConnectUSB->isActive());
    EXPECT_TRUE(LinkState::Get().Connected);

    choose(Header(Fields("TV-105", 3, 0, 1, 0, 63)) + "\r\n0102%00\r\n#");
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
    user->messages.clear();
    user->answers = {2};
    Click(tools->xcmdBeginUpg);
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_TRUE(user->messages.empty());
}

struct Fault {
    const char* name;
    std::function<void(SimCommands&)> set;
    bool stillAnswers; // the instrument still answers afterwards: writing is disabled there too
};

TEST_P(UpgradeUsbTest, FaultsMidUpgradeEndInTheFailureMessage) {
    using UF = SimCommands::UpgradeFault;
    const Fault faults[] = {
        {"silence after the first block",
         [](SimCommands& c) { c.setUpgradeFault(UF::SilentAfterFirstBlock); }, false},
        {"status 1", [](SimCommands& c) { c.setBlockStatus(1); }, true},
        {"status 2", [](SimCommands& c) { c.setBlockStatus(2); }, true},
        {"a wrong check word", [](SimCommands& c) { c.setCheckWordError(1); }, true},
        {"an unknown status", [](SimCommands& c) { c.setBlockStatus(7); }, true},
        {"silence at the finish", [](SimCommands& c) { c.setUpgradeFault(UF::SilentAtFinish); }, false},
    };
    for (const Fault& fault : faults) {
        ASSERT_NO_FATAL_FAILURE(connect(Instrument));
        choose(Header(Fields("TV-105", 3, 0, 1, 0, 63, 0, 2, 0, 63)) + Block(0, Pattern(64), 1) +
               Block(0, Pattern(64, 2), 2));
        fault.set(*commands);
        user->messages.clear();
        upgrade();
        EXPECT_TRUE(failed()) << fault.name;
        EXPECT_FALSE(succeeded()) << fault.name;
        EXPECT_TRUE(main->trmAutoConnectUSB->isActive()) << fault.name;
        EXPECT_FALSE(DevCommands::Get().WriteEnabled) << fault.name;
        EXPECT_FALSE(FirmwareUpgrade::Running()) << fault.name;
        EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty()) << fault.name;
        if (fault.stillAnswers) {
            EXPECT_FALSE(commands->writeEnabled()) << fault.name;
            EXPECT_EQ(memory(Mark, 1)[0], 128)
                << fault.name << ": the instrument restarts in its boot loader";
            EXPECT_EQ(commands->finishUpgradeValue(), -1) << fault.name;
            commands->restart();
            EXPECT_EQ(instrument->bootLoader(), 0x80) << fault.name;
        }
        // The next instrument, as if another were plugged in.
        main->trmAutoConnectUSB->stop();
        path.detach();
        LinkState::Get().Connected = false;
        ConfigManager::CfgInt()[CfgI::ConnectOptions] &= ~1;
    }
}

TEST_P(UpgradeUsbTest, AnUpgradeCutByUnpluggingEndsTheLinkAndTheNextConnectsSayWhyOrTakeTheBootLoader) {
    connect(Instrument);
    choose(Header(Fields("TV-105", 3, 0, 1, 0, 63, 0, 2, 0, 63)) + Block(0, Pattern(64), 1) +
           Block(0, Pattern(64, 2), 2));
    // The cable comes out as the first block begins.
    QObject::connect(&Notices::get(), &Notices::upgradeProgress, &watcher,
                     [this](int) { instrument->switches.unplugged = true; });
    upgrade();
    QObject::disconnect(&Notices::get(), &Notices::upgradeProgress, &watcher, nullptr);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(LinkState::Get().Connected) << "the link ended with the cable";
    EXPECT_EQ(main->lblPanel[1]->text(), QStringLiteral("T38"));
    ASSERT_EQ(memory(Mark, 1)[0], 128) << "the instrument restarts in its boot loader";
    ConfigManager::CfgInt()[CfgI::ConnectOptions] &= ~1; // the connects below are the user's

    // Plugged in again while it still restarts: it does not answer, and the user learns why.
    instrument->switches.unplugged = false;
    instrument->switches.silent = true;
    user->messages.clear();
    ConnectTest::RecordingDisplay silent;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), silent), ConnectSequence::Outcome::Failed);
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages.back().kind, General::MessageKind::Error);
    EXPECT_EQ(user->messages.back().title, QStringLiteral("T467"));
    EXPECT_EQ(user->messages.back().text,
              QStringLiteral("T885\r\nT830")); // the identity request got no answer

    // Restarted in its boot loader, the next connect takes it to the upgrade page for another try.
    instrument->switches.silent = false;
    commands->restart();
    ConnectTest::RecordingDisplay again;
    EXPECT_EQ(ConnectSequence::DoConnect(Workspace::get(), again), ConnectSequence::Outcome::BootLoader);
    EXPECT_TRUE(LinkState::Get().Connected);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Usb, UpgradeUsbTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
