// The developer window and the service console: their dumps as text, and their commands against the
// simulated instrument over the USB stand-in.
#include "../link/CommandTestSupport.h"
#include "SimPty.h"
#include "TestSupport.h"
#include "core/LinkState.h"
#include "data/GridShared.h"
#include "instrument/ConsoleDumps.h"
#include "instrument/Form1.h"
#include "instrument/frmDebug.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "platform/CodePage.h"
#include "platform/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

// Splitting on '\n' leaves an empty last element when the text ends in a line break, which is why
// the size checks add 1.
QStringList lines(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

// BufferDump's count is a number of 16-byte rows, so 65 rows cover 1040 bytes. Row 64 is labelled
// 40 (64 in hex) and shows bytes 1024 to 1039, which wrap to 00 to 0F. A blank line separates the
// hex rows from 65 character rows, where bytes above 127 go through the code page.
TEST(ConsoleDumps, BufferDumpShowsHexRowsThenCharacterRows) {
    std::array<uint8_t, 1040> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    const QStringList dump = lines(ConsoleDumps::BufferDump(bytes.data(), 65));
    ASSERT_EQ(dump.size(), 65 + 1 + 65 + 1) << "the last line break ends the text";
    EXPECT_EQ(dump[0], QStringLiteral("00: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
    EXPECT_EQ(dump[64], QStringLiteral("40: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
    EXPECT_EQ(dump[65], QString());
    EXPECT_EQ(dump[66], QStringLiteral("00: ________________"));
    EXPECT_EQ(dump[68], QStringLiteral("02:  !\"#$%&'()*+,-./"));
    EXPECT_EQ(dump[70], QStringLiteral("04: @ABCDEFGHIJKLMNO"));
    EXPECT_EQ(dump[81], QStringLiteral("0F: ") +
                            CodePage::ToUnicode(QByteArray(
                                "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF")));
    // MyChr shows 31 as '_' but 32 as a blank; Str gives non-negative numbers a leading blank and
    // negatives none.
    EXPECT_EQ(ConsoleDumps::MyChr(31), QStringLiteral("_"));
    EXPECT_EQ(ConsoleDumps::MyChr(32), QStringLiteral(" "));
    EXPECT_EQ(ConsoleDumps::MyChr(0xE9), QStringLiteral("\u00E9"));
    EXPECT_EQ(ConsoleDumps::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(ConsoleDumps::Str(-1), QStringLiteral("-1"));
}

// IdentityBlock prints 27 "label: value" lines in a fixed order. VersionBuild 0x0105, HardCfg 0x80
// and Enables 0x0C00 appear as hex digits, while ScriptSize, Lang and the 65-byte HID output
// report length appear in decimal.
TEST(ConsoleDumps, IdentityBlockFieldByField) {
    LinkState::Get().ScriptSize = 300;
    LinkState::Get().VersionBuild = 0x0105;
    LinkState::Get().Enables = 0x0C00;
    LinkState::Get().HardCfg = 0x80;
    LinkState::Get().Lang = 2;
    MyUSB_Lib::Get().HidCaps.OutputReportByteLength = 65;
    const QStringList dump = lines(ConsoleDumps::IdentityBlock());
    const char* labels[] = {
        "ScriptSize", "ModelCode", "VersionBuild",  "AppBegin", "AppSize", "DlogBegin", "DlogLast",
        "DlogSize",   "DlogTable", "DlogTableSize", "Sets1",    "Sets2",   "Sets3",     "Sets4",
        "HardCfg",    "Enables",   "BattLevel",     "OneUnit",  "TwoUnit", "Lang",      "What",
        "How",        "Display",   "KeysX",         "KeysY",    "USB-OUT", "USB-IN"};
    ASSERT_EQ(dump.size(), static_cast<int>(std::size(labels)) + 1);
    for (size_t i = 0; i < std::size(labels); ++i)
        EXPECT_TRUE(
            dump[static_cast<int>(i)].startsWith(QString::fromLatin1(labels[i]) + QStringLiteral(": ")))
            << i;
    EXPECT_EQ(dump[0], QStringLiteral("ScriptSize: 300"));
    EXPECT_EQ(dump[2], QStringLiteral("VersionBuild: 105"));
    EXPECT_EQ(dump[14], QStringLiteral("HardCfg: 80"));
    EXPECT_EQ(dump[15], QStringLiteral("Enables: C00"));
    EXPECT_EQ(dump[19], QStringLiteral("Lang: 2"));
    EXPECT_EQ(dump[25], QStringLiteral("USB-OUT: 65"));
}

// The 20 cells print eight to a row, 1 to 19 in decimal and 65535 as FFFF, after a first line of
// Str(19). Scans print 16 to a row, so Scans[17] is the second value of the second row. The Batchs
// section has 31 rows of five, and slot 4's RowStart[30] is the last number of the last row.
TEST(ConsoleDumps, FileSlotRowsOfEightThenScansAndRowStarts) {
    auto& cells = Workspace::get().slot(0).Cells;
    cells.assign(20, GridShared::CellRec());
    for (int i = 0; i < 19; ++i) cells[static_cast<size_t>(i)].Value = static_cast<float>(i + 1);
    cells[19].Value = 65535;
    std::fill_n(Workspace::get().slot(0).Scans.begin() + 16, 16, 0.0f);
    Workspace::get().slot(0).Scans[17] = 2.5f;
    Workspace::get().slot(4).RowStart[30] = 19;
    const QStringList dump = lines(ConsoleDumps::SlotDump(Workspace::get(), 0));
    EXPECT_EQ(dump[0], QStringLiteral(" 19"));
    EXPECT_EQ(dump[1], QStringLiteral("1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - "));
    EXPECT_EQ(dump[2], QStringLiteral("9 - 10 - 11 - 12 - 13 - 14 - 15 - 16 - "));
    EXPECT_EQ(dump[3], QStringLiteral("17 - 18 - 19 - FFFF - "));
    EXPECT_EQ(dump[4], QStringLiteral("Scans"));
    EXPECT_EQ(dump[6], QStringLiteral("0 2.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "));
    EXPECT_EQ(dump[37], QString());
    EXPECT_EQ(dump[38], QStringLiteral("Batchs"));
    EXPECT_EQ(dump[39], QStringLiteral("0 0 0 0 0 "));
    EXPECT_EQ(dump[69], QStringLiteral("0 0 0 0 19 "));
    EXPECT_EQ(dump.size(), 71);
    // Without cells the whole dump is empty, not only the cell rows.
    Workspace::get().slot(0).Cells.clear();
    EXPECT_EQ(ConsoleDumps::SlotDump(Workspace::get(), 0), QString())
        << "a slot without data shows an empty dump";
}

// Key codes print as 32-bit hex, so -32768 shows as FFFF8000. A unit's fields print
// space-separated, with Exponent 0x86 as decimal 134.
TEST(ConsoleDumps, KeysUnitsScriptAndArguments) {
    DevTables::Get().LabKeys[0] = {QStringLiteral("Zero"), 0x11};
    DevTables::Get().LabKeys[1] = {QString(), -32768};
    const QStringList keys = lines(ConsoleDumps::LabKeysDump());
    EXPECT_EQ(keys[0], QStringLiteral("ModeLab Keys Dump:"));
    EXPECT_EQ(keys[1], QStringLiteral(" 0: Zero - 11"));
    EXPECT_EQ(keys[2], QStringLiteral(" 1:  - FFFF8000"));
    auto& unit = UnitManager::Units()[0];
    unit.Name = QStringLiteral("Micrometre");
    unit.Symbol = QStringLiteral("um");
    unit.Threshold = 9999;
    unit.Decimals = 1;
    unit.Min = 0;
    unit.Max = 60000;
    unit.ConvId = 3;
    unit.Exponent = 0x86;
    EXPECT_EQ(lines(ConsoleDumps::UnitsDump())[0], QStringLiteral("Micrometre um 9999 1 0 60000 3 134"));
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
    // ScriptTable has a header and 6 × 141 entry lines; the entry labelled 0, 16 carries the
    // identity model set above.
    const QStringList script = lines(ConsoleDumps::ScriptTable());
    EXPECT_EQ(script[0], QStringLiteral("Script Dump:"));
    EXPECT_EQ(script[1 + 16], QStringLiteral(" 0,  16: TV-105"));
    EXPECT_EQ(script.size(), 1 + 6 * 141 + 1);
    EXPECT_EQ(ConsoleDumps::PackedWords(QDate(2024, 5, 17), QTime(10, 20)), QStringLiteral("8A98:A14"));
    // Arguments take decimal or &H hex and are rejected out of range: 300 and -1 for a byte,
    // 0x1FFFFFFFF for a long, and 40000 for an int.
    EXPECT_EQ(ConsoleDumps::ByteArgument(QStringLiteral("&HFF")), 255);
    EXPECT_FALSE(ConsoleDumps::ByteArgument(QStringLiteral("300")));
    EXPECT_FALSE(ConsoleDumps::ByteArgument(QStringLiteral("-1")));
    EXPECT_EQ(ConsoleDumps::LongArgument(QStringLiteral("&H40000")), 0x40000);
    EXPECT_FALSE(ConsoleDumps::LongArgument(QStringLiteral("&H1FFFFFFFF")));
    EXPECT_FALSE(ConsoleDumps::IntArgument(QStringLiteral("40000")));
    EXPECT_EQ(ConsoleDumps::TestText().size(), ConsoleDumps::TestTextLength);
}

// ---- Against the simulator ----

class ConsoleSim : public CommandTest::CommandSimTest {
protected:
    // Requests are cleared after the console opens so each test counts only what its own clicks
    // send.
    void SetUp() override {
        CommandTest::CommandSimTest::SetUp();
        console = Forms::get<Form1>(Workspace::get());
        instrument->clearRequests();
    }
    void click(const char* name) { console->button(QString::fromLatin1(name))->click(); }
    // The requests since the last clear with the command word given (data packets have none).
    std::vector<SimInstrument::Packet> sent(int word) const {
        std::vector<SimInstrument::Packet> out;
        // The command word is the first two bytes, high byte first: 0x20 then 0x10 gives 0x2010.
        for (const auto& r : instrument->requests())
            if ((r[0] << 8 | r[1]) == word) out.push_back(r);
        return out;
    }

    Form1* console = nullptr;
};

TEST_P(ConsoleSim, OpensWithItsDefaultsAndTheRuler) {
    // Window size is compared in twips with a tolerance of 15.
    EXPECT_NEAR(console->rectTwips().width(), 10900, 15);
    EXPECT_NEAR(console->rectTwips().height(), 8565, 15);
    EXPECT_TRUE(console->Label2->text().startsWith(QStringLiteral("      0              1")));
    EXPECT_TRUE(console->Label2->text().endsWith(QStringLiteral("5              6              7")));
    EXPECT_EQ(console->lblStatus->text(), QStringLiteral("??????"));
    EXPECT_EQ(console->txtText->text(), QStringLiteral("Kolvo-USB"));
    console->txtDate->setText(QLocale().toString(QDate(2024, 5, 17), QLocale::ShortFormat));
    console->txtTime->setText(QStringLiteral("10:20"));
    // cmd_Compress packs the typed date and time into the time box without any request reaching
    // the instrument.
    click("cmd_Compress");
    EXPECT_EQ(console->txtTime->text(), QStringLiteral("8A98:A14"));
    EXPECT_TRUE(instrument->requests().empty());
}

// A typed size of 60 goes out as 56 in byte 4 of a single request. Byte 15 comes from its data
// box, byte 55 matches DualComm's send buffer, and the byte after the 56 written keeps a value
// different from the buffer's.
TEST_P(ConsoleSim, WriteRamSendsAtMost56Bytes) {
    console->txtSize->setText(QStringLiteral("60"));
    console->txtData[15]->setText(QStringLiteral("&H7F"));
    click("cmd_WriteRAM");
    const auto requests = sent(SimCommands::CmdWriteRam);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][4], 56);
    const std::vector<uint8_t> written = commands->ram(2000, 57);
    EXPECT_EQ(written[0], 100);
    EXPECT_EQ(written[15], 0x7F);
    EXPECT_EQ(written[55], DualComm::Get().ToDev[55]);
    EXPECT_NE(written[56], DualComm::Get().ToDev[56]) << "the 57th byte was not sent";
    // A size that is no byte is named, and nothing goes out.
    instrument->clearRequests();
    // 300 is no byte, so the status names txtSize and no request goes out.
    console->txtSize->setText(QStringLiteral("300"));
    click("cmd_WriteRAM");
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_TRUE(console->lblStatus->text().contains(QStringLiteral("txtSize")));
}

TEST_P(ConsoleSim, MemoryWritesWaitForTheWriteEnable) {
    // Before cmdEnaWr neither write button sends anything, and the status does not read Done!!!!.
    click("cmd_WriteEEP");
    click("cmd_StoreEEP");
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_NE(console->lblStatus->text(), QStringLiteral("Done!!!!")) << "nothing was stored";
    click("cmdEnaWr");
    EXPECT_TRUE(commands->writeEnabled());
    console->txtAddr->setText(QStringLiteral("100"));
    console->txtSize->setText(QStringLiteral("4"));
    instrument->clearRequests();
    click("cmd_StoreEEP");
    // Address and length sit in bytes 3 to 5 and 7 to 9, high byte first. The typed address 100
    // and size 4 go out as 128 and 64, and the 64 stored bytes equal the send buffer's start.
    const auto block = sent(SimCommands::CmdBlockWrite);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0][3] << 16 | block[0][4] << 8 | block[0][5], 128);
    EXPECT_EQ(block[0][7] << 16 | block[0][8] << 8 | block[0][9], 64);
    const std::vector<uint8_t> stored = commands->memory(128, 64);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), DualComm::Get().ToDev.begin()));
    EXPECT_EQ(console->lblStatus->text(), QStringLiteral("Done!!!!"));
    click("cmdDisWr");
    EXPECT_FALSE(commands->writeEnabled());
}

