// The upgrade page driven as a user would, without an instrument: choosing a file, the comparison
// and the advice, damaged files, the web button.
#include "UpgradeTestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "reports/Report.h"
#include "tools/FirmwareFile.h"
#include "tools/ToolsTexts.h"

#include <QFile>
#include <QImage>
#include <cstdlib>

namespace {

using namespace UpgradeTest;
using FirmwareMaker::Block;
using FirmwareMaker::Fields;
using FirmwareMaker::Header;

class UpgradePageTest : public ::testing::Test {
protected:
    // Sets up a linked TV-105 for every test: the instrument's model text, model code, the two
    // versions (0x0204 and 0x0100 read as 2.04 and 1.00), upgrades allowed and a live link, with
    // the tools panel opened on its upgrade page.
    void SetUp() override {
        // The expectations in this file compare texts as "T" followed by a number, such as "T309";
        // this call sets the program's texts up that way before the main window is built.
        NumberTexts();
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // The linked instrument: TV-105 at versions 2.04 and 1.00.
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
        LinkState::Get().ModelCode = 0x0105;
        // Against this build version a file version of 3.00 is newer (verdict 11) and one of 2.04
        // is not (verdict 10), as EachVerdictShowsItsAdvice lists.
        LinkState::Get().VersionBuild = 0x0204;
        LinkState::Get().VersionAux = 0x0100;
        DevCommands::Get().UpgradeAllowed = true;
        // The start button's handler checks this flag;
        // TheStartButtonDoesNothingWithoutAVerdictOrALink clears it to show the press then does
        // nothing.
        LinkState::Get().Connected = true;
        // The open dialog starts in this folder, which the first test checks through the dialog's
        // initDir.
        ConfigManager::CfgText()[CfgT::DataFolder] = folder.path();
        // Group and tab 2 of the first group select the upgrade page; the test without an
        // instrument selects it the same way.
        ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
        ToolsShared::ToolGroupTab()[0] = 2;
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        // Stands in for the user: it records dialogs, messages and opened pages, returns
        // user->file from an open dialog and gives the answers listed in user->answers.
        user = std::make_unique<User>();
    }
    void TearDown() override {
        // LinkState is a shared singleton, so the link is cleared here to keep it from reaching
        // the next test.
        LinkState::Get().Connected = false;
        user.reset();
        main.reset();
    }

    // Chooses a file with these bytes through the page's search button.
    void choose(const QByteArray& bytes, const QString& name = QStringLiteral("new.fw")) {
        // Writes the bytes into the test folder, makes the dialog return that file, then presses
        // the search button as a user would.
        folder.write(name, bytes);
        user->file = folder.file(name);
        Click(tools->xcmdUpgLocal);
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    std::unique_ptr<User> user;
    frmTools* tools = nullptr;
};

TEST_F(UpgradePageTest, ChoosingAFileComparesItWithTheInstrument) {
    // A status set beforehand shows that choosing a file empties it.
    tools->lblUpgStatus->setText(QStringLiteral("old status"));
    // Version 3.00 against the instrument's 2.04 gives verdict 11. Three bytes of the announced
    // range 0 to 63 are filled, so the advice gets a second line about the fill.
    choose(Header(Fields("TV-105", 3, 0, 0, 0, 63)) + Block(0, {1, 2, 3}));
    ASSERT_EQ(user->dialogs.size(), 1u);
    EXPECT_EQ(user->dialogs[0].kind, CommonDialog::Kind::Open);
    EXPECT_EQ(user->dialogs[0].title, QStringLiteral("T309"));
    EXPECT_EQ(user->dialogs[0].filter, QStringLiteral("T310;;T43"));
    EXPECT_EQ(user->dialogs[0].initDir, folder.path());

    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    EXPECT_EQ(tools->txtUpgFile->text(), QStringLiteral("new.fw"));
    EXPECT_EQ(ToolsShared::UpgFileName(), folder.file("new.fw"));
    // Column 2 holds the file's values: row 1 the model, row 2 the kind, row 3 the version as the
    // grid formats it.
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 1, 2), QStringLiteral("TV-105"));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 2, 2), QStringLiteral("Pro"));
    EXPECT_EQ(Cell(*tools->MSHGridUpg, 3, 2), QStringLiteral("1.03.000"));
    EXPECT_EQ(ToolsShared::UpgVerdict(), 11);
    // A header of six fields reads as the old format; TwoImageNewFileWithHeaderBlock in the
    // simulator tests uses ten fields for the new one.
    EXPECT_FALSE(ToolsShared::UpgNewFormat());
    // The advice, and below it how much of the announced range the file fills.
    EXPECT_EQ(tools->lblUpgHelp->text(), QStringLiteral("T239\nT654"));
    EXPECT_TRUE(AdviceColor(*tools).contains("#00ff00"));
    EXPECT_TRUE(tools->xcmdBeginUpg->isEnabled());
    EXPECT_TRUE(user->messages.empty());

    // A cancelled dialog changes nothing.
    user->file.clear();
    Click(tools->xcmdUpgLocal);
    EXPECT_EQ(ToolsShared::UpgVerdict(), 11);
    EXPECT_EQ(tools->txtUpgFile->text(), QStringLiteral("new.fw"));
    EXPECT_TRUE(tools->xcmdBeginUpg->isEnabled());
}

