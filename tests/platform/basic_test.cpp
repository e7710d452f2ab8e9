/*
 * Tests the platform helpers by calling them with tabled inputs and expected results. Covered are
 * Basic's rounding, range-checked conversions, locale number texts, leading numbers and blank
 * trimming. Also covered are the single-byte code page and system encoding, waiting while events
 * are pumped, and the program folder.
 */
#include "TestSupport.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <QStringEncoder>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Basic, RoundingSendsHalvesToEven) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Halves go to even: 2.5 becomes 2 and 3.5 becomes 4. To two decimals, 0.125 becomes 0.12 and
    // 0.135 becomes 0.14. 2.675 must give 2.68, though its double lies just below 2.675.
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},    {-3.5, 0, -4},      {0.5, 0, 0},
        {2.675, 2, 2.68}, {0.125, 2, 0.12}, {0.135, 2, 0.14}, {1.2345, 3, 1.234}, {-1.005, 2, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Basic::Round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    }
}

TEST(Basic, WholeNumberConversionsCheckTheirRange) {
    // After rounding, CInt holds −32768..32767. 32767.5 rounds to even 32768 and yields no value,
    // as NaN does. Int floors −1.5 to −2, while Fix truncates it to −1.
    EXPECT_EQ(Basic::CInt(32767.4), 32767);
    EXPECT_EQ(Basic::CInt(-32768.5), -32768); // half to even stays inside
    EXPECT_FALSE(Basic::CInt(32767.5));       // rounds to 32768
    EXPECT_FALSE(Basic::CInt(std::nan("")));
    EXPECT_EQ(Basic::CLng(2147483647.0), 2147483647);
    EXPECT_FALSE(Basic::CLng(2147483648.0));
    EXPECT_EQ(Basic::Int(-1.5), -2);
    EXPECT_EQ(Basic::Fix(-1.5), -1);
}

TEST(Basic, NumberTextsFollowTheLocaleAndReadBack) {
    // The values include float's largest and smallest normal numbers and 16777215, which is
    // 2^24−1. Each must survive text and back exactly in both locales, with no group separator.
    const float values[] = {0.0f,         1.5f,       -12.25f, 0.1f, 3.4028235e38f, 1.17549435e-38f,
                            123456789.0f, 16777215.0f};
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        TestSupport::LocaleScope scope(locale);
        for (float v : values) {
            const QString text = Basic::LocaleNumberText(v);
            EXPECT_FALSE(text.contains(locale.groupSeparator())) << text.toStdString();
            const auto back = Basic::LocaleTextToNumber(text);
            ASSERT_TRUE(back) << text.toStdString();
            EXPECT_EQ(static_cast<float>(*back), v) << text.toStdString();
        }
        // The locale text uses the locale's decimal separator. The invariant text always uses '.',
        // and whole values print in full digits.
        EXPECT_EQ(Basic::LocaleNumberText(1.5f), QString("1") + Basic::DecimalSeparator() + "5");
        EXPECT_EQ(Basic::InvariantNumberText(1.5f), "1.5");
        EXPECT_EQ(Basic::InvariantNumberText(16777215.0f), "16777215");
        EXPECT_EQ(Basic::InvariantNumberText(40960.0f), "40960");
    }
    EXPECT_FALSE(Basic::LocaleTextToNumber("abc"));
    EXPECT_FALSE(Basic::LocaleTextToNumber(""));
}

// The leading number of a typed or stored text, and the blanks around a text: only spaces count.
TEST(Basic, LeadingNumbersAndBlanks) {
    // Only spaces are skipped, so a leading tab gives 0. An optional sign, digits and one point
    // are read. Reading stops at a second point, a letter, a comma or 'e', so "1e5" gives 1. No
    // number gives 0.
    const std::pair<const char*, double> numbers[] = {
        {"  -12.5.3x", -12.5},
        {"x12", 0},
        {"+7 cm", 7},
        {".5", 0.5},
        {"5.", 5},
        {"-.", 0},
        {"", 0},
        {"1e5", 1},
        {"\t3", 0},
        {"12,5", 12},
    };
    for (const auto& [text, value] : numbers) {
        EXPECT_DOUBLE_EQ(Basic::LeadingNumber(QString::fromLatin1(text)), value) << text;
    }
    // Only spaces are trimmed, so tab and no-break space stay. A text of spaces alone becomes a
    // null QString.
    EXPECT_EQ(Basic::TrimBlanks(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(Basic::TrimBlanks(QStringLiteral("\u00A0x ")), QStringLiteral("\u00A0x"));
    EXPECT_EQ(Basic::TrimBlanks(QStringLiteral("   ")), QString());
}

TEST(CodePage, EveryByteReadsBackUnchanged) {
    for (int b = 0; b < 256; ++b) {
        bool ok = false;
        EXPECT_EQ(CodePage::FromChar(CodePage::ToChar(static_cast<uint8_t>(b)), &ok), b);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(CodePage::ToChar(0x80), QChar(0x20AC));
    EXPECT_EQ(CodePage::ToChar(0xB5), QChar(0x00B5));
    EXPECT_EQ(CodePage::ToChar(0x9F), QChar(0x0178));
    // A character the code page lacks is written as '?'.
    EXPECT_EQ(CodePage::FromUnicode(QString::fromUtf8("a€µ\u4e2d")), QByteArray("a\x80\xb5?"));
    EXPECT_FALSE(CodePage::CanEncode(QString::fromUtf8("\u4e2d")));
}

// The system's encoding of a text, whole or given a line at a time, is the encoder's for the whole:
// an all-ASCII text byte for byte, others (a pair of surrogates, a lone one) through the encoder.
TEST(CodePage, SystemEncodingInLinesIsTheWholes) {
    const QString texts[] = {
        QString(),
        QStringLiteral("1.5;3;\"  \"\r\n2;4;Scan: 1\r\n\r\n"),
        QStringLiteral("\"K\u00FChlraum - 2026\"\r\n1,5;3\r\n\"T \u00B0C-1: \";\U0001F600\r\n"),
        QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\r\nc\r\n"),
    };
    for (const QString& text : texts) {
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray expected = encoder.encode(text);
        EXPECT_EQ(CodePage::ToSystemEncoding(text), expected) << text.toStdString();
        // The buffer starts with "x", so each append must keep the bytes already there. Slices end
        // just past each '\n', and every non-empty text here ends with one.
        QByteArray lines = "x";
        for (qsizetype from = 0; from < text.size();) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), from) + 1;
            CodePage::AppendInSystemEncoding(lines, QStringView(text).mid(from, end - from));
            from = end;
        }
        EXPECT_EQ(lines, "x" + expected) << text.toStdString();
    }
}

TEST(Platform, WaitPumpingKeepsTimersRunning) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const uint32_t start = TickCount();
    // A 10 ms timer must tick at least 3 times during a 120 ms wait. The unsigned tick difference
    // stays right across a wrap.
    WaitPumping(120);
    const uint32_t elapsed = TickCount() - start;
    EXPECT_GE(elapsed, 100u);
    EXPECT_GE(ticks, 3);
}

TEST(Platform, ProgramFolderFollowsTheEnvironment) {
    TestSupport::ProgramFolderScope folder;
    // The scope supplies a folder path, and ProgramFolder must return exactly that path.
    EXPECT_EQ(ProgramFolder(), folder.path());
}
