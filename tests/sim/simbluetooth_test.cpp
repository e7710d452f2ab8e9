// The simulator's Bluetooth texts, read as the instrument writes them.
#include "SimBluetooth.h"

#include <gtest/gtest.h>

namespace {

// Builds a fixture whose logger holds one file with just the given line, stamped 1 December 2026
// 09:05, which the texts print as "01/12/26 09:05".
SimFixture OneFile(const QString& line, const QString& name = "RUN1") {
    SimFixture fixture;
    SimLoggerFile file;
    file.name = name;
    file.when = QDateTime(QDate(2026, 12, 1), QTime(9, 5));
    file.lines = QStringList{line};
    fixture.logger.files.push_back(file);
    return fixture;
}

TEST(SimBluetooth, TransferTextLaysOutDescriptionAndFiles) {
    SimScriptDescription d;
    // The expected text shows each item's labelled word in the KLV block: u1 as "UNIT= mm", m0:1
    // as "Stop", p2=4 as "Thickness= 4", lp=3 as "LINE= 3", the at= stamp as DATE and TIME, and
    // dec=2 as "Probe= Thin".
    const auto text =
        SimBluetoothText::Transfer(OneFile("100 -5 u1 7 m0:1 p2=4 lp=3 at=2026-12-01T10:31 dec=2"), d);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->at(0), SimBluetoothText::LeadByte);
    EXPECT_TRUE(text->mid(1).startsWith("BLUE2KTV!\r\n"));
    EXPECT_TRUE(text->contains("DEV_H5 END\r\n"));
    EXPECT_TRUE(text->contains("DEV_UB 2&9999&0&60000&mm&Millimetre&18&3&131\r\n")) << text->constData();
    EXPECT_TRUE(text->contains("DEV_EA Probe&Temperature&Thickness&:\r\n"));
    EXPECT_TRUE(text->contains("DEV_EB 65534&1&"));
    EXPECT_TRUE(
        text->contains("KLV 1 2 RUN1 01/12/26 09:05\r\n"
                       "ROW= 1 100 -5 UNIT= mm 7 Stop Thickness= 4 LINE= 3 DATE= 01/12/26 TIME= 10:31 "
                       "Probe= Thin\r\nEND\r\n"))
        << text->constData();
}

TEST(SimBluetooth, ItemsWithoutABluetoothFormAreRefused) {
    SimScriptDescription d;
    QString error;
    // Each item here must make the transfer return nothing and leave a message in error.
    for (const char* line : {"scan:1,2", "m1:5", "p0=9", "lp=0", "u9 1"}) {
        EXPECT_FALSE(SimBluetoothText::Transfer(OneFile(line), d, &error)) << line;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(SimBluetoothText::Transfer(OneFile("1", "RUN 1"), d, &error)); // a name is one token
}

TEST(SimBluetooth, PrintedTextHoldsTheReadings) {
    // The printed form keeps the model line, the file's name and date, and only the readings: u1
    // and m0:1 drop out, leaving "1 2 3".
    const QByteArray printed = SimBluetoothText::Printed(OneFile("1 2 u1 3 m0:1"), SimScriptDescription());
    EXPECT_EQ(printed, QByteArray("\rTV-105\r\nRUN1 01/12/26 09:05\r\n1 2 3\r\n"));
}

} // namespace
