// The script parser over a memory image: value records, lists, unit descriptors, language texts, the
// information block, and damaged scripts.
#include "ScriptTestSupport.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "link/DevScript.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace DevScript;
using ScriptTest::ImageMemory;
using ScriptTest::MemRead;
using Bytes = std::vector<uint8_t>;

namespace {

class ScriptParse : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        UnitManager::Reset();
        LanguageManager::Reset();
        ClearScript();
    }
    void TearDown() override {
        Reset();
        UnitManager::Reset();
        LanguageManager::Reset();
    }
    ParseResult parse(const Bytes& script) { return ParseScriptBytes(script, mem); }

    ImageMemory mem;
    TestSupport::MessageBoxRecorder boxes;
};

const DevValue& Cell(int g, int t) {
    return DevTables::Get().DevVar[g][t].Value;
}

QDateTime Utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST_F(ScriptParse, ClearScriptMarksEveryCellWithoutValue) {
    Reset();
    EXPECT_EQ(DevTables::Get().DevVar[5][255].Type, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Cell(0, 16)));
    DevTables::Get().LabPars[2].Name = "kept";
    ClearScript();
    EXPECT_EQ(DevTables::Get().DevVar[5][255].Type, 255);
    EXPECT_EQ(Cell(3, 7), DevValue(NoValue));
    EXPECT_EQ(DevTables::Get().LabKeys[15].Code, -32768);
    EXPECT_EQ(DevTables::Get().LabPars[2].Name, "kept"); // not the script's to clear
}

TEST_F(ScriptParse, InlineValues) {
    const Bytes script = {
        0x01, 0x10, 0xA5,                               // (0,16) type 1
        0x22, 0x11, 0xBE, 0xEF,                         // (1,17) type 2
        0x43, 0x12, 0xFF, 0xFF, 0xFF, 0xFE,             // (2,18) type 3: -2
        0x64, 0x13, 'A',  0xB5, 'm',  0,                // (3,19) type 4, code page 1252
        0x86, 0x14, 0x59, 0x58, 0x23, 0x31, 0x12, 0x23, // (4,20) type 6: s m h d m y
        0xA7, 0x15,                                     // (5,21) type 7: no body
        0x00, 0x00,                                     // the end
        0x01, 0x20, 0x01,                               // not reached
    };
    EXPECT_EQ(parse(script), ParseResult::Complete);
    EXPECT_EQ(Cell(0, 16), DevValue(uint8_t(0xA5)));
    EXPECT_EQ(Cell(1, 17), DevValue(int32_t(0xBEEF)));
    EXPECT_EQ(Cell(2, 18), DevValue(int32_t(-2)));
    EXPECT_EQ(Cell(3, 19), DevValue(QString("A\u00B5m")));
    EXPECT_EQ(Cell(4, 20), DevValue(Utc(2023, 12, 31, 23, 58, 59)));
    EXPECT_EQ(DevTables::Get().DevVar[5][21].Type, 7);
    EXPECT_EQ(Cell(5, 21), DevValue(NoValue));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][0].Type, 0);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][32].Type, 255);
    EXPECT_TRUE(mem.reads.empty());
}

TEST_F(ScriptParse, FirstByteZeroParsesOneRecord) {
    EXPECT_EQ(parse({0x00, 0x07, 0x01, 0x10, 0x05}), ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][7].Type, 0);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Type, 255);
}