TEST_F(UpgradePageTest, TheFileColumnFitsTheChosenFilesTexts) {
    // The program's own texts: the row names are long, and the columns were fitted while the file
    // column held dashes.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    ToolsTexts::ApplyToolsTexts(*tools);
    // A long model name and version 3.10 make the file column wider than the dashes it was fitted
    // to.
    choose(Header(Fields("TV-105-PRO", 3, 10, 0, 0, 63)) + Block(0, {1, 2, 3}));
    QTableWidget& table = *tools->MSHGridUpg;
    // Every cell in rows 1 to 4 of both value columns must fit its column's width, measured in the
    // cell's own font.
    for (int column = 1; column <= 2; ++column)
        for (int row = 1; row <= 4; ++row) {
            const QTableWidgetItem* item = table.item(row, column);
            ASSERT_TRUE(item) << row << "," << column;
            EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()), table.columnWidth(column))
                << qPrintable(item->text()) << " at " << row << "," << column;
        }
}

// The advice with its line of detail, in the program's own texts, fits the advice's place: the
// longest advice with the longest fill, and each refusal of another model.
TEST_F(UpgradePageTest, TheAdviceAndItsDetailFitTheirPlace) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    ToolsTexts::ApplyToolsTexts(*tools);
    // One byte short of the 65536-byte range 0 to 65535, so the fill line shows a partial share
    // with the largest numbers the range allows.
    const QByteArray almostWhole = Block(0, FirmwareMaker::Pattern(65535));
    const std::tuple<const char*, QByteArray, uint8_t> rows[] = {
        {"no newer version, 65535 of 65536 bytes", Header(Fields("TV-105", 2, 4, 0, 0, 65535)) + almostWhole,
         0},
        {"newer, 65535 of 65536 bytes", Header(Fields("TV-105", 3, 0, 0, 0, 65535)) + almostWhole, 0},
        {"boot loader, 65535 of 65536 bytes", Header(Fields("TV-105", 3, 0, 0, 0, 65535)) + almostWhole,
         0x80},
        {"another model", Header(Fields("TV-105-PRO-X", 3, 0, 0, 0, 63)) + Block(0, {1}), 0},
        {"another model in the boot loader", Header(Fields("TV-105-PRO-X", 3, 0, 0, 0, 63)) + Block(0, {1}),
         0x80},
    };
    for (const auto& [name, file, bootLoader] : rows) {
        // 0x80 puts the instrument in its boot loader, which changes both the advice and the line
        // of detail under it.
        LinkState::Get().BootLoaderFlags = bootLoader;
        choose(file);
        const QLabel& advice = *tools->lblUpgHelp;
        // Each row must give the advice plus a line of detail; otherwise the fit check would
        // measure a single line only.
        ASSERT_TRUE(advice.text().contains('\n')) << name;
        // The height the label needs at its current width must not exceed the height it has, so no
        // line is cut off.
        EXPECT_LE(advice.heightForWidth(advice.width()), advice.height())
            << name << ": " << qPrintable(advice.text());
    }
}