// Size 1595 goes out as 1600 bytes, 25 packets of 64, framed by one request and one closing
// packet, 27 in all. The test text fills the start, and byte 1599 matches the send buffer.
TEST_P(ConsoleSim, TheTestTextGoesOutIn25Blocks) {
    click("cmdEnaWr");
    click("cmdLoadToSto");
    console->txtAddr->setText(QStringLiteral("&H1000"));
    console->txtSize->setText(QStringLiteral("1595"));
    instrument->clearRequests();
    click("cmd_StoreEEP");
    EXPECT_EQ(console->lblStatus->text(), QStringLiteral("Done!!!!"));
    // The request, 25 data packets and the closing packet.
    EXPECT_EQ(instrument->requests().size(), 27u);
    const std::vector<uint8_t> stored = commands->memory(0x1000, 1600);
    const QByteArray text = CodePage::FromUnicode(ConsoleDumps::TestText());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), stored.begin()));
    EXPECT_EQ(stored[1599], DualComm::Get().ToDev[1599]);
}

// Command2 sends one 0x2010 request with 1 in byte 2 and shows the identity block, cmd_ReadRAM
// shows a hex dump from the typed address, and Command3 ends the session with 500.
TEST_P(ConsoleSim, ReadsAndTheIdentityShowInTheBox) {
    click("Command2");
    ASSERT_EQ(sent(0x2010).size(), 1u);
    EXPECT_EQ(sent(0x2010)[0][2], 1);
    EXPECT_TRUE(console->Text1->toPlainText().startsWith(QStringLiteral("ScriptSize: ")));
    commands->setRam(0x2000, {0x41, 0x42, 0x43, 0x44});
    console->txtAddr->setText(QStringLiteral("&H2000"));
    click("cmd_ReadRAM");
    EXPECT_TRUE(console->Text1->toPlainText().startsWith(QStringLiteral("00: 41 42 43 44 ")));
    click("Command3");
    EXPECT_EQ(commands->endSessionValue(), 500);
}