TEST_F(ScriptParse, IndirectValuesAndTheReadsTheyIssue) {
    mem.putRam(0x8000, {0xFF, 0xFF});                          // type 17: -1 -> 1
    mem.putRam(0x8010, {0x80, 0x00});                          // type 17: &H8000 -> 0
    mem.putRam(0x8020, {0x7F, 0xFF});                          // type 17: 32767
    mem.putRam(0x8030, {0xFF, 0xFF, 0xFF, 0xFF});              // type 18: -1 -> 1
    mem.putRam(0x8040, {0x80, 0x00, 0x00, 0x00});              // type 18: 0
    mem.putRam(0x8050, {0xFF, 0xFF, 0xFF, 0xF9});              // type 12: -7
    mem.putRam(0x0100, {'a', 'b', 'c', 0});                    // type 13
    mem.putRam(0x0200, {0x05, 0x04, 0x03, 0x31, 0x12, 0x99});  // type 15: s m h d m y
    mem.putFar(0x20000, {0x12, 0x34, 0x56, 0x78});             // types 19, 20, 21
    mem.putFar(0x20100, {0x10, 0x20, 0x30, 0x01, 0x02, 0x03}); // type 25: h m s d m y
    const Bytes script = {
        0x91, 0x01, 0x80, 0x00, // (4,1) type 17
        0x91, 0x02, 0x80, 0x10, 0x91, 0x03, 0x80, 0x20, 0x92, 0x04,
        0x80, 0x30, 0x92, 0x05, 0x80, 0x40, 0x8C, 0x06, 0x80, 0x50, // (4,6) type 12
        0x8D, 0x07, 0x01, 0x00, 0x05,                               // (4,7) type 13 with its length byte
        0x8F, 0x08, 0x02, 0x00,                                     // (4,8) type 15
        0x93, 0x09, 0x02, 0x00, 0x00,                               // (4,9) type 19
        0x94, 0x0A, 0x02, 0x00, 0x00,                               // (4,10) type 20
        0x95, 0x0B, 0x02, 0x00, 0x00,                               // (4,11) type 21
        0x99, 0x0C, 0x02, 0x01, 0x00,                               // (4,12) type 25
        0x9A, 0x0D, 0x02, 0x00, 0x01,                               // (4,13) type 26
    };
    EXPECT_EQ(parse(script), ParseResult::Complete);
    EXPECT_EQ(Cell(4, 1), DevValue(int32_t(1)));
    EXPECT_EQ(Cell(4, 2), DevValue(int32_t(0)));
    EXPECT_EQ(Cell(4, 3), DevValue(int32_t(32767)));
    EXPECT_EQ(Cell(4, 4), DevValue(int32_t(1)));
    EXPECT_EQ(Cell(4, 5), DevValue(int32_t(0)));
    EXPECT_EQ(Cell(4, 6), DevValue(int32_t(-7)));
    EXPECT_EQ(Cell(4, 7), DevValue(QString("abc")));
    EXPECT_EQ(DevTables::Get().DevVar[4][7].Len, 5);
    EXPECT_EQ(DevTables::Get().DevVar[4][7].NearAddr, 0x0100);
    EXPECT_EQ(Cell(4, 8), DevValue(Utc(1999, 12, 31, 3, 4, 5)));
    EXPECT_EQ(Cell(4, 9), DevValue(uint8_t(0x12)));
    EXPECT_EQ(Cell(4, 10), DevValue(int32_t(0x1234)));
    EXPECT_EQ(Cell(4, 11), DevValue(int32_t(0x12345678)));
    EXPECT_EQ(DevTables::Get().DevVar[4][11].FarAddr, 0x20000);
    EXPECT_EQ(Cell(4, 12), DevValue(Utc(2003, 2, 1, 10, 20, 30)));
    EXPECT_EQ(Cell(4, 13), DevValue(uint8_t(0x34)));
    const std::vector<MemRead> expected = {
        {false, 0x8000, 8}, {false, 0x8010, 8},  {false, 0x8020, 8},  {false, 0x8030, 8}, {false, 0x8040, 8},
        {false, 0x8050, 8}, {false, 0x0100, 63}, {false, 0x0200, 10}, {true, 0x20000, 8}, {true, 0x20000, 8},
        {true, 0x20000, 8}, {true, 0x20100, 10}, {true, 0x20001, 8},
    };
    EXPECT_EQ(mem.reads, expected);
}

