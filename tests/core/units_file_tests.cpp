// Reading the units file: the token grammar, the choice of file and what the user is told.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/UnitManager.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace UnitManager;

namespace {

// One row of the grammar table: the bytes read, the coefficients expected as (from, to, k, value)
// in the order they are stored, the conversion-off value if a "!" token set one, and the error
// number, 0 when the whole text reads.
struct UnitsCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::tuple<int, int, int, float>> stored; // from, to, k, value
    std::optional<uint8_t> convOff;
    int errorNumber;
};

// Each case runs under both locales of the instantiation, so the cases check that reading "2,5"
// and "0.25" does not depend on the locale's decimal sign.
class UnitsGrammar : public ::testing::TestWithParam<std::tuple<UnitsCase, const char*>> {};

TEST_P(UnitsGrammar, StoresCoefficients) {
    const auto& [c, locale] = GetParam();
    TestSupport::LocaleScope scope{QLocale(QString::fromLatin1(locale))};
    const UnitsParse parse = ParseUnitsBytes(c.bytes);
    std::vector<std::tuple<int, int, int, float>> stored;
    // Flattened to tuples so that one comparison checks count, order and every field of the stored
    // coefficients.
    for (const auto& s : parse.coefficients) stored.emplace_back(s.from, s.to, s.k, s.value);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(parse.convOff, c.convOff);
    EXPECT_EQ(parse.errorNumber, c.errorNumber) << parse.errorDescription.toStdString();
    // ok is expected exactly when the error number is 0. On an error the coefficients stored
    // before it are still compared, as in FifthCoefficientFails, where the first four remain.
    EXPECT_EQ(parse.ok, c.errorNumber == 0);
}

// The cases give the grammar. A number closed by X or x sets the from identity, by Y or y the to
// identity, by # the next coefficient k of that pair from 0 to 3, and by ! the conversion-off
// value. A 0 closed as k = 1 gives error 11, a fifth # gives error 9, and a from identity of 61 or
// 256 gives errors 9 and 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsGrammar,
    ::testing::Combine(
        ::testing::Values(
            UnitsCase{"OneEntry",
                      "1X2Y9#5#160#0#",
                      {{1, 2, 0, 9}, {1, 2, 1, 5}, {1, 2, 2, 160}, {1, 2, 3, 0}},
                      {},
                      0},
            UnitsCase{"LowerCaseMarkersAndNegative",
                      "2x1y5#9#-160#0#",
                      {{2, 1, 0, 5}, {2, 1, 1, 9}, {2, 1, 2, -160}, {2, 1, 3, 0}},
                      {},
                      0},
            UnitsCase{"CoefficientsBeforeAnyPairFillPairZero", "7#", {{0, 0, 0, 7}}, {}, 0},
            UnitsCase{"LineBreakInsideNumber", "1\r\n2#", {{0, 0, 0, 12}}, {}, 0},
            UnitsCase{"CommaAndPointBothDecimal", "2,5#0.25#", {{0, 0, 0, 2.5f}, {0, 0, 1, 0.25f}}, {}, 0},
            UnitsCase{"SwitchOff", "1!", {}, 1, 0},
            UnitsCase{"UnclosedTokenDropped", "3X4Y1#77", {{3, 4, 0, 1}}, {}, 0},
            UnitsCase{"FifthCoefficientFails",
                      "1X1Y1#2#3#4#5#",
                      {{1, 1, 0, 1}, {1, 1, 1, 2}, {1, 1, 2, 3}, {1, 1, 3, 4}},
                      {},
                      9},
            UnitsCase{"IdentityOutsideTableFails", "1X2Y3#61X2Y4#", {{1, 2, 0, 3}}, {}, 9},
            UnitsCase{"IdentityAbove255Fails", "256X", {}, {}, 6},
            UnitsCase{"TextIsNotANumber", "1X2Yabc#", {}, {}, 13},
            UnitsCase{"EmptyTokenIsNotANumber", "#", {}, {}, 13},
            UnitsCase{"HugeCoefficientFails", "1e39#", {}, {}, 6},
            UnitsCase{"ZeroDivisorFails", "1X2Y9#0#", {{1, 2, 0, 9}}, {}, 11}),
        ::testing::Values("de_DE", "en_US")),
    [](const auto& info) {
        // Test names read as case_locale, for example OneEntry_de_DE.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

class UnitsLoad : public ::testing::Test {
protected:
    // Texts 484 to 488 and 513 read back as "T" followed by their number, so each expectation
    // names the text it used. The presenter records every message and answers 1.
    void SetUp() override {
        Reset();
        LanguageManager::Reset();
        for (int n : {484, 485, 486, 487, 488, 513})
            LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t(1);
        });
    }
    // The presenter captures this fixture, so it is removed before the fixture goes away; the
    // tables are then reset for the next test.
    void TearDown() override {
        General::SetMessagePresenter({});
        Reset();
        LanguageManager::Reset();
    }

    TestSupport::ProgramFolderScope folder;
    std::vector<General::MessageRequest> messages;
};