// The two views of what goes out: the send buffer's first 528 bytes, and the last request's first
// 16 bytes; each replaces what the box showed.
TEST_P(ConsoleSim, TheSendBufferAndTheLastRequestShowInTheBox) {
    click("cmdLoadToSto");
    console->Text1->setPlainText(QStringLiteral("earlier output"));
    console->DumpToDev();
    const QStringList dump = lines(console->Text1->toPlainText());
    // 33 rows of 16 make the 528 bytes, and row 32 is labelled 20 and starts at offset 512. The
    // earlier text set in the box shows the dump replaces it rather than appending.
    ASSERT_EQ(dump.size(), 33 + 1 + 33 + 1);
    const auto characters = [](int row) {
        QString out;
        for (int k = 0; k < 16; ++k) out += ConsoleDumps::MyChr(DualComm::Get().ToDev[16 * row + k]);
        return out;
    };
    EXPECT_EQ(dump[0], QStringLiteral("00: ") + ConsoleDumps::HexBytes(DualComm::Get().ToDev.data(), 16));
    EXPECT_EQ(dump[32],
              QStringLiteral("20: ") + ConsoleDumps::HexBytes(DualComm::Get().ToDev.data() + 512, 16));
    EXPECT_EQ(dump[34], QStringLiteral("00: ") + characters(0));
    EXPECT_EQ(dump[66], QStringLiteral("20: ") + characters(32));
    EXPECT_EQ(characters(0), ConsoleDumps::TestText().left(16)) << "the test text was loaded";
    click("Command3");
    console->ShowUsbToDev();
    const QString shown = console->Text1->toPlainText();
    // The last request after Command3 is 0x2011 followed by 01 F4, which is the 500 the simulator
    // recorded.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("20 11 01 F4 "))) << qPrintable(shown);
    EXPECT_EQ(shown.size(), 16 * 3) << "16 bytes, each as two digits and a blank";
}

