// Number texts written straight into characters: every text is the one Qt's own number formatting
// gives (the program's files have always been written with it), for chosen values and for a large
// sample of singles; and the locale number texts that take this path in a locale that allows it.
#include "TestSupport.h"
#include "platform/Basic.h"
#include "platform/NumberChars.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

QString General(double v, int digits) {
    char buffer[NumberChars::Size];
    return QString::fromLatin1(buffer, NumberChars::General(buffer, v, digits) - buffer);
}

QString Shortest(float v) {
    char buffer[NumberChars::Size];
    return QString::fromLatin1(buffer, NumberChars::Shortest(buffer, v) - buffer);
}

// Qt's texts, as the files were written before.
QString QtGeneral(double v, int digits) {
    return QString::number(v, 'g', digits);
}
QString QtShortest(float v) {
    QString text;
    for (int digits = 7; digits <= 9; ++digits) {
        text = QString::number(static_cast<double>(v), 'g', digits);
        if (static_cast<float>(text.toDouble()) == v) break;
    }
    return text;
}

} // namespace

TEST(NumberChars, ChosenValues) {
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {0.5, 7, "0.5"},
        {-0.0, 7, "0"},
        {1e7, 7, "1e+07"},
        {9999999, 7, "9999999"},
        {1.5e-5, 7, "1.5e-05"},
        {0.0001, 7, "0.0001"},
        {12345678, 7, "1.234568e+07"},
        // Halves of the last digit go away from zero.
        {2677236.5, 7, "2677237"},
        {-1488734.5, 7, "-1488735"},
        {-178616.125, 8, "-178616.13"},
        {0.125, 2, "0.13"},
        {3.4028234663852886e38, 9, "3.40282347e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(General(c.v, c.digits), QString::fromLatin1(c.text)) << c.v;
        EXPECT_EQ(General(c.v, c.digits), QtGeneral(c.v, c.digits)) << c.v;
    }
    EXPECT_EQ(Shortest(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(Shortest(16777217.0f), QStringLiteral("16777216"));
    for (float v : {1.0e-45f, 1.17549435e-38f, -3.4028235e38f, 2.5e-5f})
        EXPECT_EQ(Shortest(v), QtShortest(v)) << v;
    char buffer[NumberChars::Size];
    const auto fileForm = [&buffer](const char* text) {
        return QString::fromLatin1(buffer,
                                   NumberChars::FileForm(buffer, text, text + std::strlen(text)) - buffer);
    };
    EXPECT_EQ(fileForm("0.5"), QStringLiteral(" .5"));
    EXPECT_EQ(fileForm("-0.25"), QStringLiteral("-.25"));
    EXPECT_EQ(fileForm("1.5e-05"), QStringLiteral(" 1.5E-05"));
    EXPECT_EQ(fileForm("0"), QStringLiteral(" 0"));
}

// Every bit pattern is as likely as another, and values on exact halves are many: both ways the
// texts are Qt's, byte for byte.
TEST(NumberChars, SameTextsAsQtOverManySingles) {
    std::mt19937 random(20261215);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = random();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        const float halves = static_cast<float>(static_cast<int>(random() % 4000000) - 2000000) /
                             static_cast<float>(1 << (random() % 12));
        // A reading as an instrument gives it: a few decimals, which a single mostly cannot hold.
        const float reading = static_cast<float>(static_cast<int>(random() % 2000000) - 1000000) /
                              static_cast<float>(std::pow(10.0, random() % 8));
        for (float x : {v, halves, reading}) {
            if (!std::isfinite(x)) continue;
            ++compared;
            ASSERT_EQ(Shortest(x), QtShortest(x)) << x;
            ASSERT_EQ(General(x, 7), QtGeneral(x, 7)) << x;
        }
    }
    EXPECT_GT(compared, 390000);
}

// Singles that are whole numbers or have a few binary places take a direct path: around its limits
// (seven digits, ten binary places, the smallest value written without an exponent) and over many
// such values, the texts are Qt's, in the general form and in the file form.
TEST(NumberChars, SinglesOfFewDigitsAreQtsTexts) {
    char buffer[NumberChars::Size];
    const auto fileText = [&buffer](float v) {
        return QString::fromLatin1(buffer, NumberChars::FileShortest(buffer, v) - buffer);
    };
    const auto qtFileText = [&buffer](float v) {
        const QByteArray text = QtShortest(v).toLatin1();
        return QString::fromLatin1(buffer, NumberChars::FileForm(buffer, text.begin(), text.end()) - buffer);
    };
    const float edges[][5] = {
        {1, -1, 0.5f, -0.25f, 65472},                                             // whole and halves
        {9999999, 10000000, 16777215, 16777216, 8388607.5f},                      // around seven digits
        {0.0078125f, -0.001953125f, 0.0009765625f, 1.0009765625f, 0.0029296875f}, // ten places or fewer
        {0.00048828125f, 1e-4f, 0.1f, 3.4e38f, 1e-45f},                           // neither
    };
    for (const auto& row : edges)
        for (float v : row) {
            EXPECT_EQ(Shortest(v), QtShortest(v)) << v;
            EXPECT_EQ(fileText(v), qtFileText(v)) << v;
        }
    std::mt19937 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const auto whole = static_cast<int>(random() % 40000000) - 20000000;
        const float v = static_cast<float>(whole) / static_cast<float>(1 << (random() % 14));
        ASSERT_EQ(Shortest(v), QtShortest(v)) << v;
        ASSERT_EQ(fileText(v), qtFileText(v)) << v;
    }
}

