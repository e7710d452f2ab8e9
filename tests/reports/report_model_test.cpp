// The report in memory without a window: free slots, creation defaults, the content test, deleting
// and seeding pages, colours and tool tips, page geometry, number texts and the page set-up rules.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "mainwindow/ResetAll.h"
#include "reports/PageSetup.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"

#include <gtest/gtest.h>

using namespace ReportShared;

namespace {

// Each test starts from ResetAll, with language texts 0 to 1000 set to "T" plus their number, so
// an expected string such as "T361 0" names the text it was built from (361) and what was put
// after it (the index 0).
class ReportModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
};

TEST_F(ReportModelTest, FreeObjectIsTheFirstFreeIndexOfTheKindOr100) {
    struct Case {
        const char* name;
        int16_t kind;
        std::vector<int> used; // indexes used on page 3
        int16_t expected;
    };
    std::vector<int> allTexts{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> allButThree{0, 1, 2, 4, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"empty page", KindText, {}, 0},
        {"texts full", KindText, allTexts, 100},
        {"only text 3 free", KindText, allButThree, 3},
        {"lines stop at 4", KindLineX, {0, 1, 2, 3, 4}, 100},
        {"grids stop at 3", KindGrid, {0, 1, 2, 3}, 100},
        {"graph 2 free", KindGraph, {0, 1, 3}, 2},
        {"blocks up to 19", KindInfo, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 19},
        {"no kind, slot free", 5, {}, 0},
        {"no kind, slot used", 5, {0}, 100},
    };
    for (const Case& c : cases) {
        ResetAll();
        // Kind constants act as base offsets into a page's slots, so index i of a kind sits at
        // RptObjs[page][kind + i].
        for (int i : c.used) Report::get().RptObjs[3][c.kind + i].Used = true;
        Report::get().RptObjs[2][c.kind].Used = true; // another page does not count
        EXPECT_EQ(Report::get().RptGetFreeObject(3, c.kind), c.expected) << c.name;
    }
}

// SetCreationDefaults fills a slot for a new object: used, of the kind, named "T<text> <index>",
// placed at 15,15, with a size, border flag, group and font size chosen by kind. Fields it does
// not set keep the slot's values, which the -7, 5, 9 and 12 presets reveal: a horizontal line
// keeps its height, a vertical line its width, and boxes and images their font size.
TEST_F(ReportModelTest, CreationDefaultsByKind) {
    struct Case {
        int16_t kind;
        int16_t index;
        QString name;
        int16_t width, height;
        int32_t flags;
        uint8_t group;
        int16_t fontSize;
    };
    const Case cases[] = {
        {KindText, 0, "T361 0", 4000, 400, 0, 1, 11},
        {KindLineX, 4, "T273 4", 4000, -7, 0, 0, 2},
        {KindLineY, 1, "T276 1", -7, 4000, 0, 0, 2},
        {KindBox, 2, "T277 2", 800, 800, FlagBorder, 0, -7},
        {KindGrid, 3, "T278 3", 2000, 1000, FlagBorder, 1, 11},
        {KindGraph, 0, "T280 0", 2500, 1000, FlagBorder, 1, 11},
        {KindInfo, 19, "T332 19", 1600, 255, FlagBorder, 1, 11},
        {KindImage, 1, "T333 1", 1000, 1000, 0, 0, -7},
    };
    QImage builtIn(4, 4, QImage::Format_RGB32);
    builtIn.fill(Qt::green);
    for (const Case& c : cases) {
        RptObject r;
        // What creation does not list stays as the slot held it.
        r.Width = r.Height = r.FontSize = -7;
        r.RowFrom = 5;
        r.Mode = 9;
        r.PointLast = 12;
        r.ForeColor = 0x123456;
        // The built-in picture is passed in; the image kind stores it in Picture, as the check on
        // image.Picture below shows.
        SetCreationDefaults(r, c.kind, c.index, builtIn);
        const QString name = c.name;
        EXPECT_TRUE(r.Used) << name.toStdString();
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.Name, name);
        EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(15, 15)) << name.toStdString();
        EXPECT_EQ(r.Width, c.width) << name.toStdString();
        EXPECT_EQ(r.Height, c.height) << name.toStdString();
        EXPECT_EQ(r.Flags, c.flags) << name.toStdString();
        EXPECT_EQ(r.Group, c.group) << name.toStdString();
        EXPECT_EQ(r.FontSize, c.fontSize) << name.toStdString();
        EXPECT_EQ(r.RowFrom, 5) << name.toStdString();
        EXPECT_EQ(r.PointLast, 12) << name.toStdString();
        // Fore colour is reset to 0 for every listed kind except box and image, which keep the
        // slot's 0x123456.
        EXPECT_EQ(r.ForeColor, c.kind == KindBox || c.kind == KindImage ? 0x123456 : 0) << name.toStdString();
    }
    // Per-kind extras: a text gets its name as caption, mode 1, Arial and a white back colour; a
    // block gets mode 1, one item and an emptied source name; a graph sets SrcTab to 100; an image
    // gets mode 1, an emptied caption and the built-in picture.
    RptObject text;
    SetCreationDefaults(text, KindText, 0, builtIn);
    EXPECT_EQ(text.Caption, QStringLiteral("T361 0"));
    EXPECT_EQ(text.Mode, 1);
    EXPECT_EQ(text.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(text.BackColor, 0xFFFFFF);
    RptObject block;
    block.SourceName = QStringLiteral("old");
    SetCreationDefaults(block, KindInfo, 2, builtIn);
    EXPECT_EQ(block.Mode, 1);
    EXPECT_EQ(block.Items, 1);
    EXPECT_TRUE(block.SourceName.isEmpty());
    RptObject grid;
    SetCreationDefaults(grid, KindGraph, 0, builtIn);
    EXPECT_EQ(grid.SrcTab, 100);
    RptObject image;
    image.Caption = QStringLiteral("old.png");
    SetCreationDefaults(image, KindImage, 0, builtIn);
    EXPECT_EQ(image.Mode, 1);
    EXPECT_TRUE(image.Caption.isEmpty());
    EXPECT_EQ(image.Picture, builtIn);
}