TEST_F(UpgradePageTest, EachVerdictShowsItsAdvice) {
    struct Row {
        QStringList fields;
        uint8_t bootLoader;
        uint8_t verdict;
        const char* text; // the advice, then the model that does not match or the fill
        const char* color;
        bool start;
    };
    const Row rows[] = {
        {Fields("TV-200", 3, 0, 0, 0, 63), 0, 0, "T241\nT651", "#ff0000", false},
        {Fields("TV-105", 2, 4, 0, 0, 63), 0, 10, "T240\nT654", "#ff0000", true},
        {Fields("TV-105", 3, 0, 0, 0, 63), 0, 11, "T239\nT654", "#00ff00", true},
        {Fields("TV-105", 1, 0, 0, 0, 63), 0x80, 100, "T238\nT654", "#0000ff", true},
        {Fields("TV-200", 3, 0, 0, 0, 63), 0x80, 0, "T241\nT652", "#ff0000", false},
    };
    for (const Row& row : rows) {
        LinkState::Get().BootLoaderFlags = row.bootLoader;
        choose(Header(row.fields) + Block(0, {1}));
        EXPECT_EQ(ToolsShared::UpgVerdict(), row.verdict) << row.text;
        EXPECT_EQ(tools->lblUpgHelp->text(), QString::fromLatin1(row.text));
        EXPECT_TRUE(AdviceColor(*tools).contains(QLatin1String(row.color)))
            << qPrintable(AdviceColor(*tools));
        EXPECT_EQ(tools->xcmdBeginUpg->isEnabled(), row.start) << row.text;
    }
}

TEST_F(UpgradePageTest, ADamagedOrUnreadableFileIsRefusedWithAMessage) {
    const QByteArray header = Header(Fields("TV-105", 3, 0, 0, 0, 63));
    struct Damaged {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Damaged damaged[] = {
        {"line check", header + "\r\n0102%00\r\n#", "T640"},
        {"no hex digit", header + "\r\n0X%00\r\n#", "T644"},
        {"unchecked values", header + "\r\n0102#", "T641"},
        {"version 256", Header(Fields("TV-105", 256, 0, 0, 0, 63)) + Block(0, {1}), "T648"},
        {"bad range", Header(Fields("TV-105", 3, 0, 0, 64, 63)) + Block(0, {1}), "T649"},
        {"empty", QByteArray(), "T646"},
        {"no data", header, "T650"},
    };
    for (const auto& [name, bytes, reason] : damaged) {
        // A good file first enables the start button, so each damaged file is shown to turn it off
        // again.
        choose(Header(Fields("TV-105", 3, 0, 0, 0, 63)) + Block(0, {1}), QStringLiteral("good.fw"));
        ASSERT_TRUE(tools->xcmdBeginUpg->isEnabled()) << name;
        user->messages.clear();
        choose(bytes);
        // Each refusal is one error message: the general text T475, a line break, then the reason
        // for that damage.
        ASSERT_EQ(user->messages.size(), 1u) << name;
        EXPECT_EQ(user->messages[0].kind, General::MessageKind::Error) << name;
        EXPECT_EQ(user->messages[0].title, QStringLiteral("T473")) << name;
        EXPECT_EQ(user->messages[0].text, QStringLiteral("T475\r\n") + QLatin1String(reason)) << name;
        EXPECT_EQ(tools->lblUpgHelp->text(), QStringLiteral("T241")) << name;
        EXPECT_TRUE(AdviceColor(*tools).contains("#ff0000")) << name;
        EXPECT_EQ(ToolsShared::UpgVerdict(), 0) << name;
        EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled()) << name;
        EXPECT_FALSE(ToolsShared::UpgFirmware()) << name;
        // The file column is emptied and no firmware is kept, so nothing from the damaged file
        // remains to upload.
        EXPECT_TRUE(Cell(*tools->MSHGridUpg, 1, 2).isEmpty()) << name;
    }
    // A file that cannot be read at all.
    user->messages.clear();
    // This file is never written, so reading it fails and the message gives reason T991.
    user->file = folder.file("vanished.fw");
    Click(tools->xcmdUpgLocal);
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("T475\r\nT991")) << "with the reason";
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
}

