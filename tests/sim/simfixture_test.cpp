// The simulator's fixture reader: lines the instrument could not hold are refused with their line.
#include "SimFixture.h"
#include "SimLogger.h"

#include <gtest/gtest.h>

namespace {

TEST(SimFixtureTest, LoggerLinesTheInstrumentCannotHoldAreRefusedNamingThem) {
    struct Case {
        const char* text;
        int line;        // the line named, 0: the fixture is good
        const char* why; // part of the message
    };
    const Case cases[] = {
        // Sign and magnitude: -32704 and below would be &HFFC0 and above.
        {"enables = 0x0001\nline = -32703 32767", 0, ""},
        {"enables = 0x0001\nline = 5 -32704", 2, "-32704 would be the reserved word &HFFC0"},
        {"enables = 0x0001\nline = 1\nline = -32767", 3, "&HFFFF"},
        // The capability bits may follow the lines they decide on.
        {"line = -32705\nenables = 1", 1, "&HFFC1"},
        // Two words: a low word of &HFFFF would end the file.
        {"enables = 0x0200\nline = 65534 65536 -65535", 0, ""},
        {"enables = 0x0200\nfile = A\nline = 65535", 3, "would end the file"},
        {"enables = 0x0200\nline = 1\nline = 2 -65536", 3, "would end the file"},
        {"enables = 0x0200\nline = 131071", 2, "would end the file"},
        // Arguments: 65535 would end the file.
        {"line = p3=65534 lp=65534", 0, ""},
        {"file = A\n\nline = 1 p3=65535", 3, "argument 65535"},
        {"line = lp=65535", 1, "argument 65535"},
        // A typo.
        {"# two files\nfile = A\nline = 100 2OO", 3, "bad logger item: 2OO"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto fixture = SimFixture::parse(c.text, &error);
        if (c.line == 0) {
            EXPECT_TRUE(fixture) << c.text << ": " << qPrintable(error);
            continue;
        }
        EXPECT_FALSE(fixture) << c.text;
        EXPECT_TRUE(error.startsWith(QString("line %1: ").arg(c.line)))
            << c.text << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(c.why)) << c.text << ": " << qPrintable(error);
    }
    QString error;
    EXPECT_FALSE(SimFixture::parse("enables = 1\nline = 5 -32704  # too low", &error));
    EXPECT_EQ(error, "line 2: reading -32704 would be the reserved word &HFFC0: line = 5 -32704");
}

} // namespace