// HasContent is true once the report has a second page, or once page 1 has a used slot; used slots
// on pages past RptPageCount do not count.
TEST_F(ReportModelTest, ContentIsASecondPageOrAnObjectOnPageOne) {
    EXPECT_FALSE(Report::get().HasContent());
    Report::get().RptObjs[2][0].Used = true; // beyond the page count: not part of the report
    EXPECT_FALSE(Report::get().HasContent());
    Report::get().RptPageCount = 2;
    EXPECT_TRUE(Report::get().HasContent()) << "two empty pages";
    Report::get().RptPageCount = 1;
    Report::get().RptObjs[1][77].Used = true;
    EXPECT_TRUE(Report::get().HasContent());
    Report::get().RptObjs[1][77].Used = false; // its only object deleted
    EXPECT_FALSE(Report::get().HasContent());
}

// Marks each page's records and values with the page's own number.
void MarkPages(int count) {
    // Slot 40 and one value in each of the grid, graph and block tables carry the page number, so
    // after a delete each page's origin can be read back.
    Report::get().RptPageCount = static_cast<int16_t>(count);
    for (int p = 1; p <= count; ++p) {
        Report::get().RptObjs[p][40].Used = true;
        Report::get().RptObjs[p][40].Name = QString::number(p);
        Report::get().RptGridData[p][0][1][1] = static_cast<float>(p);
        Report::get().RptGraphData[p][2][0][7] = static_cast<float>(p);
        Report::get().RptInfoStats[p][5][2] = static_cast<float>(p);
    }
}

// DeletePage drops the current page, moves each later page down by one together with its slots and
// values, frees the old last page and returns the page to show: the one before, or 1 when page 1
// was deleted.
TEST_F(ReportModelTest, DeletingAPageMovesTheLaterPagesWithTheirValues) {
    struct Case {
        const char* name;
        int count;
        int current;
        int shownAfter;
    };
    const Case cases[] = {{"page 1 of 3", 3, 1, 1},
                          {"page 2 of 3", 3, 2, 1},
                          {"page 30 of 50", 50, 30, 29},
                          {"last of 50", 50, 50, 49},
                          {"page 2 of 2", 2, 2, 1}};
    for (const Case& c : cases) {
        ResetAll();
        MarkPages(c.count);
        const int16_t shown = Report::get().DeletePage(static_cast<int16_t>(c.current));
        EXPECT_EQ(Report::get().RptPageCount, c.count - 1) << c.name;
        EXPECT_EQ(shown, c.shownAfter) << c.name;
        for (int p = 1; p < c.count; ++p) {
            // Page p came from p itself when it stood before the deleted page, and from p + 1
            // after it; deleting page 30 of 50, page 30 now holds the marks of page 31.
            const int was = p < c.current ? p : p + 1;
            EXPECT_EQ(Report::get().RptObjs[p][40].Name, QString::number(was)) << c.name << " page " << p;
            EXPECT_EQ(Report::get().RptGridData[p][0][1][1], was) << c.name << " page " << p;
            EXPECT_EQ(Report::get().RptGraphData[p][2][0][7], was) << c.name << " page " << p;
            EXPECT_EQ(Report::get().RptInfoStats[p][5][2], was) << c.name << " page " << p;
        }
        // The old last page, now beyond the count, is emptied: its slot is unused and its grid
        // value is back to 0.
        EXPECT_FALSE(Report::get().RptObjs[c.count][40].Used) << c.name << ": the freed last page";
        EXPECT_EQ(Report::get().RptGridData[c.count][0][1][1], 0) << c.name;
    }
}