TEST_F(UnitsLoad, ReadsTheProgramUnitsFile) {
    // Without a name, LoadUnitsFile reads basics.uni from the program folder. The CR LF between
    // the two entries is read like any line break.
    folder.write("basics.uni", "1X2Y9#5#160#0#\r\n3X4Y1#2#3#4#");
    LoadUnitsFile();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(UnitConvTable()[1][2], (std::array<float, 4>{9, 5, 160, 0}));
    EXPECT_EQ(UnitConvTable()[3][4], (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(UnitConvOff(), 0);
}

TEST_F(UnitsLoad, MissingFileIsReportedAndChangesNothing) {
    // This entry is set before the call, so its survival shows that a missing file clears nothing;
    // no basics.uni is written either.
    UnitConvTable()[1][2] = {9, 5, 160, 0};
    LoadUnitsFile();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 4);
    EXPECT_EQ(messages[0].title, "T484");
    // The text begins with error number 53 in the form "#n: ", the same form the reading errors
    // below use.
    EXPECT_TRUE(messages[0].text.startsWith("#53: ")) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].wait);
    EXPECT_EQ(UnitConvTable()[1][2], (std::array<float, 4>{9, 5, 160, 0}));
    EXPECT_FALSE(QFile::exists(folder.file("basics.uni")));
}

TEST_F(UnitsLoad, ShortFileIsReportedAndKept) {
    // Parsed, "1!" would set conversion off to 1 (see SwitchOff). UnitConvOff staying 0 shows the
    // short file is refused before its tokens are applied, and the file keeps its bytes.
    folder.write("basics.uni", "1!\r\n");
    LoadUnitsFile();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 4);
    EXPECT_EQ(messages[0].text, "T485");
    EXPECT_EQ(UnitConvOff(), 0);
    EXPECT_EQ(folder.read("basics.uni"), "1!\r\n");
}

TEST_F(UnitsLoad, ScriptFileNameIsReadFromTheProgramFolder) {
    folder.write("basics.uni", "1X2Y1#1#1#1#");
    folder.write("probe.uni", "1X2Y9#5#160#0#");
    // A given name is looked up in the program folder and replaces basics.uni, so basics' all-ones
    // entry is not read.
    LoadUnitsFile("probe.uni");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(UnitConvTable()[1][2][0], 9);
}

TEST_F(UnitsLoad, UnusableScriptFileNameFallsBackToBasics) {
    folder.write("basics.uni", "1X2Y9#5#160#0#");
    folder.write("short.uni", "1!");
    QDir(folder.path()).mkdir("sub");
    folder.write("sub/inner.uni", "1X2Y7#7#7#7#");
    // The names are absent, short, in a subfolder, a backslash parent step, and a path that climbs
    // out and back in. Each is refused even though sub/inner.uni exists, and basics.uni is read
    // instead.
    for (const QString& name : {QStringLiteral("absent.uni"), QStringLiteral("short.uni"),
                                QStringLiteral("sub/inner.uni"), QStringLiteral("..\\basics.uni"),
                                QStringLiteral("../") + QDir(folder.path()).dirName() + "/sub/inner.uni"}) {
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        // The table is cleared first, so the 9 at [1][2] can only come from basics.uni on this
        // pass.
        UnitConvTable() = {};
        LoadUnitsFile(name);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, 0x1004);
        EXPECT_EQ(messages[0].title, "T484");
        EXPECT_EQ(messages[0].extraCaption, "T513");
        // The refused name sits in angle brackets after text 486, with texts 487 and 488 on lines
        // of their own.
        EXPECT_EQ(messages[0].text, "T486<" + name + ">\r\nT487\r\nT488");
        EXPECT_FALSE(messages[0].wait);
        EXPECT_EQ(UnitConvTable()[1][2][0], 9);
        EXPECT_EQ(UnitConvOff(), 0);
    }
    // Refusing short.uni leaves its bytes as written.
    EXPECT_EQ(folder.read("short.uni"), "1!");
}

TEST_F(UnitsLoad, ReadingErrorKeepsEarlierEntries) {
    // The second line's 70 as a from identity fails with error 9. The first line's entry is
    // already in the table and stays.
    folder.write("basics.uni", "1X2Y9#5#160#0#\r\n70X1Y1#");
    LoadUnitsFile();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 4);
    EXPECT_TRUE(messages[0].text.startsWith("#9: ")) << messages[0].text.toStdString();
    EXPECT_EQ(UnitConvTable()[1][2][2], 160);
}

} // namespace