TEST_F(ScriptParse, InformationBlockFillsItsCells) {
    // A type-24 block at (0,1): 29 bytes, date hour first.
    mem.putFar(0x30000,
               {0x10, 0x20, 0x30, 0x17, 0x05, 0x24, 0x30, 0x39, 3,    7,    1,    0x00, 0x01, 0x86, 0xA0,
                0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2A, 0x02, 0x03, 0x01, 0x04, 0x00, 0x09});
    EXPECT_EQ(parse({0x18, 0x01, 0x03, 0x00, 0x00, 29}), ParseResult::Complete);
    EXPECT_EQ(mem.reads, (std::vector<MemRead>{{true, 0x30000, 29}}));
    EXPECT_EQ(Cell(0, 21), DevValue(Utc(2024, 5, 17, 10, 20, 30)));
    EXPECT_EQ(Cell(0, 22), DevValue(int32_t(12345)));
    EXPECT_EQ(Cell(0, 23), DevValue(uint8_t(3)));
    EXPECT_EQ(Cell(0, 24), DevValue(uint8_t(7)));
    EXPECT_EQ(Cell(0, 25), DevValue(uint8_t(1)));
    EXPECT_EQ(Cell(0, 26), DevValue(int32_t(100000)));
    EXPECT_EQ(Cell(0, 27), DevValue(int32_t(-1)));
    EXPECT_EQ(Cell(0, 28), DevValue(int32_t(42)));
    EXPECT_EQ(Cell(0, 29), DevValue(NoValue));
    EXPECT_EQ(Cell(0, 30), DevValue(int32_t(0x0203)));
    EXPECT_EQ(Cell(0, 31), DevValue(int32_t(0x0104)));
    EXPECT_EQ(Cell(0, 32), DevValue(int32_t(9)));
}

TEST_F(ScriptParse, InformationFromAByteRecordKeepsItsOffsetOfOne) {
    // Type 5 fills the buffer from position 1, so the decoded fields move by one.
    EXPECT_EQ(parse({0x05, 0x01, 8, 0, 0, 0, 0, 0, 0, 0x12, 0x34}), ParseResult::Complete);
    EXPECT_EQ(Cell(0, 22), DevValue(int32_t(0x0012)));
    EXPECT_EQ(Cell(0, 23), DevValue(uint8_t(0x34)));
}

TEST_F(ScriptParse, LanguageIndexedTextFollowsTheCurrentLanguage) {
    // Offsets table at &H21000; the texts lie at the bank &H20000 plus their offsets.
    mem.putFar(0x21000, {0x11, 0x00, 0x11, 0x10, 0x11, 0x20, 0x11, 0x30});
    mem.putFarText(0x21100, "English");
    mem.putFarText(0x21110, "Deutsch");
    mem.putFarText(0x21120, "Francais");
    mem.putFarText(0x21130, "Italiano");
    const Bytes script = {0x17, 0x12, 0x02, 0x10, 0x00, 64};
    for (auto [language, text] : {std::pair{0, "English"}, {1, "Deutsch"}, {3, "Italiano"}}) {
        LanguageManager::CurLanguage() = static_cast<int16_t>(language);
        mem.reads.clear();
        EXPECT_EQ(parse(script), ParseResult::Complete);
        EXPECT_EQ(Cell(0, 18), DevValue(QString(text))) << language;
        EXPECT_EQ(mem.reads,
                  (std::vector<MemRead>{{true, 0x21000, 63}, {true, 0x21100 + 0x10 * language, 63}}));
    }
    // A language past the end of the table read gives no text, and reads no further.
    LanguageManager::CurLanguage() = 40;
    EXPECT_EQ(parse(script), ParseResult::Complete);
    EXPECT_EQ(Cell(0, 18), DevValue(QString()));
}

TEST_F(ScriptParse, PointerListsStopAtTheEndMarkZeroOrSixteenEntries) {
    struct Case {
        const char* what;
        std::vector<uint16_t> offsets;
        int filled;
    };
    const Case cases[] = {
        {"first offset &HFFFF", {0xFFFF, 0x0200}, 0},
        {"stops at &HFFFF", {0x0200, 0x0210, 0xFFFF, 0x0220}, 2},
        {"stops at 0", {0x0200, 0x0000, 0x0210}, 1},
        {"full table", std::vector<uint16_t>(20, 0x0200), 16},
    };
    for (const Case& c : cases) {
        ClearScript();
        mem.reads.clear();
        std::fill(mem.far.begin() + 0x10000, mem.far.begin() + 0x10100, 0xFF);
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            mem.far[0x10000 + 2 * k] = static_cast<uint8_t>(c.offsets[k] >> 8);
            mem.far[0x10001 + 2 * k] = static_cast<uint8_t>(c.offsets[k]);
        }
        mem.putFarText(0x10200, "one");
        mem.putFarText(0x10210, "two");
        mem.putFarText(0x10220, "three");
        // (2,&H80) marker names, elements of type 22.
        EXPECT_EQ(parse({0x56, 0x80, 0x01, 0x00, 0x00}), ParseResult::Complete) << c.what;
        int filled = 0;
        for (const QString& n : DevTables::Get().ParamName0) filled += n.isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, c.filled) << c.what;
        EXPECT_EQ(mem.reads.front(), (MemRead{true, 0x10000, 63})) << c.what;
        EXPECT_EQ(mem.reads.size(), static_cast<size_t>(1 + c.filled)) << c.what;
        if (c.filled >= 2) {
            EXPECT_EQ(DevTables::Get().ParamName0[1], c.offsets[1] == 0x0210 ? "two" : "one");
        }
    }
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::MarkerNames0].Type, 22);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::MarkerNames0].FarAddr, 0x10000);
}