// With a single page, DeletePage returns 1 and changes nothing.
TEST_F(ReportModelTest, TheOnlyPageIsNeverDeleted) {
    MarkPages(1);
    EXPECT_EQ(Report::get().DeletePage(1), 1);
    EXPECT_EQ(Report::get().RptPageCount, 1);
    EXPECT_TRUE(Report::get().RptObjs[1][40].Used);
}

// CopyKeptObjects(seed) copies to page 6 the seed page's slots that are both used and flagged
// FlagKeep, and returns a per-slot flag telling which were copied.
TEST_F(ReportModelTest, ANewPageTakesTheKeptObjectsOfTheSeedPageOnly) {
    Report::get().RptPageCount = 6;
    // Reset to a default record so that the copied caption is the one mark checked.
    Report::get().RptObjs[5][3] = RptObject{};
    Report::get().RptObjs[5][3].Used = true;
    Report::get().RptObjs[5][3].Flags = FlagKeep;
    Report::get().RptObjs[5][3].Caption = QStringLiteral("kept");
    Report::get().RptObjs[5][4].Used = true;       // not kept
    Report::get().RptObjs[5][75].Flags = FlagKeep; // kept but free
    Report::get().RptObjs[2][5].Used = true;
    Report::get().RptObjs[2][5].Flags = FlagKeep; // on another page
    // A value placed on page 6 beforehand shows that the copy touches slots only.
    Report::get().RptGridData[6][0][1][1] = 42;
    const auto copied = Report::get().CopyKeptObjects(5);
    EXPECT_TRUE(copied[3]);
    EXPECT_FALSE(copied[4] || copied[75] || copied[5]);
    EXPECT_EQ(Report::get().RptObjs[6][3].Caption, QStringLiteral("kept"));
    EXPECT_FALSE(Report::get().RptObjs[6][5].Used);
    EXPECT_EQ(Report::get().RptGridData[6][0][1][1], 42) << "values of the new page are not touched";
}

// GroupColor gives a colour for groups 1 to 9 and 0 outside them. The tool tip is the name, " - ",
// text 264, ": ", then the group as a letter (2 gives "B"), or text 300 when the group is 0.
TEST_F(ReportModelTest, GroupColoursAndToolTips) {
    EXPECT_EQ(GroupColor(0), 0);
    EXPECT_EQ(GroupColor(1), 0x8383F5);
    EXPECT_EQ(GroupColor(3), 0x16F597);
    EXPECT_EQ(GroupColor(9), 0xBBBAAE);
    EXPECT_EQ(GroupColor(10), 0);
    RptObject r;
    r.Name = QStringLiteral("N");
    r.Group = 2;
    EXPECT_EQ(ToolTipWithGroup(r), QStringLiteral("N - T264: B"));
    r.Group = 0;
    EXPECT_EQ(ToolTipWithGroup(r), QStringLiteral("N - T264: T300"));
}

