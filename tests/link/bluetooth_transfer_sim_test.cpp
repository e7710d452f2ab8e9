// One fixture, two roads: the simulator's logger files downloaded over the USB stand-in, and the
// same files pushed as a Bluetooth transfer over a pseudo-terminal, give the same file slots.
#include "BluetoothTestSupport.h"
#include "CommandTestSupport.h"
#include "SimBluetooth.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/ProgramSettings.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "platform/SerialPortControl.h"

#include <tuple>
#include <vector>

using namespace GridShared;
using CommandTest::Path;

namespace {

const char* const Fixture = "script.marker1 = ZoneA|ZoneB\n"
                            "file = RUN1\n"
                            "file_time = 2026-12-01T10:30\n"
                            "line = lp=7 100 -5 200 at=2026-12-01T10:31\n"
                            "line = u1 123 m0:1 m1:0 p2=1 300 dec=1\n"
                            "line = u4 2500 p1=3\n"
                            "file = SECOND\n"
                            "file_time = 2026-12-02T08:05\n"
                            "line = 1 2 3\n";

// Every item of a slot but the closing parameter, which only a logger file carries.
using Item = std::tuple<int32_t, float, uint8_t, int32_t>;
std::vector<Item> SlotItems(uint8_t slot) {
    std::vector<Item> items;
    for (const CellRec& r : Workspace::get().slot(slot).Cells) {
        if (IsEndRecord(r)) break;
        if (KindOf(r) == ItemParam && r.Extra == 0xFFFF) continue;
        items.emplace_back(KindOf(r), r.Value, r.Unit, r.Extra);
    }
    return items;
}

class BluetoothTransfer : public CommandTest::CommandSimTest {
protected:
    void SetUp() override {
        CommandTest::CommandSimTest::SetUp();
        ResetDataModel(Workspace::get());
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        TestSupport::CloseBluetoothPort();
        blue.close();
        ResetDataModel(Workspace::get());
        CommandTest::CommandSimTest::TearDown();
    }

    std::vector<std::vector<Item>> downloadAll(int count) {
        std::vector<std::vector<Item>> files;
        for (int16_t file = 0; file < count; ++file) {
            const uint8_t slot = FindFreeSlot(Workspace::get());
            EXPECT_TRUE(DevScript::DownloadDlogFile(file, Workspace::get().slot(slot)));
            files.push_back(SlotItems(slot));
        }
        ResetDataModel(Workspace::get());
        return files;
    }

    // Downloads the fixture's files over USB, then from a transfer of the same fixture, and compares.
    void compareRoads(const QString& enables);

    // Fresh settings (the units among them) for each test; the link is the fixture's fresh one.
    const ProgramSettings::Scope settings;
    SimBluetoothLink blue;
    std::vector<General::MessageRequest> messages;
};

void BluetoothTransfer::compareRoads(const QString& enables) {
    const QString text = "enables = " + enables + "\n" + Fixture;
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    ASSERT_TRUE(fixture) << qPrintable(error);
    const auto description = SimScriptDescription::parse(text, &error);
    ASSERT_TRUE(description) << qPrintable(error);
    const auto transfer = SimBluetoothText::Transfer(*fixture, *description, &error);
    ASSERT_TRUE(transfer) << qPrintable(error);

    // Over USB: identity block, self-description, directory, files.
    ASSERT_NO_FATAL_FAILURE(start(*fixture));
    InstallScript(*commands, EncodeScript(*description));
    ASSERT_TRUE(DevCommands::GetDeviceInfo(true).ok());
    DevScript::ClearScript();
    ASSERT_TRUE(DevCommands::ReadScript().ok());
    ASSERT_EQ(DevScript::ParseScript(), DevScript::ParseResult::Complete);
    ASSERT_TRUE(DevScript::ReadDlogTable());
    ASSERT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
    const QString usbDates[] = {LoggerDirectory::Get().DeviceDir[0].DateText,
                                LoggerDirectory::Get().DeviceDir[1].DateText};
    const auto usb = downloadAll(2);
    stop();

    // Over Bluetooth: the tables of the connection are gone before the transfer fills them again.
    LinkState::Get().Enables = 0;
    ASSERT_NO_FATAL_FAILURE(BluetoothTest::ReceiveTransfer(blue, *transfer));

    EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000);
    ASSERT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "RUN1");
    // A file's date reads the same whichever link brought it.
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].DateText, usbDates[0]);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[1].Name, "SECOND");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[1].DateText, usbDates[1]);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[1].Start, LoggerDirectory::Get().DeviceDir[0].Size + 2);
    EXPECT_EQ(Bluetooth::Get().BlueNextWord,
              LoggerDirectory::Get().DeviceDir[1].Start + LoggerDirectory::Get().DeviceDir[1].Size + 2);
    EXPECT_EQ(LinkState::Get().Enables, enables.toInt(nullptr, 16));
    EXPECT_EQ(DevTables::Get().ParamName1[0], "ZoneA");

    const auto bluetooth = downloadAll(2);
    for (int file = 0; file < 2; ++file) {
        EXPECT_FALSE(usb[file].empty());
        EXPECT_EQ(bluetooth[file], usb[file]) << "file " << file;
    }
    EXPECT_TRUE(messages.empty());
}

// Readings of one word each, negative ones in sign and magnitude.
TEST_P(BluetoothTransfer, SignedWordFilesMatchTheLoggerDownloadOverUsb) {
    compareRoads("0x0001");
}

// Readings of two words each: a negative text number must decode to itself.
TEST_P(BluetoothTransfer, TwoWordFilesMatchTheLoggerDownloadOverUsb) {
    compareRoads("0x0200");
}

INSTANTIATE_TEST_SUITE_P(Paths, BluetoothTransfer, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