TEST_P(ConsoleSim, DeveloperWindowSendsTheTypedTextEachTime) {
    frmDebug* debug = Forms::get<frmDebug>();
    EXPECT_TRUE(debug->isWindow());
    EXPECT_EQ(debug->windowTitle(), QStringLiteral("Form1"));
    // Timer1 is stopped so its ticks cannot change the box between the clicks and the checks.
    debug->Timer1->stop();
    debug->Text1->setPlainText(QStringLiteral("AB"));
    // Command2 sends 0x2020 with the typed characters from byte 4 on and appends the 64-byte
    // reply, giving 66 characters; Command3 does the same under 0x2030.
    debug->Command2->click();
    auto raw = sent(0x2020);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0][0], 0x20);
    EXPECT_EQ(raw[0][1], 0x20);
    EXPECT_EQ(raw[0][4], 'A');
    EXPECT_EQ(raw[0][5], 'B');
    EXPECT_EQ(debug->Text1->toPlainText().size(), 2 + 64) << "the reply's 64 bytes appended";
    debug->Text1->setPlainText(QStringLiteral("CD"));
    debug->Command3->click();
    raw = sent(0x2030);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0][4], 'C');
    EXPECT_EQ(raw[0][5], 'D');
}

TEST_P(ConsoleSim, DeveloperConnectTestKeepsAnInstrumentLinkedOnAnotherLink) {
    frmDebug* debug = Forms::get<frmDebug>();
    debug->Timer1->stop();
    // Already linked over Bluetooth, the connect test keeps that link and reports True. Unlinked,
    // it finds the simulated device over USB. After path.detach() nothing is found, the Serial
    // link type stays, and it reports False.
    LinkState::Get().Connected = true;
    LinkState::Get().Transport = LinkType::Bluetooth;
    debug->Command1->click();
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Bluetooth);
    EXPECT_EQ(debug->Label4->text(), QStringLiteral("True"));
    LinkState::Get().Connected = false;
    debug->Command1->click();
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb) << "found and opened over USB";
    EXPECT_TRUE(MyUSB_Lib::Get().DeviceDetected);
    LinkState::Get().Connected = false;
    LinkState::Get().Transport = LinkType::Serial;
    path.detach();
    debug->Command1->click();
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial) << "nothing found: the link type stays";
    EXPECT_EQ(debug->Label4->text(), QStringLiteral("False"));
}

