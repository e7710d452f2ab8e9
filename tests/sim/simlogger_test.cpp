// The simulator's data logger: its fixture keys, its own encoding of the word stream and the
// layout of directory and files in memory.
#include "SimFixture.h"
#include "SimInstrument.h"
#include "SimLogger.h"

#include <gtest/gtest.h>

namespace {

// On a parse failure the test fails with the parser's message and goes on with a default fixture.
SimFixture Parse(const QString& text) {
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    EXPECT_TRUE(fixture.has_value()) << qPrintable(error);
    return fixture.value_or(SimFixture{});
}

// Reads n bytes from at as one big-endian number; at() throws if they run past the end.
uint32_t Field(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | b.at(at + k);
    return v;
}

TEST(SimLoggerEncode, ItemsBecomeTheirWords) {
    struct Case {
        uint16_t enables;
        QString line;
        std::vector<uint16_t> words; // after the line start, before the closing word
    };
    // With 0x200 a reading takes two words, 65538 giving 0x0001 0x0002; with 0x001 a negative
    // reading sets the top bit over its magnitude, -5 giving 0x8005 and -32703 giving 0xFFBF; m0:n
    // gives 0xFFC3+n and m1:n gives 0xFFE0+n.
    const std::vector<Case> cases = {
        {0, "100 200", {100, 200}},
        {0x200, "65538 -1", {0x0001, 0x0002, 0x3FFF, 0xFFFE}},
        {0x001, "-5 7 -32703", {0x8005, 7, 0xFFBF}},
        {0x200, "-65535 65534", {0x3FFF, 0x0000, 0x0000, 0xFFFE}},
        {0, "u3 12 scan:10,20", {0xFFD3, 12, 0xFFC1, 10, 20, 0xFFC2}},
        {0, "m0:0 m0:12 m1:0 m1:15", {0xFFC3, 0xFFCF, 0xFFE0, 0xFFEF}},
        {0, "lp=42 p3=7 dec=2", {0xFFFE, 42, 0xFFF3, 7, 0xFFF0, 2}},
        // 1 December 2026, 10:30: date word day << 11 | month << 7 | 26, time word 10 << 8 | 30.
        {0, "at=2026-12-01T10:30", {0xFFFD, 1 << 11 | 12 << 7 | 26, 0xFFFC, 10 << 8 | 30}},
    };
    for (const Case& c : cases) {
        SimLoggerFile file;
        file.lines = {c.line};
        std::vector<int32_t> readings;
        const auto words = SimLogger::encode(file, c.enables, &readings, nullptr);
        ASSERT_TRUE(words.has_value()) << qPrintable(c.line);
        // Every encoded file opens with the line word 0xFFC0 and ends with the closing word
        // 0xFFFF, around the case's own words.
        std::vector<uint16_t> expected{0xFFC0};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        expected.push_back(0xFFFF);
        EXPECT_EQ(*words, expected) << qPrintable(c.line);
    }
}

TEST(SimLoggerEncode, RefusesWhatTheInstrumentCannotWrite) {
    // 65472 is 0xFFC0, the line word itself; with enables 0x001 a single word holds at most 32767,
    // so 40000 fails; without it, -1 fails.
    for (const auto& [enables, line] : std::vector<std::pair<uint16_t, QString>>{{0, "-1"},
                                                                                 {0, "65472"},
                                                                                 {0x001, "40000"},
                                                                                 {0, "m0:13"},
                                                                                 {0, "scan:0"},
                                                                                 {0, "p14=1"},
                                                                                 {0, "x"}}) {
        SimLoggerFile file;
        file.lines = {line};
        QString error;
        EXPECT_FALSE(SimLogger::encode(file, enables, nullptr, &error).has_value()) << qPrintable(line);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(SimLoggerLayout, DirectoryAndFilesInMemoryAndIdentityBlock) {
    // The logger begins at 0x020000 with a 64-byte directory of two 32-byte entries, so the first
    // file's words start at 0x020040.
    const SimFixture fixture = Parse("logger_begin = 0x020000\n"
                                     "file = RUN-1\n"
                                     "file_time = 2026-12-01T10:30\n"
                                     "file_labels = 5 2\n"
                                     "line = 1 2 3\n"
                                     "file = LAST\n"
                                     "file_end = open\n"
                                     "line = 9\n");
    const SimLogger::Built built = SimLogger::build(fixture.logger, fixture.enables);
    ASSERT_TRUE(built.error.isEmpty()) << qPrintable(built.error);
    ASSERT_EQ(built.memory.size(), 3u);
    const std::vector<uint8_t>& dir = built.memory[0].bytes;
    EXPECT_EQ(built.memory[0].addr, 0x020000u);
    ASSERT_EQ(dir.size(), 64u);
    // The name fills bytes 0 to 4 and a zero byte ends it.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dir.data()), 5), "RUN-1");
    EXPECT_EQ(dir[5], 0);
    // Date word in bytes 15-16: 1<<11 | 12<<7 | 26 = 0x0E1A; time word in bytes 17-18: 10<<8 | 30
    // = 0x0A1E.
    EXPECT_EQ(Field(dir, 15, 2), (1u << 11 | 12u << 7 | 26u));
    EXPECT_EQ(Field(dir, 17, 2), (10u << 8 | 30u));
    // Start address in three bytes at 19; the end in two bytes at 22 is the low word of the
    // address past the file's five words (line, three readings, closing word), 0x0040 + 10.
    EXPECT_EQ(Field(dir, 19, 3), 0x020040u);
    EXPECT_EQ(Field(dir, 22, 2), 0x0040u + 10u); // five words
    EXPECT_EQ(dir[24], 5);
    EXPECT_EQ(dir[25], 2);
    // The second file follows at 0x02004A, and file_end = open makes its end field 0xFFFF.
    EXPECT_EQ(Field(dir, 32 + 19, 3), 0x02004Au);
    EXPECT_EQ(Field(dir, 32 + 22, 2), 0xFFFFu);
    EXPECT_EQ(built.readings, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {9}}));

    const SimInstrument::Packet block = SimInstrument(fixture).identityBlock();
    const std::vector<uint8_t> id(block.begin(), block.end());
    // Bytes 17-19 give the logger's start; bytes 21-23 give the end of the last file, 0x02004A
    // plus its three words (line, 9, closing word) = 0x020050; bytes 25-27 give the same end
    // counted from 0x020000.
    EXPECT_EQ(Field(id, 17, 3), 0x020000u);
    EXPECT_EQ(Field(id, 21, 3), 0x02004Au + 6u);
    EXPECT_EQ(Field(id, 25, 3), 0x4Au + 6u);
    EXPECT_EQ(Field(id, 28, 2), 64u);
}

// An instrument that gives a file's end as the address of its closing word, not past it.
TEST(SimLoggerLayout, DirectoryEndAtTheClosingWord) {
    // With file_end = closing, the end field names the closing word itself: the start plus 8 bytes
    // (line word and three readings), in 16 bits.
    const SimFixture fixture = Parse("file = RUN-1\nfile_end = closing\nline = 1 2 3\n");
    const SimLogger::Built built = SimLogger::build(fixture.logger, fixture.enables);
    ASSERT_TRUE(built.error.isEmpty()) << qPrintable(built.error);
    ASSERT_EQ(built.memory.size(), 2u);
    const std::vector<uint8_t>& file = built.memory[1].bytes;
    ASSERT_EQ(file.size(), 10u); // line, three readings, closing word
    EXPECT_EQ(Field(file, 8, 2), 0xFFFFu);
    EXPECT_EQ(Field(built.memory[0].bytes, 22, 2), (built.memory[1].addr + 8) & 0xFFFF);
}

TEST(SimLoggerLayout, LinesWithoutAFileMakeALoggerWithoutDirectory) {
    // With no file key there is no directory table: one memory piece at 0x040000 holds the line
    // word, 4, 5 and the closing word.
    const SimFixture fixture = Parse("line = 4 5\n");
    const SimLogger::Built built = SimLogger::build(fixture.logger, 0);
    EXPECT_EQ(built.layout.table, 0);
    ASSERT_EQ(built.memory.size(), 1u);
    EXPECT_EQ(built.memory[0].addr, 0x040000u);
    EXPECT_EQ(built.layout.size, 8u); // from the bank's start: the file's four words
    // A file may not follow loose lines, and file_time needs a file before it.
    EXPECT_FALSE(SimFixture::parse("line = 1\nfile = LATE\n").has_value());
    EXPECT_FALSE(SimFixture::parse("file_time = 2026-01-01T00:00\n").has_value());
}

} // namespace