TEST_F(ScriptParse, ByteListsAndListsOfEveryTarget) {
    LanguageManager::LangText()[Txt::LanguageNames] = "English";
    LanguageManager::LangText()[Txt::LangSpanish] = "Deutsch";
    mem.putFar(0x10000, {1, 2, 0xFF, 3});                      // languages
    mem.putFar(0x10010, {11, 20, 0});                          // live-variable types
    mem.putFar(0x10020, {0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF}); // live-variable pointers
    mem.putRam(0x0100, {0x12, 0x34});                          // type 11 in RAM at the offset
    mem.putFar(0x10200, {0xAB, 0xCD});                         // type 20 at bank + offset
    mem.putFar(0x10030, {0x03, 0x00, 0x03, 0x10, 0xFF, 0xFF}); // key names
    mem.putFarText(0x10300, "Zero");
    mem.putFarText(0x10310, "Enter");
    mem.putFar(0x10040, {0x04, 0x00, 0xFF, 0xFF}); // key codes, type 21
    mem.putFar(0x10400, {0xFF, 0xFF, 0xFF, 0xFE});
    mem.putFar(0x10050, {0x04, 0x00, 0xFF, 0xFF}); // lab-parameter types, type 19
    mem.putFar(0x10060, {0x03, 0x00, 0xFF, 0xFF}); // strings (1,&H93), type 22
    const Bytes script = {
        0x20, 0x82, 0x01, 0x00, 0x00, // (1,&H82) languages
        0x00, 0x80, 0x01, 0x00, 0x10, // (0,&H80) live-variable types (group 0, type 0, not the end: tag)
        0x00, 0x81, 0x01, 0x00, 0x20, // (0,&H81)
        0x76, 0x80, 0x01, 0x00, 0x30, // (3,&H80) type 22
        0x75, 0x81, 0x01, 0x00, 0x40, // (3,&H81) type 21
        0x73, 0x82, 0x01, 0x00, 0x50, // (3,&H82) type 19
        0x36, 0x93, 0x01, 0x00, 0x60, // (1,&H93) type 22
        0x36, 0x98, 0x01, 0x00, 0x60, // (1,&H98): read, stores nothing
    };
    // A record whose first byte is 0 ends the parse: the live-variable types end it here.
    EXPECT_EQ(parse(script), ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().DevLangs[0].Code, 1);
    EXPECT_EQ(DevTables::Get().DevLangs[1].Name, "Deutsch");
    EXPECT_EQ(DevTables::Get().DevLangs[2].Code, 0);
    EXPECT_EQ(DevTables::Get().LiveVars[0].Type, 11);
    EXPECT_EQ(DevTables::Get().LiveVars[1].Type, 20);
    EXPECT_EQ(DevTables::Get().LiveVars[2].Type, 0);
    EXPECT_TRUE(DevTables::Get().LabKeys[0].Name.isEmpty()); // after the end

    // Without the end the rest is read too.
    Bytes rest(script.begin() + 5, script.end());
    rest[0] = 0x0A; // (0,&H80) as type 10
    rest[5] = 0x0A;
    EXPECT_EQ(parse(rest), ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().LiveVars[0].Addr, 0x0100);
    EXPECT_EQ(DevTables::Get().LiveVars[0].Value, DevValue(int32_t(0x1234)));
    EXPECT_EQ(DevTables::Get().LiveVars[1].Addr, 0x10200);
    EXPECT_EQ(DevTables::Get().LiveVars[1].Value, DevValue(int32_t(0xABCD)));
    EXPECT_EQ(DevTables::Get().LabKeys[0].Name, "Zero");
    EXPECT_EQ(DevTables::Get().LabKeys[1].Name, "Enter");
    EXPECT_EQ(DevTables::Get().LabKeys[0].Code, -2);
    EXPECT_EQ(DevTables::Get().LabKeys[1].Code, -32768);
    EXPECT_EQ(DevTables::Get().LabPars[0].Type, 0xFF);
    EXPECT_EQ(DevTables::Get().Strings2[3][0], "Zero");
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Settings][0x98].FarAddr, 0x10060);
}