// What the user reads of a file that is no firmware file, or too large for one: sentences that say
// so in words, the size readable.
TEST_F(UpgradePageTest, AFileThatIsNoFirmwareIsToldInWords) {
    // Puts the English texts in place for these three numbers, so the full sentences can be
    // compared.
    TestSupport::UseEnglishTexts({Txt::UpgradeBadFile, Txt::FirmwareTooManyFields, Txt::FileLargerThan});
    const QString refused = LanguageManager::LangText()[Txt::UpgradeBadFile] + QStringLiteral("\r\n");
    QByteArray binary;
    // 8192 bytes made from a formula. The check below makes sure they hold more than 16 '|'
    // characters, so the header's limit of 16 fields is exceeded.
    for (int k = 0; k < 8192; ++k) binary += static_cast<char>((k * 37 + k / 7) & 0xFF);
    ASSERT_GT(binary.count('|'), 16);
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 size; // a file of this many zero bytes after the bytes, made without writing them
        QString reason;
    };
    const Case cases[] = {
        {"a binary file", binary, 0,
         QStringLiteral(
             "This is no firmware file: a firmware file's header has at most 16 fields, each ended "
             "by \"|\", and this file has more.")},
        {"a hundred megabytes", Header(Fields("TV-105", 3, 0, 0, 0, 63)), 100 * 1024 * 1024,
         QStringLiteral("The file holds more than 8 MB, more than any file of its kind.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("bad.fw"), c.bytes);
        // resize extends the file to 100 MB of zero bytes without writing them, beyond the 8 MB
        // the message names.
        if (c.size > 0) {
            QFile f(folder.file("bad.fw"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(c.size));
        }
        user->messages.clear();
        user->file = folder.file("bad.fw");
        Click(tools->xcmdUpgLocal);
        ASSERT_EQ(user->messages.size(), 1u);
        EXPECT_EQ(user->messages[0].text, refused + c.reason);
        EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
    }
}

TEST_F(UpgradePageTest, TheStartButtonDoesNothingWithoutAVerdictOrALink) {
    choose(Header(Fields("TV-200", 3, 0, 0, 0, 63)) + Block(0, {1}));
    tools->xcmdBeginUpg->setEnabled(true); // whatever the button's state, the handler checks
    user->messages.clear();
    Click(tools->xcmdBeginUpg);
    // With verdict 0 the handler stops before asking, even though the button was forced on.
    EXPECT_TRUE(user->messages.empty()) << "verdict 0: not even the question";

    choose(Header(Fields("TV-105", 3, 0, 0, 0, 63)) + Block(0, {1}));
    // A good file gives a verdict; only the missing link then keeps the question from being asked.
    LinkState::Get().Connected = false;
    user->messages.clear();
    Click(tools->xcmdBeginUpg);
    EXPECT_TRUE(user->messages.empty()) << "no link";
}

TEST_F(UpgradePageTest, AnUpgradeHoldsTheLinkFromItsQuestionOn) {
    choose(Header(Fields("TV-105", 3, 0, 0, 0, 63)) + Block(0, {1}));
    user->messages.clear();
    bool busyMeanwhile = false;
    // Runs as each message is shown. It records whether the link is held during the question and
    // presses start again once while the first question is open.
    user->onMessage = [this, &busyMeanwhile](const General::MessageRequest&) {
        busyMeanwhile = LinkBusy::Busy();
        // A second press while the first upgrade asks.
        if (user->messages.size() == 1) tools->xcmdBeginUpg_Click();
    };
    // Answer 1 declines the question, so the second press is shown to be refused only because the
    // link is busy.
    user->answers = {1};
    Click(tools->xcmdBeginUpg);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(user->messages.size(), 1u) << "one question: no second upgrade started";
    // After the declined question the link is released again.
    EXPECT_FALSE(LinkBusy::Busy());
}

TEST_F(UpgradePageTest, TheWebButtonOpensTheSetPageInTheBrowser) {
    // The spaces around the address show it is trimmed before the browser gets it.
    ConfigManager::CfgText()[ConfigManager::FirmwareAddressText] = QStringLiteral(" https://example.org/fw ");
    tools->lblUpgStatus->setText(QStringLiteral("old status"));
    Click(tools->xcmdUpgNet);
    EXPECT_TRUE(tools->lblUpgStatus->text().isEmpty());
    ASSERT_EQ(user->pages.size(), 1u);
    EXPECT_EQ(user->pages[0], QStringLiteral("https://example.org/fw"));
    EXPECT_TRUE(user->messages.empty());
}

// Without an address (the start value), or with one the browser is not given, the button says
// where the address is set instead of doing nothing.
TEST_F(UpgradePageTest, TheWebButtonTellsWhenNoAddressIsSet) {
    LanguageManager::LangText()[Txt::NoFirmwareAddress] = QStringLiteral("No address.");
    // Empty, blank and a file: address all go unopened, and each gets one message that ends with
    // the configuration file's path.
    for (const char* address : {"", "   ", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        user->messages.clear();
        user->pages.clear();
        ConfigManager::CfgText()[ConfigManager::FirmwareAddressText] = QString::fromLatin1(address);
        Click(tools->xcmdUpgNet);
        EXPECT_TRUE(user->pages.empty());
        ASSERT_EQ(user->messages.size(), 1u);
        EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("No address.")));
        EXPECT_TRUE(user->messages[0].text.endsWith(ConfigManager::ConfigPath()));
    }
}

// Pixels of a control, as its page shows it, in a colour far from the one at its top-left corner
// (its ground).
int InkPixels(QWidget* control) {
    const QImage image = control->parentWidget()->grab(control->geometry()).toImage();
    const QColor ground = image.pixelColor(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) >
                120)
                ++ink;
        }
    return ink;
}