// Only the USB path is instantiated.
INSTANTIATE_TEST_SUITE_P(Usb, ConsoleSim, ::testing::Values(CommandTest::Path::Usb), CommandTest::PathName);

// ---- The developer window's Bluetooth monitor ----

class DeveloperMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // TARNOVISTA_COM9 then points port 9 at the pseudo-terminal, and Timer1 is stopped so the
        // test drives Timer1_Timer by hand.
        ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM9", path.toLocal8Bit());
        debug = Forms::get<frmDebug>();
        debug->Timer1->stop();
    }
    void TearDown() override {
        Bluetooth::MSComm2().SetPortOpen(false);
        qunsetenv("TARNOVISTA_COM9");
        CloseRawPty(master, slave);
    }

    int master = -1;
    int slave = -1;
    QString path;
    frmDebug* debug = nullptr;
};

TEST_F(DeveloperMonitor, AppendsOnlyTheBytesThatArrive) {
    debug->cmdBlueConnect->click();
    EXPECT_EQ(debug->cmdBlue->text(), QStringLiteral("9 9600,n,8,1 True"));
    debug->Text1->setPlainText(QStringLiteral("01 02 03"));
    debug->Timer1_Timer();
    EXPECT_EQ(debug->Text1->toPlainText(), QStringLiteral("01 02 03"))
        << "a silent tick keeps the typed packet";
    ASSERT_EQ(::write(master, "x", 1), 1);
    // The wait lets the byte cross the pseudo-terminal before the tick reads it.
    QTest::qWait(20);
    debug->Timer1_Timer();
    EXPECT_EQ(debug->Text1->toPlainText(), QStringLiteral("01 02 03x"));
    EXPECT_EQ(debug->txtBlue->text(), QStringLiteral("x"));
    // 31 characters are over the limit of 30, so the next arrival first empties the box.
    debug->Text1->setPlainText(QString(31, QLatin1Char('a')));
    ASSERT_EQ(::write(master, "y", 1), 1);
    QTest::qWait(20);
    debug->Timer1_Timer();
    EXPECT_EQ(debug->Text1->toPlainText(), QStringLiteral("y")) << "more than 30 characters: emptied first";
    // A second connect reports the port already open.
    debug->cmdBlueConnect->click();
    EXPECT_TRUE(debug->Label4->text().contains(QStringLiteral("already open")));
}

TEST(DeveloperWindow, APortThatCannotOpenIsReported) {
    // A path that cannot exist makes opening port 9 fail; the variable is unset right after the
    // click, since the open happens during it.
    qputenv("TARNOVISTA_COM9", "/nonexistent/tarnovista-port");
    frmDebug* debug = Forms::get<frmDebug>();
    debug->Timer1->stop();
    debug->cmdBlueConnect->click();
    qunsetenv("TARNOVISTA_COM9");
    EXPECT_TRUE(debug->Label4->text().startsWith(QStringLiteral("Port 9 cannot be opened")));
    EXPECT_EQ(debug->cmdBlue->text(), QStringLiteral("9 9600,n,8,1 False"));
    debug->Command4->click();
    EXPECT_FALSE(debug->Label4->text().isEmpty());
}

} // namespace