// PageFormatOf gives width and height for formats 0 to 2; PageSizeTwips scales every format to a
// height of 8415 and divides that by a fixed ratio to get the width. MarginFrame scales by s =
// 8415 / height, with margins counted tenfold. For format 0, s = 8415 / 297 ≈ 28.33, so the frame
// starts at 283.3, 566.7 and is 28.33 × (210 − 10 − 5) ≈ 5525 wide and 28.33 × (297 − 20 − 0) ≈
// 7848 high.
TEST_F(ReportModelTest, PageAndMarginFrameForTheThreeFormats) {
    struct Case {
        int16_t format;
        int16_t width, height;
        double pageWidth;
    };
    const Case cases[] = {
        {0, 210, 297, 8415 / 1.4142}, {1, 216, 279, 8415 / 1.292}, {2, 216, 330, 8415 / 1.528}};
    for (const Case& c : cases) {
        const auto f = PageFormatOf(c.format);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->height, c.height);
        EXPECT_NEAR(PageSizeTwips(c.format)->width(), c.pageWidth, 1e-6);
        EXPECT_EQ(PageSizeTwips(c.format)->height(), 8415);
        Report::get().RptPageWidth = c.width;
        Report::get().RptPageHeight = c.height;
        Report::get().RptMarginLeft = 1;
        Report::get().RptMarginTop = 2;
        Report::get().RptMarginRight = 0.5f;
        Report::get().RptMarginBottom = 0;
        const double s = 8415.0 / c.height;
        const QRectF frame = Report::get().MarginFrame(8415);
        EXPECT_NEAR(frame.left(), 10 * s, 1e-3) << c.format;
        EXPECT_NEAR(frame.top(), 20 * s, 1e-3) << c.format;
        EXPECT_NEAR(frame.width(), s * (c.width - 15), 1e-3) << c.format;
        EXPECT_NEAR(frame.height(), s * (c.height - 20), 1e-3) << c.format;
    }
    // Format numbers outside 0 to 2 give no value.
    EXPECT_FALSE(PageFormatOf(3));
    EXPECT_FALSE(PageSizeTwips(-1));
}

// ResizedEditor: a height under 9200 or over 9350 becomes 9350, and in these cases a width under
// 8650 becomes 8805; a size of 8650 by 9200 stays as asked.
TEST_F(ReportModelTest, ResizeRuleKeepsTheHeightWithin9200And9350) {
    struct Case {
        QSizeF asked, expected;
    };
    const Case cases[] = {{{5000, 5000}, {8805, 9350}},
                          {{8649, 9199}, {8805, 9350}},
                          {{8650, 9200}, {8650, 9200}},
                          {{12000, 9351}, {12000, 9350}},
                          {{20000, 20000}, {20000, 9350}}};
    for (const Case& c : cases) EXPECT_EQ(ResizedEditor(c.asked), c.expected) << c.asked.width();
}

// InvariantText writes a leading space where a minus sign would stand, drops the zero before the
// point, keeps seven significant digits and switches to exponent form at 1E+07. LocaleText uses
// the locale's decimal comma, keeps the leading zero and adds no space.
TEST_F(ReportModelTest, NumberTexts) {
    struct Case {
        float v;
        const char* invariant;
        const char* german;
    };
    const Case cases[] = {{0.5f, " .5", "0,5"},
                          {-0.25f, "-.25", "-0,25"},
                          {12, " 12", "12"},
                          {1234567.0f, " 1234567", "1234567"},
                          {3.1415927f, " 3.141593", "3,141593"},
                          {1e7f, " 1E+07", "1E+07"},
                          {0, " 0", "0"}};
    const TestSupport::LocaleScope german{QLocale(QLocale::German)};
    for (const Case& c : cases) {
        EXPECT_EQ(InvariantText(c.v), QString::fromLatin1(c.invariant)) << c.v;
        EXPECT_EQ(LocaleText(c.v), QString::fromLatin1(c.german)) << c.v;
    }
}

TEST_F(ReportModelTest, PageTitleAndCounter) {
    Report::get().RptPageCount = 7;
    EXPECT_EQ(Report::get().PageCounterText(3), QStringLiteral("3/7"));
    EXPECT_EQ(Report::get().WindowTitle(), QStringLiteral("T360"));
    Report::get().RptFileTitle = QStringLiteral("a.rpd");
    EXPECT_EQ(Report::get().WindowTitle(), QStringLiteral("T360 : a.rpd"));
}