// Doubles at every precision the program asks for, around the powers of ten where the form and
// the exponent change, and on the halves of the last digit: the texts are Qt's.
TEST(NumberChars, SameTextsAsQtForDoublesAtEveryPrecision) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int digits = 1; digits <= 15; ++digits)
        for (int exponent = -8; exponent <= 40; ++exponent) {
            const double scale = std::pow(10.0, exponent);
            for (int i = 0; i < 40; ++i) {
                const double v = mantissa(random) * scale;
                // Just below a power of ten rounds up into the next one.
                const double near = std::nextafter(scale, 0.0) * (i % 2 ? -1 : 1);
                // A value on a half of the last digit (exact where the double holds it).
                const double half = (std::floor(v / scale * std::pow(10.0, digits - 1)) + 0.5) /
                                    std::pow(10.0, digits - 1) * scale;
                for (double x : {v, -v, near, half}) ASSERT_EQ(General(x, digits), QtGeneral(x, digits)) << x;
            }
        }
    // Values a few decimals hold, with more, as many or fewer digits than asked, trailing zeros,
    // from the smallest written without an exponent to the largest.
    for (int digits = 1; digits <= 15; ++digits)
        for (int decimals = 0; decimals <= 19; ++decimals)
            for (int i = 0; i < 60; ++i) {
                const int figures = 1 + static_cast<int>(random() % 17);
                std::uniform_int_distribution<int64_t> whole(1,
                                                             static_cast<int64_t>(std::pow(10.0, figures)));
                const double x = static_cast<double>(whole(random) * (i % 3 == 0 ? 10 : 1)) /
                                 std::pow(10.0, decimals) * (i % 2 ? -1 : 1);
                ASSERT_EQ(General(x, digits), QtGeneral(x, digits)) << x << " " << digits;
            }
}

// The locale number text takes the direct path where the locale writes numbers as C does but for
// its decimal sign, and gives the locale's own text everywhere.
TEST(NumberChars, LocaleNumberTextIsTheLocalesText) {
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Swedish)};
    const float values[] = {0.1f, -2.5f, 12345.678f, -1.25e-7f, 3.4e38f, 1e7f, 65535.0f, 0.0f};
    for (const QLocale& locale : locales) {
        TestSupport::LocaleScope scope(locale);
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        for (float v : values) {
            QString expected;
            for (int digits = 7; digits <= 9; ++digits) {
                expected = plain.toString(static_cast<double>(v), 'g', digits);
                bool ok = false;
                if (static_cast<float>(plain.toDouble(expected, &ok)) == v && ok) break;
            }
            EXPECT_EQ(Basic::LocaleNumberText(v), expected) << locale.name().toStdString() << " " << v;
            EXPECT_EQ(Basic::LocaleNumberText(static_cast<double>(v) * 1.5, 7),
                      plain.toString(static_cast<double>(v) * 1.5, 'g', 7))
                << locale.name().toStdString() << " " << v;
        }
    }
}