TEST_F(ScriptParse, UnitDescriptorsOfBothLayoutsFillEveryField) {
    // Descriptor: decimals (bit 7 dropped), threshold, min, max, symbol offset, name offset, 4 unused,
    // then layout A: aux, conversion id, exponent; layout B: conversion id, exponent.
    mem.putFar(0x10400,
               {0x82, 0x27, 0x0F, 0x00, 0x05, 0xEA, 0x60, 0x05, 0x00, 0x05, 0x10, 0, 0, 0, 0, 0x11, 3, 0x83});
    mem.putFar(0x10500, {0x80, 'm', 0});           // symbol, micro sign at 128
    mem.putFar(0x10510, {0x05, 0x20, 0x05, 0x30}); // name offsets per language
    mem.putFarText(0x10520, "Micrometre");
    mem.putFar(0x10530, {0x80, 'm', 'e', 't', 'e', 'r', 0});
    mem.putFar(0x10000, {0x04, 0x00, 0xFF, 0xFF});             // layout A list
    mem.putFar(0x10010, {0xFF, 0xFE, 0x04, 0x00, 0xFF, 0xFF}); // layout B list, first entry free
    LanguageManager::CurLanguage() = 1;
    const Bytes script = {
        0x21, 0x80, 0x01, 0x00, 0x00, // (1,&H80) units, layout A
        0x41, 0x83, 0x01, 0x00, 0x10, // (2,&H83) parameter units, layout B
        0x21, 0x81, 0x01, 0x00, 0x10, // (1,&H81) second units, layout B
    };
    UnitManager::ParamUnits()[0].InUse = true;
    EXPECT_EQ(parse(script), ParseResult::Complete);
    const UnitManager::UnitDef& a = UnitManager::Units()[0];
    EXPECT_TRUE(a.InUse);
    EXPECT_EQ(a.Decimals, 2);
    EXPECT_EQ(a.Threshold, 9999);
    EXPECT_EQ(a.Min, 5);
    EXPECT_EQ(a.Max, 60000);
    EXPECT_EQ(a.Symbol, QString("\u00B5m"));
    EXPECT_EQ(a.Name, QString("\u00B5meter"));
    EXPECT_EQ(a.AuxByte, 0x11);
    EXPECT_EQ(a.ConvId, 3);
    EXPECT_EQ(a.Exponent, 0x83);
    EXPECT_FALSE(UnitManager::Units()[1].InUse);

    // Layout B in the parameter units: a free first entry, the same descriptor read as B.
    EXPECT_FALSE(UnitManager::ParamUnits()[0].InUse);
    const UnitManager::UnitDef& b = UnitManager::ParamUnits()[1];
    EXPECT_TRUE(b.InUse);
    EXPECT_EQ(b.ConvId, 0x11);
    EXPECT_EQ(b.Exponent, 3);
    EXPECT_EQ(b.Symbol, QString(QChar(0x20AC)) + "m"); // no micro-sign fix outside the unit tables
    EXPECT_EQ(b.Name, QString(QChar(0x20AC)) + "meter");
    EXPECT_EQ(b.Decimals, 2);
    EXPECT_EQ(b.Threshold, 9999);
    EXPECT_EQ(b.Min, 5);
    EXPECT_EQ(b.Max, 60000);
    EXPECT_EQ(b.AuxByte, 0);
    // (1,&H81): layout B with the micro-sign fix; &HFFFE is an ordinary pointer there.
    EXPECT_TRUE(UnitManager::Units2()[1].InUse);
    EXPECT_EQ(UnitManager::Units2()[1].Symbol, QString("\u00B5m"));
    EXPECT_EQ(UnitManager::Units2()[1].ConvId, 0x11);
}