// The page set-up's rules, in the user's decimal comma.
TEST_F(ReportModelTest, MarginBoxRules) {
    // MarginTyped accepts numbers from 0 to 4 inclusive, refuses numbers outside that range, and
    // ignores text that is not a number, empty text included.
    const TestSupport::LocaleScope german{QLocale(QLocale::German)};
    using PageSetup::Typed;
    struct Typing {
        const char* text;
        Typed verdict;
        float value;
    };
    const Typing typed[] = {{"3,5", Typed::Accepted, 3.5f}, {"4", Typed::Accepted, 4},
                            {"0", Typed::Accepted, 0},      {"4,01", Typed::Refused, 0},
                            {"-1", Typed::Refused, 0},      {"x", Typed::Ignored, 0},
                            {"", Typed::Ignored, 0}};
    for (const Typing& t : typed) {
        const auto entry = PageSetup::MarginTyped(QString::fromLatin1(t.text));
        EXPECT_EQ(entry.verdict, t.verdict) << t.text;
        if (t.verdict == Typed::Accepted) {
            EXPECT_FLOAT_EQ(entry.value, t.value) << t.text;
        }
    }
    // MarginLeft, on leaving the box, gives no fix for a valid entry. Text that is not a number,
    // is empty or is negative becomes 0, shown as "0,0"; a value above 4 becomes 4, shown as
    // "4,0".
    struct Leaving {
        const char* text;
        bool fixed;
        float value;
        const char* shown;
    };
    const Leaving left[] = {{"3,5", false, 0, ""},
                            {"abc", true, 0, "0,0"},
                            {"", true, 0, "0,0"},
                            {"-0,5", true, 0, "0,0"},
                            {"4,5", true, 4, "4,0"}};
    for (const Leaving& l : left) {
        const auto fix = PageSetup::MarginLeft(QString::fromLatin1(l.text));
        EXPECT_EQ(fix.has_value(), l.fixed) << l.text;
        if (fix && l.fixed) {
            EXPECT_FLOAT_EQ(fix->value, l.value) << l.text;
            EXPECT_EQ(fix->text, QString::fromLatin1(l.shown)) << l.text;
        }
    }
    // MarginArrow steps by 0.1 from the typed value, or from the stored one when the text is not a
    // number ("" with 1.5 stored goes up to 1.6). Results stay within 0 to 4: 3,95 up stops at 4
    // and shows "4,0", while 3,9 up reaches 4 exactly and shows "4"; a negative text goes to 0,
    // shown as "0,0".
    struct Arrow {
        const char* text;
        float stored;
        bool up;
        float value;
        const char* shown;
    };
    const Arrow arrows[] = {
        {"0,7", 0.7f, true, 0.8f, "0,8"}, {"0,7", 0.7f, false, 0.6f, "0,6"}, {"0,05", 0.05f, false, 0, "0"},
        {"3,9", 3.9f, true, 4, "4"},      {"3,95", 3.95f, true, 4, "4,0"},   {"4", 4, true, 4, "4,0"},
        {"-2", 0, true, 0, "0,0"},        {"", 1.5f, true, 1.6f, "1,6"},     {"abc", 2, false, 1.9f, "1,9"}};
    for (const Arrow& a : arrows) {
        const auto step = PageSetup::MarginArrow(QString::fromLatin1(a.text), a.stored, a.up);
        EXPECT_FLOAT_EQ(step.value, a.value) << a.text << (a.up ? " up" : " down");
        EXPECT_EQ(step.text, QString::fromLatin1(a.shown)) << a.text << (a.up ? " up" : " down");
    }
}

// PageGridTyped reads the leading digits of the text, sends a decimal half to the even neighbour
// in these cases (2.5 gives 2, 3.5 gives 4) and accepts 1 to 1000; anything else gives no value.
TEST_F(ReportModelTest, PageGridRules) {
    struct Case {
        const char* text;
        std::optional<int16_t> grid;
    };
    const Case cases[] = {{"100", 100},
                          {"1", 1},
                          {"1000", 1000},
                          {"0", std::nullopt},
                          {"1001", std::nullopt},
                          {"12ab", 12},
                          {"abc", std::nullopt},
                          {"2.5", 2},
                          {"3.5", 4},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PageSetup::PageGridTyped(QString::fromLatin1(c.text)), c.grid) << c.text;
    // CutToBox keeps the first four characters. PageGridArrow steps by 10 within 10 to 1000: 995
    // up is held at 1000, 20 down gives 10, and 10 down stays at 10.
    EXPECT_EQ(PageSetup::CutToBox(QStringLiteral("12345")), QStringLiteral("1234"));
    EXPECT_EQ(PageSetup::PageGridArrow(990, true), 1000);
    EXPECT_EQ(PageSetup::PageGridArrow(1000, true), 1000);
    EXPECT_EQ(PageSetup::PageGridArrow(995, true), 1000);
    EXPECT_EQ(PageSetup::PageGridArrow(20, false), 10);
    EXPECT_EQ(PageSetup::PageGridArrow(10, false), 10);
}

} // namespace