// The upgrade page as a user finds it with no instrument linked: the advice readable on the dark
// page, the buttons that cannot act drawn disabled, and the web button doing what it does with an
// instrument.
TEST(UpgradePageWithoutInstrument, TellsReadablyAndOffersTheWebPage) {
    NumberTexts();
    LanguageManager::LangText()[Txt::ToolsLinkToUpgrade] =
        QStringLiteral("Link an instrument to upgrade its firmware.");
    auto main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    // The window is shown and waited on until exposed, so grab() renders real pixels.
    main->resize(1200, 900);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // With no link, the advice must be the "link an instrument" text, and both the search and
    // start buttons must be disabled.
    LinkState::Get().Connected = false;
    ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
    ToolsShared::ToolGroupTab()[0] = 2;
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    User user;
    ASSERT_TRUE(tools->lblUpgHelp->isVisible());
    EXPECT_EQ(tools->lblUpgHelp->text(), LanguageManager::LangText()[Txt::ToolsLinkToUpgrade]);
    // On its dark page, the advice shows.
    EXPECT_GT(InkPixels(tools->lblUpgHelp), 50) << qPrintable(AdviceColor(*tools));

    // A disabled button looks other than the same button enabled.
    for (QPushButton* button : {tools->xcmdUpgLocal, tools->xcmdBeginUpg}) {
        ASSERT_FALSE(button->isEnabled()) << qPrintable(button->text());
        const QImage disabled = button->grab().toImage();
        button->setEnabled(true);
        const QImage enabled = button->grab().toImage();
        button->setEnabled(false);
        EXPECT_NE(disabled, enabled) << qPrintable(button->text());
    }

    ConfigManager::CfgText()[ConfigManager::FirmwareAddressText] = QStringLiteral("https://example.org/fw");
    // The web button stays usable without an instrument and opens the same address.
    ASSERT_TRUE(tools->xcmdUpgNet->isEnabled());
    Click(tools->xcmdUpgNet);
    EXPECT_EQ(user.pages, std::vector<QString>{QStringLiteral("https://example.org/fw")});
}

TEST(WebPageTest, OnlyHttpAndHttpsAddressesAreOpened) {
    std::vector<QString> opened;
    // The handler records each address it is given and reports success, so only the address filter
    // in OpenWebPage decides what gets through.
    Shell::SetWebHandler([&opened](const QString& address) {
        opened.push_back(address);
        return true;
    });
    const std::pair<const char*, bool> addresses[] = {
        {"https://tarnovista.example.org/firmware", true},
        {"HTTP://tarnovista.example.org/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://tarnovista.example.org/", false},
        {"smb://server/share", false},
        {"http:///nohost", false},
        {"", false},
    };
    for (const auto& [address, allowed] : addresses) {
        opened.clear();
        // The return value and the handler's call count must agree for each address: one call when
        // it is allowed, none otherwise.
        EXPECT_EQ(Shell::OpenWebPage(QString::fromLatin1(address)), allowed) << address;
        EXPECT_EQ(opened.size(), allowed ? 1u : 0u) << address;
    }
    // The handler holds a reference to the local vector, so it is cleared before the vector goes
    // out of scope.
    Shell::SetWebHandler({});
}

} // namespace