TEST_F(ScriptParse, EachUnitListFillsItsOwnTable) {
    mem.putFar(0x10400, {0x01, 0, 0, 0, 0, 0, 0, 0x05, 0x00, 0x05, 0x10, 0, 0, 0, 0, 7, 8, 9});
    mem.putFarText(0x10500, "u");
    mem.putFar(0x10510, {0x05, 0x00});
    mem.putFar(0x10000, {0xFF, 0xFE, 0x04, 0x00, 0xFF, 0xFF}); // first entry &HFFFE
    struct Case {
        uint8_t head;
        uint8_t tag;
        UnitManager::UnitTable* table;
        bool firstFree; // &HFFFE leaves the entry free there, elsewhere it is read as a descriptor
    };
    const Case cases[] = {
        {0x00 | 1, 0x83, &UnitManager::LiveVarUnits(), false},
        {0x20 | 1, 0x80, &UnitManager::Units(), false},
        {0x20 | 1, 0x81, &UnitManager::Units2(), false},
        {0x20 | 1, 0x86, &UnitManager::LiveVar2Units(), true},
        {0x40 | 1, 0x83, &UnitManager::ParamUnits(), true},
        {0x60 | 1, 0x84, &UnitManager::LabParUnits(), false},
    };
    for (const Case& c : cases) {
        UnitManager::Reset();
        EXPECT_EQ(parse({c.head, c.tag, 0x01, 0x00, 0x00}), ParseResult::Complete);
        EXPECT_EQ((*c.table)[0].InUse, !c.firstFree) << int(c.tag);
        EXPECT_TRUE((*c.table)[1].InUse) << int(c.tag);
        EXPECT_EQ((*c.table)[1].Symbol, "u") << int(c.tag);
        EXPECT_FALSE((*c.table)[2].InUse) << int(c.tag);
        int filled = 0;
        for (auto* t :
             {&UnitManager::LiveVarUnits(), &UnitManager::Units(), &UnitManager::Units2(),
              &UnitManager::LiveVar2Units(), &UnitManager::ParamUnits(), &UnitManager::LabParUnits()}) {
            filled += (*t)[1].InUse ? 1 : 0;
        }
        EXPECT_EQ(filled, 1) << int(c.tag);
    }
}

TEST_F(ScriptParse, RecordsCutByTheScriptsEndAreDroppedAndEndTheParse) {
    struct Case {
        const char* what;
        Bytes tail;
    };
    const Bytes good = {0x01, 0x10, 0x42}; // (0,16) = &H42, before the cut
    const Case cases[] = {
        {"record head without its tag", {0x81}},
        {"type 3 cut short", {0x83, 0x01, 0x12, 0x34}},
        {"text without its end", {0x84, 0x01, 'a', 'b'}},
        {"info bytes cut short", {0x85, 0x01, 10, 1, 2}},
        {"date cut short", {0x86, 0x01, 1, 2, 3}},
        {"far address cut short", {0x93, 0x01, 0x01, 0x00}},
        {"length byte missing", {0x96, 0x01, 0x01, 0x00, 0x00}},
        {"list address cut short", {0x56, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        ClearScript();
        Bytes script = good;
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(parse(script), ParseResult::Damaged) << c.what;
        EXPECT_EQ(DevScript::Get().LastParseResult, ParseResult::Damaged) << c.what;
        EXPECT_EQ(Cell(0, 16), DevValue(uint8_t(0x42))) << c.what;
        EXPECT_EQ(DevTables::Get().DevVar[4][1].Type, 255) << c.what; // the cut record left no trace
    }
}

// What the instrument may send and the parser takes as it comes: records of the groups without
// cells are passed over, a text is cut after 64 characters and the byte after them skipped, a reply
// that comes back short reads as 0 where its bytes are missing. The records after them still count.
TEST_F(ScriptParse, IrregularRecordsAreTakenAsTheInstrumentSendsThem) {
    const Bytes after = {0x81, 0x06, 0x07}; // (4,6) = 7
    const auto with = [&](Bytes irregular) {
        irregular.insert(irregular.end(), after.begin(), after.end());
        return irregular;
    };

    // Groups 6 and 7: value and list records, read past without a memory read.
    for (const Bytes& record :
         {Bytes{0xE1, 0x05, 0x33}, Bytes{0xF3, 0x05, 0x01, 0x00, 0x00}, Bytes{0xD6, 0x80, 0x01, 0x00, 0x00},
          Bytes{0xF8, 0x90, 0x01, 0x00, 0x00, 9}}) {
        ClearScript();
        mem.reads.clear();
        EXPECT_EQ(parse(with(record)), ParseResult::Complete) << int(record[0]);
        EXPECT_TRUE(mem.reads.empty()) << int(record[0]);
        EXPECT_EQ(Cell(4, 6), DevValue(uint8_t(7))) << int(record[0]);
    }

    // A text of 67 characters: 64 are taken, the 65th is skipped, and the last two with the text's
    // end byte are the next record: (4,0x32) of type 1 holding 0.
    ClearScript();
    Bytes text = {0x84, 0x05};
    text.insert(text.end(), 64, 'x');
    text.insert(text.end(), {'y', 0x81, 0x32, 0});
    EXPECT_EQ(parse(with(text)), ParseResult::Complete);
    EXPECT_EQ(Cell(4, 5), DevValue(QString(64, 'x')));
    EXPECT_EQ(Cell(4, 0x32), DevValue(uint8_t(0)));
    EXPECT_EQ(Cell(4, 6), DevValue(uint8_t(7)));

    // Replies cut by the end of the memory: a 32-bit RAM value and the table of a name list.
    ClearScript();
    mem.putRam(0xFFFE, {0x12, 0x34});              // RAM ends at 0x10000
    mem.putFar(0x3FFFC, {0x02, 0x00, 0x02, 0x10}); // two names, then the end of the memory
    mem.putFarText(0x30200, "Start");
    mem.putFarText(0x30210, "Stop");
    const Bytes value = {0x8C, 0x07, 0xFF, 0xFE};
    const Bytes list = {0x56, 0x80, 0x03, 0xFF, 0xFC};
    Bytes both = value;
    both.insert(both.end(), list.begin(), list.end());
    EXPECT_EQ(parse(with(both)), ParseResult::Damaged) << "a short reply is noted";
    EXPECT_EQ(Cell(4, 7), DevValue(int32_t(0x12340000)));
    EXPECT_EQ(DevTables::Get().ParamName0[0], "Start");
    EXPECT_EQ(DevTables::Get().ParamName0[1], "Stop");
    EXPECT_EQ(DevTables::Get().ParamName0[2], "");
    EXPECT_EQ(Cell(4, 6), DevValue(uint8_t(7)));
}

TEST_F(ScriptParse, AFailedReadEndsTheParse) {
    mem.failAfter = 1;
    EXPECT_EQ(parse({0x93, 0x01, 0x02, 0x00, 0x00, 0x93, 0x02, 0x02, 0x00, 0x00, 0x81, 0x03, 0x05}),
              ParseResult::ReadFailed);
    EXPECT_EQ(Cell(4, 1), DevValue(uint8_t(0xFF)));
    EXPECT_EQ(DevTables::Get().DevVar[4][2].Type, 255);
    EXPECT_EQ(DevTables::Get().DevVar[4][3].Type, 255);
    EXPECT_EQ(mem.reads.size(), 2u);
}

TEST_F(ScriptParse, TextsFromMemoryStopAtSixtyFourCharacters) {
    for (int i = 0; i < 80; ++i) mem.far[0x20000 + i] = static_cast<uint8_t>('a' + i % 26);
    EXPECT_EQ(ReadTypedValue(0x20000, 22, mem),
              DevValue(QString("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl")));
    EXPECT_EQ(ValueText(ReadTypedValue(0x20000, 13, mem)).size(), 0); // RAM is zero there
    mem.putRam(0x0000, {'r', 'a', 'm'});
    EXPECT_EQ(ReadTypedValue(0x10000, 13, mem), DevValue(QString("ram"))); // a RAM address has 16 bits
}

TEST_F(ScriptParse, ListElementsByType) {
    mem.putRam(0x9000, {0x12, 0x34, 0x56, 0x78, 0x59, 0x58, 0x23, 0x31});
    mem.putFar(0x29000, {0xFE, 0xDC, 0xBA, 0x98, 0x05, 0x04, 0x03, 0x02});
    struct Case {
        uint8_t type;
        int32_t addr;
        DevValue value;
        MemRead read;
    };
    const Case cases[] = {
        {10, 0x9000, uint8_t(0x12), {false, 0x9000, 2}},
        {16, 0x9000, uint8_t(0x12), {false, 0x9000, 2}},
        {11, 0x9000, int32_t(0x1234), {false, 0x9000, 4}},
        {12, 0x9000, int32_t(0x12345678), {false, 0x9000, 8}},
        {14, 0x9000, DevValue(), {false, 0x9000, 63}},
        {19, 0x29000, uint8_t(0xFE), {true, 0x29000, 2}},
        {26, 0x29000, uint8_t(0xFE), {true, 0x29000, 2}},
        {20, 0x29000, int32_t(0xFEDC), {true, 0x29000, 4}},
        {21, 0x29000, int32_t(0xFEDCBA98), {true, 0x29000, 8}},
        {24, 0x29000, DevValue(), {true, 0x29000, 63}},
        {17, 0x9000, DevValue(), {}},
    };
    for (const Case& c : cases) {
        mem.reads.clear();
        EXPECT_EQ(ReadTypedValue(c.addr, c.type, mem), c.value) << int(c.type);
        const std::vector<MemRead> reads =
            c.read.count ? std::vector<MemRead>{c.read} : std::vector<MemRead>{};
        EXPECT_EQ(mem.reads, reads) << int(c.type);
    }
    // Dates of elements are stored seconds first, in RAM and in non-volatile memory.
    mem.putRam(0x9100, {0x05, 0x04, 0x03, 0x02, 0x01, 0x30});
    mem.putFar(0x29100, {0x05, 0x04, 0x03, 0x02, 0x01, 0x30});
    EXPECT_EQ(ReadTypedValue(0x9100, 15, mem), DevValue(Utc(1930, 1, 2, 3, 4, 5)));
    EXPECT_EQ(ReadTypedValue(0x29100, 25, mem), DevValue(Utc(1930, 1, 2, 3, 4, 5)));
}

TEST_F(ScriptParse, RefreshReadsTheVariableAgain) {
    mem.putRam(0x0100, {'x', 'y', 'z', 'w'});
    DevTables::Get().DevVar[4][1] = {13, 64, 0, 0x0100, QString("abc")};
    EXPECT_TRUE(RefreshParValue(4, 1, mem));
    EXPECT_EQ(mem.reads, (std::vector<MemRead>{{false, 0x0100, 3}}));
    EXPECT_EQ(Cell(4, 1), DevValue(QString("xyz")));

    mem.putFar(0x20000, {0x81, 0x02, 0x03, 0x04});
    DevTables::Get().DevVar[4][2] = {21, 0, 0x20000, 0, int32_t(0)};
    mem.reads.clear();
    EXPECT_TRUE(RefreshParValue(4, 2, mem));
    EXPECT_EQ(mem.reads, (std::vector<MemRead>{{true, 0x20000, 8}}));
    EXPECT_EQ(Cell(4, 2), DevValue(int32_t(0x81020304)));

    // A read that gets no reply says so and keeps the value.
    mem.putFar(0x20000, {0x00, 0x00, 0x00, 0x09});
    mem.failAfter = 0;
    EXPECT_FALSE(RefreshParValue(4, 2, mem));
    EXPECT_EQ(Cell(4, 2), DevValue(int32_t(0x81020304)));
    mem.failAfter = -1;

    DevTables::Get().DevVar[4][3] = {17, 0, 0, 0x0100, int32_t(5)};
    mem.reads.clear();
    EXPECT_FALSE(RefreshParValue(4, 3, mem)) << "a type read from no memory";
    EXPECT_TRUE(mem.reads.empty());
    EXPECT_EQ(Cell(4, 3), DevValue(int32_t(0)));
    EXPECT_FALSE(RefreshParValue(6, 3, mem)); // no such group: nothing happens
}
