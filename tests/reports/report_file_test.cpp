// The report file: the exact bytes written, reading them back, damaged files refused whole, texts
// that cannot stand in the file, pictures copied beside the report, and saves that fail.
#include "TestSupport.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "mainwindow/ResetAll.h"
#include "platform/CodePage.h"
#include "reports/PageSetupPanel.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace ReportShared;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Bytes written readably: "|" for the field end 250, "#" for the record end 251.
QByteArray B(QByteArray b) {
    b.replace('|', char(250)).replace('#', char(251));
    return b;
}
QByteArray Golden(const char* name) {
    return ReadAll(QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/reports/golden/") + QLatin1String(name));
}

// The records of one part of a composed file, each as its list of fields.
QList<QByteArrayList> RecordsOf(const QByteArray& file, const QByteArray& tag) {
    const qsizetype start = file.indexOf(tag + char(251));
    if (start < 0) return {};
    QByteArray rest = file.mid(start + tag.size() + 1);
    for (const char* next : {"OBJS#", "INFO#", "GRID#", "GRPH#"}) {
        const qsizetype cut = rest.indexOf(B(next));
        if (cut >= 0) rest.truncate(cut);
    }
    rest.replace("\r\n", "");
    QList<QByteArrayList> records;
    for (const QByteArray& rec : rest.split(char(251))) {
        if (rec.isEmpty()) continue;
        QByteArrayList fields = rec.split(char(250));
        fields.removeLast(); // after the last field's end
        records.append(fields);
    }
    return records;
}

// One object record of 37 fields; changes by place (1 the first).
QByteArray ObjectRecord(int page, int slot, int kind, std::map<int, QByteArray> changes = {}) {
    QByteArrayList f;
    f << " " + QByteArray::number(page) << QByteArray::number(slot) << QByteArray::number(kind);
    for (int k = 4; k <= 37; ++k) f << (k == 25 ? QByteArray("Arial") : QByteArray(k == 26 ? "11" : "0"));
    for (const auto& [place, text] : changes) f[place - 1] = text;
    QByteArray out;
    for (const QByteArray& field : f) out += field + char(250);
    return out + char(251);
}
QByteArray Layout(const QByteArray& objects, const QByteArray& glob = "0|"
                                                                      "210|"
                                                                      "297|.5|.6|.7|.8|"
                                                                      "50|Unit|"
                                                                      "1|"
                                                                      "0000|0000|0000|"
                                                                      "0000|0000|") {
    return "GLOB#" + glob +
           "#"
           "OBJS#" +
           objects;
}
QByteArray DataRecord(int page, int index, int count, float value = 1) {
    QByteArray out = " " + QByteArray::number(page) + "|" + QByteArray::number(index) + "|";
    for (int k = 0; k < count; ++k) out += QByteArray::number(value) + "|";
    return out + "#";
}

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return r.wait ? answer : uint8_t{0};
        });
    }
    uint8_t answer = 1; // to a question: 1 the close button (cancel), 2 the extra button
    void TearDown() override { General::SetMessagePresenter({}); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The words the user reads of a damaged file.
    static void UseDamageTexts() {
        TestSupport::UseEnglishTexts(
            {Txt::ReportDamaged, Txt::ReportNotSavedWhole, Txt::ReportDamagedPageSetUp,
             Txt::ReportDamagedObject, Txt::ReportDamagedObjectPage, Txt::ReportDamagedInfoValues,
             Txt::ReportDamagedGridCells, Txt::ReportDamagedGraphPoints, Txt::ReportDamagedDataPage,
             Txt::ReportDamagedCut, Txt::ReportDamagedNoRecord});
    }

    // A two-page report with every kind, and values behind its grid, graph and block.
    static void FillTwoPages() {
        Report::get().RptPageCount = 2;
        Report::get().RptMarginLeft = 1.25f;
        Report::get().RptPageGrid = 40;
        Report::get().RptGlobFlag = true;
        const int16_t kinds[] = {KindText, KindLineX, KindLineY, KindBox,
                                 KindGrid, KindGraph, KindImage, KindInfo};
        for (int16_t page = 1; page <= 2; ++page)
            for (int16_t kind : kinds) {
                RptObject& r = Report::get().RptObjs[page][kind + 1];
                SetCreationDefaults(r, kind, 1, QImage());
                r.Left = static_cast<int16_t>(100 * page + kind);
                r.Caption = QStringLiteral("Seite %1 -7.5").arg(page);
                r.SourceName = QStringLiteral("Messung äöü");
                r.Group = 3;
                r.BackColor = -1;
                r.ForeColor = 0x123456;
                r.AreaValue = -0.125f;
                r.GraphFlags = 0x10020;
                r.Flags = static_cast<int32_t>(0x8000 | kind);
                r.RowFrom = 3;
                r.RowTo = 5;
                r.ColFrom = 2;
                r.ColTo = 3;
                r.PointLast = 4;
            }
        Report::get().RptObjs[1][KindImage + 1].Caption = QStringLiteral("!");
        for (int k = 0; k < 31; ++k) {
            Report::get().RptInfoVals[2][1][k] = 0.5f * k;
            Report::get().RptInfoStats[2][1][k] = -1e7f * k;
            Report::get().RptInfoAlarms[2][1][k] = 1.0f / (k + 3);
        }
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                Report::get().RptGridData[1][1][r][c] = r == 2 ? NoValueCell : 12.5f * r + c;
        Report::get().RptGridData[1][1][1][1] = ScanCellBase + 7;
        for (int k = 0; k <= 4; ++k) {
            Report::get().RptGraphData[2][1][0][k] = 3.25f * k;
            Report::get().RptGraphData[2][1][1][k] = 1000000.0f + 512 * 65 + 66;
        }
    }

    QTemporaryDir dir;
    std::vector<QString> told;
};

TEST_F(ReportFileTest, EmptyReportIsExactlyTheGoldenFiles) {
    ASSERT_TRUE(Report::get().RptSaveFile(path("e.rpt"), true));
    ASSERT_TRUE(Report::get().RptSaveFile(path("e.rpd"), false));
    EXPECT_EQ(ReadAll(path("e.rpt")), Golden("empty.rpt"));
    EXPECT_EQ(ReadAll(path("e.rpd")), Golden("empty.rpd"));
}

TEST_F(ReportFileTest, TwoPagesWithEveryKindAndDataReadAndWriteAgainIdentically) {
    FillTwoPages();
    ASSERT_TRUE(Report::get().RptSaveFile(path("a.rpd"), false));
    const QByteArray first = ReadAll(path("a.rpd"));
    // Page numbers keep their blank; the picture number of an image too; decimals have no zero.
    const auto objs = RecordsOf(first, "OBJS");
    ASSERT_EQ(objs.size(), 16);
    EXPECT_EQ(objs[0][0], " 1");
    EXPECT_EQ(objs[0][1], "1");
    EXPECT_EQ(objs[0][31], "-.125");
    EXPECT_EQ(objs[6][9], " 0"); // image without a picture in memory
    ASSERT_EQ(objs[0].size(), 37);
    EXPECT_EQ(RecordsOf(first, "INFO")[1].size(), 95);
    EXPECT_EQ(RecordsOf(first, "GRID")[0].size(), 2 + 3 * 2);
    EXPECT_EQ(RecordsOf(first, "GRPH")[1].size(), 2 + 2 * 5);
    EXPECT_EQ(first.count("\r\n"), 3);

    ResetAll();
    ASSERT_TRUE(Report::get().RptLoadFile(path("a.rpd"), false));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Report::get().RptPageCount, 2);
    EXPECT_EQ(Report::get().RptObjs[2][KindGraph + 1].Caption, "Seite 2 -7.5");
    EXPECT_EQ(Report::get().RptObjs[1][KindText + 1].SourceName, "Messung äöü");
    EXPECT_EQ(Report::get().RptGridData[1][1][1][1], ScanCellBase + 7);
    EXPECT_EQ(Report::get().RptGridData[1][1][2][2], NoValueCell);
    EXPECT_EQ(Report::get().RptGraphData[2][1][1][3], 1000000.0f + 512 * 65 + 66);
    // The image without a picture file got the built-in picture.
    EXPECT_FALSE(Report::get().RptObjs[1][KindImage + 1].Picture.isNull());
    ASSERT_TRUE(Report::get().RptSaveFile(path("b.rpd"), false));
    QByteArray again = ReadAll(path("b.rpd"));
    // The image now has its (built-in) picture, which its picture number says.
    EXPECT_EQ(again.count(B("| 61|")), 2);
    again.replace(B("| 61|"), B("| 0|"));
    EXPECT_EQ(again, first);
}

TEST_F(ReportFileTest, LargestGridAndGraphComeBackWhole) {
    RptObject& grid = Report::get().RptObjs[1][KindGrid];
    SetCreationDefaults(grid, KindGrid, 0, QImage());
    grid.RowFrom = 1;
    grid.RowTo = 40;
    grid.ColFrom = 1;
    grid.ColTo = 31;
    RptObject& graph = Report::get().RptObjs[1][KindGraph];
    SetCreationDefaults(graph, KindGraph, 0, QImage());
    graph.PointLast = 199;
    RptObject& big = Report::get().RptObjs[2][KindGrid + 3];
    SetCreationDefaults(big, KindGrid, 3, QImage());
    big.RowFrom = 10;
    big.RowTo = 110; // 101 rows
    big.ColFrom = 5;
    big.ColTo = 35; // 31 columns
    RptObject& long_ = Report::get().RptObjs[2][KindGraph + 3];
    SetCreationDefaults(long_, KindGraph, 3, QImage());
    long_.PointLast = 1000;
    for (int r = 1; r <= 101; ++r)
        for (int c = 1; c <= 31; ++c) Report::get().RptGridData[2][3][r][c] = r * 100 + c + 0.5f;
    for (int k = 0; k <= 1000; ++k) Report::get().RptGraphData[2][3][0][k] = k * 0.25f - 100;
    Report::get().RptGraphData[2][3][1][1000] = 1001000;
    const QByteArray file = ReportFile::Compose(Report::get(), false);
    EXPECT_EQ(RecordsOf(file, "GRID")[0].size(), 1242);
    EXPECT_EQ(RecordsOf(file, "GRPH")[0].size(), 402);
    const auto expected = Report::get().RptGridData[2][3];
    const auto points = Report::get().RptGraphData[2][3];
    Report::get().RptGridData[2][3] = {};
    Report::get().RptGraphData[2][3] = {};
    ASSERT_TRUE(ReportFile::Read(Report::get(), file, false, dir.path()));
    EXPECT_TRUE(Report::get().RptGridData[2][3] == expected);
    EXPECT_TRUE(Report::get().RptGraphData[2][3] == points);
    // A graph read with its values takes its value axis from them, with a fifth more room each way.
    EXPECT_FLOAT_EQ(Report::get().RptObjs[2][KindGraph + 3].AxisMax, 180);
    EXPECT_FLOAT_EQ(Report::get().RptObjs[2][KindGraph + 3].AxisMin, -120);
}

TEST_F(ReportFileTest, MarginsAreWrittenWithAPointInEveryLocale) {
    TestSupport::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QList<QByteArrayList> glob = RecordsOf(ReportFile::Compose(Report::get(), true), "GLOB");
    ASSERT_EQ(glob.size(), 1);
    EXPECT_EQ(glob[0][3], ".7");
}

TEST_F(ReportFileTest, ReaderCases) {
    const QByteArray text = ObjectRecord(1, 2, 0, {{4, "a\tb\r\nc"}});
    const QByteArray graph = ObjectRecord(1, 51, 50, {{35, "1"}});
    const QByteArray info = ObjectRecord(1, 70, 70);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool layoutOnly;
        bool ok;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"empty file", "", false, false, {}},
        {"no record, only tags", "GLOB#OBJS#INFO#\r\nGRID#\r\nGRPH#\r\n", false, false, {}},
        {"no record, only text", "GLOB and no separator at all\r\n", false, false, {}},
        {"records before any tag are the page set-up",
         "0|210|297|1|1|1|1|5000|Unit|0|0000|0000|0000|0000|0000|#OBJS#" + ObjectRecord(1, 0, 0), false, true,
         [] {
             EXPECT_EQ(Report::get().RptPageGrid, 5000);
             EXPECT_TRUE(Report::get().RptObjs[1][0].Used);
         }},
        {"snap step and margins beyond the page set-up's range are kept",
         Layout(ObjectRecord(1, 0, 0), "0|210|297|-1.5|9.5|0|4.25|5000|Unit|0|0000|0000|0000|0000|0000|"),
         false, true,
         [] {
             EXPECT_EQ(Report::get().RptPageGrid, 5000);
             EXPECT_FLOAT_EQ(Report::get().RptMarginTop, -1.5f);
             EXPECT_FLOAT_EQ(Report::get().RptMarginBottom, 9.5f);
             EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 4.25f);
         }},
        {"snap step 0 and -7 kept", Layout("", "0|210|297|1|1|1|1|-7|Unit|0|0000|0000|0000|0000|0000|"),
         false, true, [] { EXPECT_EQ(Report::get().RptPageGrid, -7); }},
        {"escaped texts read back, an unknown escape stays",
         Layout(ObjectRecord(1, 0, 0, {{4, "a\x7fM\x7fJb\x7fIc\x7fu\x7fv\x7f?\x7fx\x7f"}})), false, true,
         [] {
             EXPECT_EQ(Report::get().RptObjs[1][0].Caption,
                       QString::fromUtf8("a\r\nb\tc\u00fa\u00fb\x7f\x7fx\x7f"));
         }},
        {"only object on page 3", Layout(ObjectRecord(3, 30, 30)), false, true,
         [] {
             EXPECT_EQ(Report::get().RptPageCount, 3);
             EXPECT_TRUE(Report::get().RptObjs[3][30].Used);
         }},
        {"glob read, controls dropped", Layout(text), false, true,
         [] {
             EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 0.5f);
             EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 0.8f);
             EXPECT_EQ(Report::get().RptPageGrid, 50);
             EXPECT_TRUE(Report::get().RptGlobFlag);
             EXPECT_EQ(Report::get().RptObjs[1][2].Caption, "abc");
         }},
        {"format 1 takes its own size",
         Layout("", "1|"
                    "5|"
                    "6|.7|.7|.7|.7|"
                    "100|Unit|"
                    "0|"
                    "0000|0000|0000|0000|0000|"),
         false, true,
         [] {
             EXPECT_EQ(Report::get().RptPageWidth, 216);
             EXPECT_EQ(Report::get().RptPageHeight, 279);
         }},
        {"whole numbers rounded half to even", Layout(ObjectRecord(1, 0, 0, {{18, "2.5"}, {19, " 3.5xyz"}})),
         false, true,
         [] {
             EXPECT_EQ(Report::get().RptObjs[1][0].Left, 2);
             EXPECT_EQ(Report::get().RptObjs[1][0].Top, 4);
         }},
        {"layout only stops at the data", Layout(graph) + "INFO#\r\nGRPH#" + DataRecord(1, 1, 4, 9), true,
         true, [] { EXPECT_EQ(Report::get().RptGraphData[1][1][0][0], 0); }},
        {"data read in full", Layout(graph) + "INFO#\r\nGRPH#" + DataRecord(1, 1, 4, 9), false, true,
         [] { EXPECT_EQ(Report::get().RptGraphData[1][1][0][1], 9); }},
        {"text before 251 that is no tag stays", Layout(ObjectRecord(1, 0, 0)) + "xyz#GRID#", false, true,
         [] { EXPECT_TRUE(Report::get().RptObjs[1][0].Used); }},
        {"a tag with a control byte and more text inside is no tag in any part",
         Layout(graph) + "GRPH#" + " 1|1|5|OBJS\x01X#" + ObjectRecord(1, 30, 30), false, true,
         [] {
             EXPECT_FALSE(Report::get().RptObjs[1][30].Used);
             EXPECT_EQ(Report::get().RptGraphData[1][1][0][0], 5);
         }},
        {"page 0", Layout(ObjectRecord(0, 0, 0)), false, false, {}},
        {"page 51", Layout(ObjectRecord(51, 0, 0)), false, false, {}},
        {"slot beyond its kind", Layout(ObjectRecord(1, 10, 0)), false, false, {}},
        {"grid slot 44", Layout(ObjectRecord(1, 44, 40)), false, false, {}},
        {"kind not its slot's", Layout(ObjectRecord(1, 40, 50)), false, false, {}},
        {"kind no number", Layout(ObjectRecord(1, 0, 0, {{3, "0x"}})), false, false, {}},
        {"group 256", Layout(ObjectRecord(1, 0, 0, {{9, "256"}})), false, false, {}},
        {"left 40000", Layout(ObjectRecord(1, 0, 0, {{18, "40000"}})), false, false, {}},
        {"record too short", Layout(ObjectRecord(1, 0, 0).chopped(7) + "#"), false, false, {}},
        {"format 3",
         Layout("", "3|"
                    "1|"
                    "1|"
                    "1|"
                    "1|"
                    "1|"
                    "1|"
                    "1|Unit|"
                    "0|"
                    "0|"
                    "0|"
                    "0|"
                    "0|"
                    "0|"),
         false,
         false,
         {}},
        {"info without its block", Layout(text) + "INFO#" + DataRecord(1, 0, 93), false, false, {}},
        {"info short", Layout(info) + "INFO#" + DataRecord(1, 0, 92), false, false, {}},
        {"grid larger than the values held",
         Layout(ObjectRecord(1, 40, 40, {{12, "1"}, {13, "121"}, {14, "1"}, {15, "1"}})) +
             "INFO#"
             "GRID#" +
             DataRecord(1, 0, 121),
         false,
         false,
         {}},
        {"graph of 1002 points",
         Layout(ObjectRecord(1, 50, 50, {{35, "1001"}})) + "GRPH#" + DataRecord(1, 0, 2004),
         false,
         false,
         {}},
        {"graph record short", Layout(graph) + "GRPH#" + DataRecord(1, 1, 3), false, false, {}},
        {"numbers with blanks inside, a D exponent, a cut exponent, text after",
         Layout(graph) + "GRPH#" + " 1|1|1 2.5D1|-.5e|+7.E-1x|2d|#", false, true,
         [] {
             EXPECT_FLOAT_EQ(Report::get().RptGraphData[1][1][0][0], 125);
             EXPECT_FLOAT_EQ(Report::get().RptGraphData[1][1][1][0], -0.5f);
             EXPECT_FLOAT_EQ(Report::get().RptGraphData[1][1][0][1], 0.7f);
             EXPECT_FLOAT_EQ(Report::get().RptGraphData[1][1][1][1], 2);
         }},
        {"value beyond a single",
         Layout(graph) + "GRPH#" + DataRecord(1, 1, 4, 1).replace("1|#", "1E+39|#"),
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        told.clear();
        Report::get().RptObjs[1][5].Used = true; // the report before the read
        Report::get().RptGraphData[1][1][0][0] = 0;
        Report::get().RptMarginTop = 0.9f;
        const QByteArray before = ReportFile::Compose(Report::get(), false);
        WriteAll(path("r.rpd"), B(c.bytes));
        EXPECT_EQ(Report::get().RptLoadFile(path("r.rpd"), c.layoutOnly), c.ok);
        if (c.ok) {
            EXPECT_TRUE(told.empty());
            EXPECT_FALSE(Report::get().RptObjs[1][5].Used);
            if (c.check) c.check();
        } else {
            EXPECT_EQ(ReportFile::Compose(Report::get(), false), before);
            ASSERT_EQ(told.size(), 1u);
            // An empty file is told to be empty, not damaged.
            const bool empty = B(c.bytes).isEmpty();
            EXPECT_TRUE(told[0].startsWith(empty ? "T397" : "T398\r\n")) << told[0].toStdString();
        }
    }
}

// Each value range the reader keeps, alone: a value just beyond it refuses the whole file, naming the
// record (the report stays as it was), and the value at its edge is read. The layout-only cases meet
// no data record, so the object's own bound is all that refuses them.
TEST_F(ReportFileTest, EachValueRangeRefusesTheFileJustBeyondItsEdge) {
    const char* const ObjectBad = "An object on page 1 cannot be read.";
    const QByteArray graph = ObjectRecord(1, 51, 50, {{35, "1"}});
    const QByteArray info = ObjectRecord(1, 70, 70);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool layoutOnly;
        const char* error; // nullptr: read
    };
    const Case cases[] = {
        {"byte 255", Layout(ObjectRecord(1, 0, 0, {{16, "255"}})), true, nullptr},
        {"byte -1", Layout(ObjectRecord(1, 0, 0, {{16, "-1"}})), true, ObjectBad},
        {"16 bits 32767", Layout(ObjectRecord(1, 0, 0, {{20, "32767"}})), true, nullptr},
        {"16 bits -32769", Layout(ObjectRecord(1, 0, 0, {{20, "-32769"}})), true, ObjectBad},
        {"32 bits 2147483647", Layout(ObjectRecord(1, 0, 0, {{27, "2147483647"}})), true, nullptr},
        {"32 bits 2147483648", Layout(ObjectRecord(1, 0, 0, {{27, "2147483648"}})), true, ObjectBad},
        {"32 bits -2147483649", Layout(ObjectRecord(1, 0, 0, {{36, "-2147483649"}})), true, ObjectBad},
        {"grid of 120 rows", Layout(ObjectRecord(1, 40, 40, {{12, "1"}, {13, "120"}, {14, "1"}, {15, "50"}})),
         true, nullptr},
        {"grid of 121 rows", Layout(ObjectRecord(1, 40, 40, {{12, "1"}, {13, "121"}, {14, "1"}, {15, "1"}})),
         true, ObjectBad},
        {"grid of 51 columns", Layout(ObjectRecord(1, 40, 40, {{12, "1"}, {13, "1"}, {14, "1"}, {15, "51"}})),
         true, ObjectBad},
        {"graph of 1001 points", Layout(ObjectRecord(1, 50, 50, {{35, "1000"}})), true, nullptr},
        {"graph of 1002 points", Layout(ObjectRecord(1, 50, 50, {{35, "1001"}})), true, ObjectBad},
        {"data of page 51", Layout(info) + "INFO#" + DataRecord(51, 0, 93), false,
         "Values of the file cannot be read: their page is not one from 1 to 50."},
        {"data of graph 4", Layout(graph) + "INFO#\r\nGRID#\r\nGRPH#" + DataRecord(1, 4, 4), false,
         "The points of a graph on page 1 cannot be read."},
        {"data of block -1", Layout(info) + "INFO#" + DataRecord(1, -1, 93), false,
         "The values of an information block on page 1 cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UseDamageTexts();
        Report::get().RptObjs[1][5].Used = true; // the report before the read
        const QByteArray before = ReportFile::Compose(Report::get(), false);
        QString error;
        const bool read = ReportFile::Read(Report::get(), B(c.bytes), c.layoutOnly, path(""), &error);
        EXPECT_EQ(read, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(error, QString::fromLatin1(c.error));
            EXPECT_EQ(ReportFile::Compose(Report::get(), false), before);
        }
    }
}

// Every byte but the two separators stands in a text, control bytes vanish, wherever in the text the
// byte stands (the reader looks at several bytes at once).
TEST_F(ReportFileTest, EveryByteOfATextReadsBackWhereverItStands) {
    const QByteArray plain = "abcdefghijklmnopq";
    struct Case {
        QByteArray caption;
        QString expected;
    };
    std::vector<Case> cases;
    for (int b = 0; b < 256; ++b) {
        if (b == 250 || b == 251) continue;
        for (int place : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16}) {
            Case c{plain, QString::fromLatin1(plain)};
            c.caption.insert(place, char(b));
            if (b >= 32) c.expected.insert(place, CodePage::ToChar(static_cast<uint8_t>(b)));
            cases.push_back(c);
        }
    }
    // As many texts as a report holds to a read: ten on each page.
    constexpr size_t PerRead = 10 * MaxPage;
    for (size_t first = 0; first < cases.size(); first += PerRead) {
        QByteArray objects;
        const size_t count = std::min(PerRead, cases.size() - first);
        for (size_t k = 0; k < count; ++k)
            objects += ObjectRecord(static_cast<int>(k / 10 + 1), static_cast<int>(k % 10), 0, {{4, "@"}});
        const QByteArrayList pieces = B(Layout(objects)).split('@');
        ASSERT_EQ(pieces.size(), static_cast<qsizetype>(count + 1));
        QByteArray file = pieces[0];
        for (size_t k = 0; k < count; ++k)
            file += cases[first + k].caption + pieces[static_cast<qsizetype>(k + 1)];
        ASSERT_TRUE(ReportFile::Read(Report::get(), file, true, dir.path()));
        for (size_t k = 0; k < count; ++k) {
            const Case& c = cases[first + k];
            ASSERT_EQ(Report::get().RptObjs[static_cast<int>(k / 10 + 1)][static_cast<int>(k % 10)].Caption,
                      c.expected)
                << "bytes " << c.caption.toHex().toStdString();
        }
    }
}

// A tag closing a record of a part passed over starts the next part, at any place in the bytes
// (passed-over bytes are looked at several at once): here an object after the values of a graph.
TEST_F(ReportFileTest, TagAfterTheFieldsOfAPassedOverRecordStartsItsPart) {
    for (int pad = 0; pad < 8; ++pad) {
        SCOPED_TRACE(pad);
        SetUp();
        const QByteArray graph = ObjectRecord(1, 51, 50, {{4, QByteArray(pad, 'x')}, {35, "1"}});
        const QByteArray file = B(Layout(graph) + "GRPH# 1|1|1|2|3|4|OBJS#") + ObjectRecord(1, 30, 30);
        ASSERT_TRUE(ReportFile::Read(Report::get(), file, false, dir.path()));
        EXPECT_TRUE(Report::get().RptObjs[1][30].Used);
    }
}

// A value reads as the single nearest to the number its text begins with, short or long, its blanks
// taken out.
TEST_F(ReportFileTest, ValuesReadAsTheNearestSingle) {
    const std::vector<QByteArray> texts = {
        "0", "-0", "1", "-2.5", ".5", "5.", "+7", "0.1", "-0.30000001192092896", "3.4028234E38",
        "1.17549435E-38", "1.4E-45", "7.0064923E-46", "123456789", "16777217", "9007199254740993",
        "12345678901234567890123", "1234567890123456789", "1E22", "1E23", "1.5e-22", "2.5E-23", "1E00005",
        "1e+005", "4.5E", "4.5E-", "4.5Ex", "6.02214076E23", "1D3", "-1.25d-2", "0000000000000000000001.5",
        "0.000000000000000000000000000000000000001", "33554431.9", "8388608.5",
        // Blanks and tabs are taken out, wherever they stand.
        "- 5", "5. 5", "5 .5", "1E 5", "1E+ 5", "1E- 2", "\t7", "3 4", "1.5E1 2", "x 5"};
    ASSERT_EQ(texts.size() % 2, 0u);
    QByteArray record = " 1|1|";
    for (const QByteArray& t : texts) record += t + "|";
    const QByteArray graph = ObjectRecord(1, 51, 50, {{35, QByteArray::number(texts.size() / 2 - 1)}});
    ASSERT_TRUE(
        ReportFile::Read(Report::get(), B(Layout(graph) + "GRPH#" + record + "#"), false, dir.path()));
    for (size_t k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(texts[k].toStdString());
        const std::string c = QByteArray(texts[k])
                                  .replace('D', 'E')
                                  .replace('d', 'e')
                                  .replace(" ", "")
                                  .replace("\t", "")
                                  .toStdString();
        const float expected = static_cast<float>(std::strtod(c.c_str(), nullptr));
        const float read = Report::get().RptGraphData[1][1][k % 2][k / 2];
        EXPECT_EQ(read, expected);
        EXPECT_EQ(std::signbit(read), std::signbit(expected));
    }
}

// Files that are no report, or a damaged one: each is refused with its message, and the report,
// its page set-up and its values stay as they were. Small ones are fixtures; large ones are made
// here (how fast they are refused is measured in bench/bench_report_bad_files.cpp).
TEST_F(ReportFileTest, BadFilesAreToldAndChangeNothing) {
    const QString fixtures = QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/reports/bad/");
    const auto fixture = [&](const char* name) { return ReadAll(fixtures + QLatin1String(name)); };
    struct Case {
        const char* name;
        QByteArray bytes; // written as the file, unless size says otherwise
        qint64 size = -1; // a file of this many zero bytes, made without writing them
        bool layoutOnly = false;
        QByteArray message;  // the start of the one message
        QByteArray ending{}; // its end, when given
    };
    QByteArray manyFields = B("GLOB#");
    manyFields += QByteArray(7000, char(250)) + char(251);
    // Passed over while the layout is read.
    const QByteArray manyValues =
        B(Layout(ObjectRecord(1, 0, 0)) + "GRPH# 1|0|") + QByteArray(7000, char(250)) + char(251);
    const QByteArray damaged = "The report file is damaged and was not read; the report stays as it was.\r\n";
    const QByteArray cut = damaged + "The file is cut short or holds bytes that no report file holds.";
    const QByteArray tooLarge = "The file holds more than 32 MB, more than any file of its kind.";
    const Case cases[] = {
        {"random bytes", fixture("noise.rpd"), -1, false, cut},
        {"a page set-up that is none", B(Layout("", "9|")), -1, false,
         damaged + "The page set-up at the start of the file cannot be read."},
        {"an object on page 2 of an unknown kind", B(Layout(ObjectRecord(2, 0, 99))), -1, false,
         damaged + "An object on page 2 cannot be read."},
        {"the cells of a grid on page 3",
         B(Layout(ObjectRecord(3, 40, 40, {{12, "1"}, {13, "2"}, {14, "1"}, {15, "2"}})) + "INFO#GRID#" +
           DataRecord(3, 0, 3)),
         -1, false, damaged + "The cells of a grid on page 3 cannot be read."},
        {"empty", "", 0, false, "T397"}, // said to be empty, below
        {"cut inside a record", fixture("cut_short.rpt"), -1, true, cut},
        {"grid beyond its values", fixture("grid_beyond_values.rpt"), -1, true,
         damaged + "An object on page 1 cannot be read."},
        {"graph beyond its points", fixture("graph_beyond_points.rpt"), -1, true,
         damaged + "An object on page 1 cannot be read."},
        {"more fields than any record", manyFields, -1, false, cut},
        {"more values than any record", manyValues, -1, false, cut},
        {"a hundred megabytes", {}, 100 * 1024 * 1024, false, "T840", tooLarge},
        {"one byte more than a report holds", {}, ReportFile::MaxFileBytes + 1, false, "T840", tooLarge},
        {"no record at all", "hello", -1, false,
         damaged + "The file holds no report: it has neither a page set-up nor an object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.size < 0 && c.bytes.isEmpty()) << "fixture missing";
        SetUp();
        UseDamageTexts();
        TestSupport::UseEnglishTexts({Txt::FileLargerThan});
        told.clear();
        FillTwoPages();
        Report::get().RptPageGrid = 120;
        Report::get().RptMarginTop = 1.5f;
        const QByteArray before = ReportFile::Compose(Report::get(), false);
        const QString file = path(QStringLiteral("bad.rpd"));
        if (c.size >= 0) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(c.size));
        } else {
            WriteAll(file, c.bytes);
        }
        EXPECT_FALSE(Report::get().RptLoadFile(file, c.layoutOnly));
        EXPECT_EQ(ReportFile::Compose(Report::get(), false), before);
        EXPECT_EQ(Report::get().RptPageCount, 2);
        QFile::remove(file);
        EXPECT_EQ(told.size(), 1u);
        if (told.size() != 1) continue;
        EXPECT_TRUE(told[0].startsWith(QString::fromLatin1(c.message))) << told[0].toStdString();
        if (!c.ending.isEmpty()) {
            EXPECT_TRUE(told[0].endsWith(QString::fromLatin1(c.ending))) << told[0].toStdString();
        }
        if (c.size == 0) {
            EXPECT_TRUE(told[0].endsWith(QLatin1String("T917"))) << "the file is empty";
        }
    }
}

// Files unlike the writer's that the format still reads: records before any tag (they set the page
// set-up), a snap step and margins the page set-up does not offer. They are read, kept as they are and
// saved back.
TEST_F(ReportFileTest, OddFilesAreReadKeptAndSavedBack) {
    const QString odd = QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/reports/odd/");
    struct Case {
        const char* name;
        int16_t grid;
        float margin;
        bool text;
        bool sizeless; // its page has no width or height: it takes its format's, and the user hears of it
    };
    const Case cases[] = {{"no_tags.rpd", 0, 0, false, true}, {"page_grid_zero.rpd", 0, 0.7f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        told.clear();
        FillTwoPages();
        ASSERT_TRUE(Report::get().RptLoadFile(odd + QLatin1String(c.name), false));
        EXPECT_EQ(told.size(), c.sizeless ? 1u : 0u);
        EXPECT_EQ(Report::get().RptPageGrid, c.grid);
        EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, c.margin);
        EXPECT_EQ(Report::get().RptObjs[1][0].Used, c.text);
        EXPECT_FALSE(Report::get().RptObjs[2][1].Used) << "nothing of the report before";
    }
    // Values beyond the page set-up's range are saved and read back as they are.
    SetUp();
    told.clear();
    Report::get().RptPageGrid = 5000;
    Report::get().RptMarginTop = -2;
    Report::get().RptMarginLeft = 12.5f;
    ASSERT_TRUE(Report::get().RptSaveFile(path("odd.rpd"), false));
    ResetAll();
    ASSERT_TRUE(Report::get().RptLoadFile(path("odd.rpd"), false));
    EXPECT_EQ(Report::get().RptPageGrid, 5000);
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, -2);
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 12.5f);
    EXPECT_TRUE(told.empty());
}

// The files that once read and then saved gave a file the reader refused (a grid that claims more
// rows than its values hold, a graph more points) are refused when read; a report in memory that
// would give such a file is not saved, and the file of that name stays.
TEST_F(ReportFileTest, NothingIsSavedThatAReadWouldRefuse) {
    const struct {
        const char* name;
        const char* error;
    } failingFiles[] = {{"grid_beyond_values.rpt", "An object on page 1 cannot be read."},
                        {"graph_beyond_points.rpt", "An object on page 1 cannot be read."}};
    UseDamageTexts();
    for (const auto& file : failingFiles) {
        SCOPED_TRACE(file.name);
        const QByteArray failing =
            ReadAll(QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/reports/bad/") + QLatin1String(file.name));
        ASSERT_FALSE(failing.isEmpty());
        for (bool layoutOnly : {true, false}) {
            QString error;
            EXPECT_FALSE(ReportFile::Read(Report::get(), failing, layoutOnly, dir.path(), &error));
            EXPECT_EQ(error, QLatin1String(file.error));
        }
    }
    RptObject& grid = Report::get().RptObjs[1][KindGrid];
    SetCreationDefaults(grid, KindGrid, 0, QImage());
    grid.RowFrom = 1;
    grid.RowTo = 130;
    WriteAll(path("kept.rpd"), "old bytes");
    EXPECT_FALSE(Report::get().RptSaveFile(path("kept.rpd"), false));
    EXPECT_EQ(ReadAll(path("kept.rpd")), "old bytes");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              QStringLiteral("The report could not be saved: the file would not read back whole. A file of "
                             "that name stays as it was.\r\nAn object on page 1 cannot be read."));
    // Every report the reader takes writes back as the same report.
    for (const QString& name :
         {QStringLiteral("tests/reports/golden/empty.rpd"), QStringLiteral("data/r0001")}) {
        const QByteArray bytes = ReadAll(QStringLiteral(TARNOVISTA_SOURCE_DIR "/") + name);
        ASSERT_TRUE(ReportFile::Read(Report::get(), bytes, false, dir.path())) << name.toStdString();
        const QByteArray written = ReportFile::Compose(Report::get(), false);
        ASSERT_TRUE(ReportFile::Read(Report::get(), written, false, dir.path())) << name.toStdString();
        EXPECT_EQ(ReportFile::Compose(Report::get(), false), written);
    }
}

TEST_F(ReportFileTest, MissingFileIsReportedAndNotCreated) {
    Report::get().RptObjs[1][3].Used = true;
    for (const QString& name : {path("none.rpt"), dir.path()}) {
        told.clear();
        EXPECT_FALSE(Report::get().RptLoadFile(name, true));
        EXPECT_TRUE(Report::get().RptObjs[1][3].Used);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].startsWith("T397"));
    }
    EXPECT_FALSE(QFile::exists(path("none.rpt")));
}

// Every text the editor can hold comes back exactly: line breaks, tabs, the separator letters, every
// other byte of the code page, wherever it stands, and the escape byte itself before any of them.
// Characters the code page lacks are told once, by name, and saved as "?".
TEST_F(ReportFileTest, EveryTextComesBackExactlyAndOnlyARealLossIsTold) {
    QStringList texts = {QStringLiteral("First line\r\nSecond line"),
                         QStringLiteral("a\tb\nc\r"),
                         QStringLiteral("Número mûr"),
                         QString(QChar(127)) + QStringLiteral("M"),
                         QString(QChar(127)),
                         QStringLiteral("\r\n"),
                         QString()};
    QString every;
    for (int b = 0; b < 256; ++b) every += CodePage::ToChar(static_cast<uint8_t>(b));
    texts << every;
    // Each byte next to the escape byte and to every code, at the start and the end.
    for (int b = 0; b < 256; ++b) {
        const QChar ch = CodePage::ToChar(static_cast<uint8_t>(b));
        texts << QString(ch) + QChar(127) + ch + QStringLiteral("x") + ch;
    }
    for (const QString& where : {QStringLiteral("Caption"), QStringLiteral("Name")}) {
        SCOPED_TRACE(where.toStdString());
        SetUp();
        int16_t page = 1;
        int slot = 0;
        for (const QString& t : texts) {
            RptObject& r = Report::get().RptObjs[page][slot];
            SetCreationDefaults(r, KindText, static_cast<int16_t>(slot), QImage());
            (where == QLatin1String("Caption") ? r.Caption : r.Name) = t;
            if (++slot == 10) {
                slot = 0;
                ++page;
            }
        }
        Report::get().RptPageCount = page;
        ASSERT_TRUE(Report::get().RptSaveFile(path("t.rpd"), false));
        EXPECT_TRUE(told.empty()) << "nothing was lost";
        const QByteArray file = ReadAll(path("t.rpd"));
        ResetAll();
        ASSERT_TRUE(Report::get().RptLoadFile(path("t.rpd"), false));
        page = 1;
        slot = 0;
        for (const QString& t : texts) {
            const RptObject& r = Report::get().RptObjs[page][slot];
            EXPECT_EQ(where == QLatin1String("Caption") ? r.Caption : r.Name, t);
            EXPECT_EQ(r.FontSize, 11) << "nothing shifted";
            if (++slot == 10) {
                slot = 0;
                ++page;
            }
        }
        ASSERT_TRUE(Report::get().RptSaveFile(path("t2.rpd"), false));
        EXPECT_EQ(ReadAll(path("t2.rpd")), file);
    }
    // The escaped form as a reader that does not know it takes the file: the fields stay in place
    // and the line break shows as two characters each.
    SetUp();
    SetCreationDefaults(Report::get().RptObjs[1][0], KindText, 0, QImage());
    Report::get().RptObjs[1][0].Caption = QStringLiteral("First line\r\nSecond line");
    const QList<QByteArrayList> objs = RecordsOf(ReportFile::Compose(Report::get(), true), "OBJS");
    ASSERT_EQ(objs.size(), 1);
    ASSERT_EQ(objs[0].size(), 37);
    EXPECT_EQ(objs[0][3], "First line\x7fM\x7fJSecond line");
    // A real loss: asked before anything is written, once, naming each character once. A cancel
    // writes nothing and leaves the report unsaved.
    Report::get().RptObjs[1][0].Caption = QStringLiteral("Ω = 5 Ω, ≤ 3");
    Report::get().RptObjs[1][0].Name = QStringLiteral("Ω");
    Report::get().RptSaved = false;
    EXPECT_FALSE(Report::get().RptSaveFile(path("o.rpt"), true));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringLiteral("T399 Ω≤"));
    EXPECT_FALSE(QFile::exists(path("o.rpt")));
    EXPECT_FALSE(Report::get().RptSaved);
    answer = 2; // OK
    ASSERT_TRUE(Report::get().RptSaveFile(path("o.rpt"), true));
    ASSERT_EQ(told.size(), 2u) << "asked, not told again after the save";
    EXPECT_TRUE(Report::get().RptSaved);
    ResetAll();
    ASSERT_TRUE(Report::get().RptLoadFile(path("o.rpt"), true));
    EXPECT_EQ(Report::get().RptObjs[1][0].Caption, "? = 5 ?, ? 3");
}

TEST_F(ReportFileTest, PicturesChosenOrReadAreCopiedOutsideOnesNever) {
    QTemporaryDir source;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString chosen = source.filePath("logo.png");
    ASSERT_TRUE(picture.save(chosen));
    ASSERT_TRUE(picture.save(source.filePath("secret.png")));
    QDir(dir.path()).mkdir("out");
    const QString out = path("out") + "/";

    RptObject& image = Report::get().RptObjs[1][KindImage];
    SetCreationDefaults(image, KindImage, 0, QImage());
    image.UserText = chosen;
    image.Caption = "logo.png";
    RptObject& outside = Report::get().RptObjs[1][KindImage + 1];
    SetCreationDefaults(outside, KindImage, 1, QImage());
    outside.UserText = source.filePath("secret.png"); // never chosen in this run
    outside.Caption = "..\\secret.png";
    ReportFile::AllowPicture(Report::get(), chosen);
    ASSERT_TRUE(Report::get().RptSaveFile(out + "p.rpt", true));
    EXPECT_EQ(ReadAll(out + "logo.png"), ReadAll(chosen));
    EXPECT_FALSE(QFile::exists(out + "secret.png"));
    EXPECT_TRUE(told.empty());

    // Read back, the picture comes from the report's folder; a name with a path gets the built-in one.
    ResetAll();
    ASSERT_TRUE(Report::get().RptLoadFile(out + "p.rpt", true));
    EXPECT_EQ(Report::get().RptObjs[1][KindImage].Picture.size(), QSize(8, 4));
    EXPECT_NE(Report::get().RptObjs[1][KindImage + 1].Picture.size(), QSize(8, 4));
    // Saved elsewhere, the picture it was read with follows; saved in place, nothing copies onto itself.
    QDir(dir.path()).mkdir("next");
    ASSERT_TRUE(Report::get().RptSaveFile(path("next/p.rpt"), true));
    EXPECT_EQ(ReadAll(path("next/logo.png")), ReadAll(chosen));
    ASSERT_TRUE(Report::get().RptSaveFile(out + "p.rpt", true));
    EXPECT_EQ(ReadAll(out + "logo.png"), ReadAll(chosen));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(QFile::exists(QDir(out).filePath("../secret.png")));

    // A picture file beside the report that the user made read-only stays; the message names the
    // picture, the file it could not replace and why.
    TestSupport::UseEnglishTexts(
        {Txt::ReportPicturesNotCopied, Txt::ReportPictureNotCopied, Txt::WriteProtected});
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path("next/logo.png"), readOnly));
    ASSERT_TRUE(Report::get().RptSaveFile(path("next/p.rpt"), true));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(out + "logo.png") + " could not be copied to " +
                                 QDir::toNativeSeparators(path("next/logo.png")) + ": "))
        << qPrintable(told[0]);
    EXPECT_TRUE(told[0].contains("is write-protected")) << qPrintable(told[0]);
    EXPECT_EQ(QFile::permissions(path("next/logo.png")) & QFileDevice::Permissions(0x7077), readOnly);
}

// The pictures a report names are decoded once each, all within one picture's memory bound: twenty
// images naming one picture share it, a picture too large shows the built-in picture, and the user
// is told once which pictures those are.
TEST_F(ReportFileTest, PicturesAreDecodedOnceAndWithinOneBound) {
    // 64 MB each once decoded: two fit the bound together, a third does not.
    QImage big(4096, 4096, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(path("big1.png"), "PNG", 100));
    big = QImage();
    ASSERT_TRUE(QFile::copy(path("big1.png"), path("big2.png")));
    ASSERT_TRUE(QFile::copy(path("big1.png"), path("big3.png")));
    // A header that claims 30000 x 30000 pixels: refused before anything is decoded.
    WriteAll(path("huge.pgm"), QByteArray("P5\n30000 30000\n255\n") + QByteArray(64, 'x'));
    const auto image = [](int page, int index, const char* name) {
        RptObject& r = Report::get().RptObjs[page][KindImage + index];
        SetCreationDefaults(r, KindImage, static_cast<int16_t>(index), QImage());
        r.Caption = QString::fromLatin1(name);
    };
    for (int page = 1; page <= 4; ++page)
        for (int index = 0; index <= 4; ++index) image(page, index, "big1.png");
    image(5, 0, "big2.png");
    image(5, 1, "big3.png");
    image(5, 2, "huge.pgm");
    Report::get().RptPageCount = 5;
    ASSERT_TRUE(Report::get().RptSaveFile(path("pictures.rpt"), true));
    SetUp();
    told.clear();
    ASSERT_TRUE(Report::get().RptLoadFile(path("pictures.rpt"), true));
    const QImage& first = Report::get().RptObjs[1][KindImage].Picture;
    EXPECT_EQ(first.size(), QSize(4096, 4096));
    for (int page = 1; page <= 4; ++page)
        for (int index = 0; index <= 4; ++index)
            EXPECT_EQ(Report::get().RptObjs[page][KindImage + index].Picture.constBits(), first.constBits())
                << "decoded once";
    EXPECT_EQ(Report::get().RptObjs[5][KindImage].Picture.size(), QSize(4096, 4096));
    const QSize builtIn = ImageLists::ReportPicture().size();
    EXPECT_EQ(Report::get().RptObjs[5][KindImage + 1].Picture.size(), builtIn);
    EXPECT_EQ(Report::get().RptObjs[5][KindImage + 2].Picture.size(), builtIn);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringLiteral("T843\r\nbig3.png\r\nhuge.pgm"));
}

TEST_F(ReportFileTest, PictureNamesThatCouldLeaveTheFolderAreNotBare) {
    for (const char* name : {"", ".", "..", "../a.png", "a/b.png", "a\\b.png", "..x", "a\nb"})
        EXPECT_FALSE(ReportFile::IsBareName(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(ReportFile::IsBareName("logo 2.png"));
}

TEST_F(ReportFileTest, FailedSaveLeavesTheOldFileAndTheReportUnsaved) {
    WriteAll(path("old.rpd"), "old bytes");
    SetCreationDefaults(Report::get().RptObjs[1][0], KindText, 0, QImage());
    Report::get().RptSaved = false;
    EXPECT_FALSE(Report::get().RptSaveFile(path("missing/old.rpd"), false)); // no such folder
    EXPECT_FALSE(Report::get().RptSaveFile(dir.path(), false));              // a folder, not a file
    // A write that fails part way, whatever the user's rights.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = Report::get().RptSaveFile(path("old.rpd"), false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path("old.rpd")), "old bytes");
    EXPECT_FALSE(Report::get().RptSaved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.rpd"});
    // Each failure names the file and the system's reason after its text.
    ASSERT_EQ(told.size(), 3u);
    for (const QString& message : told) {
        const QStringList lines = message.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << message.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("T%1").arg(Txt::ReportWriteFailed));
        EXPECT_FALSE(lines[2].trimmed().isEmpty()) << message.toStdString();
    }
}

} // namespace

namespace {

// The default template of the program folder: a title, the data source, grid 0 and graph 0 (the
// data window's report button pastes into them), the statistics and the page number.
void BuildTemplate() {
    const auto place = [](int16_t kind, int16_t index, int16_t left, int16_t top, int16_t width,
                          int16_t height, const char* name) -> RptObject& {
        RptObject& r = Report::get().RptObjs[1][kind + index];
        SetCreationDefaults(r, kind, index, QImage());
        r.Left = left;
        r.Top = top;
        r.Width = width;
        r.Height = height;
        r.Name = QString::fromLatin1(name);
        return r;
    };
    RptObject& title = place(KindText, 0, 420, 360, 5100, 480, "Title");
    title.Caption = QStringLiteral("Measurement report");
    title.FontSize = 16;
    title.Flags = FlagBold;
    RptObject& source = place(KindInfo, 0, 420, 960, 5100, 255, "Data source");
    source.Mode = 7;
    source.Items = 0x3;
    source.Flags = FlagInfoTitles;
    place(KindGrid, 0, 420, 1380, 5100, 2600, "Data grid");
    place(KindGraph, 0, 420, 4140, 5100, 2400, "Graph").Mode = 2;
    RptObject& stats = place(KindInfo, 1, 420, 6660, 5100, 1080, "Statistics");
    stats.Mode = 4;
    stats.Items = 0x3F;
    stats.Flags = FlagBorder | FlagInfoTitles | FlagInfoStacked;
    RptObject& page = place(KindInfo, 2, 4720, 7860, 800, 255, "Page number");
    page.Mode = 1;
    page.Flags = 0;
    for (RptObject* r : {&title, &source, &stats, &page}) r->Caption = r == &title ? r->Caption : r->Name;
}

TEST_F(ReportFileTest, TemplateIsTheDefaultLayoutWrittenByTheWriter) {
    BuildTemplate();
    const QByteArray expected = ReportFile::Compose(Report::get(), true);
    const QByteArray actual = ReadAll(QStringLiteral(TARNOVISTA_SOURCE_DIR "/data/r0001"));
    EXPECT_EQ(actual, expected);
    ResetAll();
    ASSERT_TRUE(ReportFile::Read(Report::get(), actual, true, dir.path()));
    EXPECT_EQ(Report::get().RptPageCount, 1);
    EXPECT_TRUE(Report::get().RptObjs[1][KindGrid].Used);
    EXPECT_TRUE(Report::get().RptObjs[1][KindGraph].Used);
}

} // namespace

#include "report_fixture.h"
#include "reports/ReportObjectPanel.h"
#include "tools/frmTools.h"

#include "platform/Colors.h"
#include "platform/Label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class ReportFileEditorTest : public ReportTest::ReportFixture {};

TEST_F(ReportFileEditorTest, SaveAsThenOpenRunEndToEndAndFillThePageSetUp) {
    TestSupport::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    frmReport* editor = open();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    editor->imgTools_Click(0);
    editor->xcmdPageAdd_Click();
    editor->xcmdPageAdd_Click();
    editor->imgTools_Click(2); // a line on page 3: the report reads back with three pages
    Report::get().RptMarginLeft = 0.7f;
    Report::get().RptMarginTop = 1.5f;
    Report::get().RptPageGrid = 35;
    const QString file = folder.file(QStringLiteral("week.rpd"));
    files = {file};
    editor->imgTools_Click(13);
    EXPECT_TRUE(Report::get().RptSaved);
    EXPECT_TRUE(QFile(file).open(QIODevice::ReadOnly));
    const QByteArray bytes = ReadAll(file);
    EXPECT_TRUE(bytes.contains(B("|.7|"))) << "a point whatever the locale";
    // Changed in the tools panel, then read back: the boxes show what was read, in the locale's form.
    tools->pageSetup->txtMargin[0]->setText(QStringLiteral("3"));
    Report::get().RptMarginTop = 2;
    files = {file};
    answers = {2};
    editor->imgTools_Click(10);
    EXPECT_EQ(tools->pageSetup->txtMargin[0]->text(), QStringLiteral("0,7"));
    EXPECT_EQ(tools->pageSetup->txtMargin[2]->text(), QStringLiteral("1,5"));
    EXPECT_EQ(tools->pageSetup->txtPageGrid->text(), QStringLiteral("35"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 0.7f);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/3"));
    EXPECT_TRUE(editor->lblTextRpt[0]->isVisible());
    // Saved again unchanged, the file is the same byte for byte.
    editor->imgTools_Click(12);
    EXPECT_EQ(ReadAll(file), bytes);
}

} // namespace

namespace {

// The default template, a text of two lines typed in the property page and a block stacked on lines
// of their own, saved and opened again as a user does it: every object comes back as it was, the
// lines on the page, nothing is told, and a second save writes the same bytes. A report with a
// grid step and margins the page set-up does not offer keeps them, shown red.
TEST_F(ReportFileEditorTest, TemplateWithLineBreaksSavesAndOpensAsItWas) {
    QFile::copy(QStringLiteral(TARNOVISTA_SOURCE_DIR "/data/r0001"), folder.file(QStringLiteral("r0001")));
    frmReport* editor = open();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    editor->imgTools_Click(9);
    ASSERT_TRUE(Report::get().RptObjs[1][KindGrid].Used);
    editor->imgTools_Click(0);
    const int16_t text = editor->RptSelIndex;
    tools->reportObject->txtString->setPlainText(
        QStringLiteral("First line\nSecond line\twith a tab, ú and û"));
    RptObject& block = Report::get().RptObjs[1][KindInfo + 1];
    ASSERT_TRUE(block.Used);
    block.Flags |= FlagInfoStacked | FlagInfoTitles;
    block.Mode = 4;
    block.Items = 0x3F;
    editor->UpdateObject(KindInfo, 1);
    ASSERT_TRUE(block.Caption.contains(QStringLiteral("\r\n")));
    const Page before = Report::get().RptObjs[1];
    const QString file = folder.file(QStringLiteral("lines.rpd"));
    files = {file};
    editor->imgTools_Click(13);
    ASSERT_TRUE(Report::get().RptSaved);
    EXPECT_TRUE(asked.empty()) << "nothing to tell";
    const QByteArray bytes = ReadAll(file);
    Report::get().ClearPages(1, MaxPage);
    files = {file};
    editor->imgTools_Click(10);
    for (int s = 0; s <= MaxSlot; ++s) {
        const RptObject& a = Report::get().RptObjs[1][s];
        const RptObject& b = before[s];
        EXPECT_EQ(a.Used, b.Used) << s;
        if (!b.Used) continue;
        EXPECT_EQ(a.Caption, b.Caption) << s;
        EXPECT_EQ(a.Name, b.Name) << s;
        EXPECT_EQ(a.UserText, b.UserText) << s;
        EXPECT_EQ(a.Left, b.Left) << s;
        EXPECT_EQ(a.Flags, b.Flags) << s;
        EXPECT_EQ(a.FontName, b.FontName) << s;
    }
    EXPECT_EQ(editor->lblTextRpt[text]->text(),
              QStringLiteral("First line\r\nSecond line\twith a tab, ú and û"));
    EXPECT_TRUE(Report::get().RptSaved);
    editor->imgTools_Click(12);
    EXPECT_EQ(ReadAll(file), bytes);
    EXPECT_TRUE(asked.empty());

    // Values beyond the page set-up's range read from a file are kept, shown red, and saved back.
    QByteArray odd = bytes;
    odd.replace(B("|100|Unit|"), B("|5000|Unit|"));
    odd.replace(B("GLOB#0|210|297|.7|"), B("GLOB#0|210|297|-1|"));
    ASSERT_NE(odd, bytes);
    WriteAll(file, odd);
    files = {file};
    editor->imgTools_Click(10);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Report::get().RptPageGrid, 5000);
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, -1);
    EXPECT_EQ(tools->pageSetup->txtPageGrid->text(), QStringLiteral("5000"));
    EXPECT_EQ(tools->pageSetup->txtPageGrid->palette().color(QPalette::Text), Colors::FromBgr(0x0000FF));
    EXPECT_EQ(tools->pageSetup->txtMargin[2]->palette().color(QPalette::Text), Colors::FromBgr(0x0000FF));
    EXPECT_EQ(tools->pageSetup->txtMargin[0]->palette().color(QPalette::Text), QColor(Qt::black));
    editor->imgTools_Click(12);
    EXPECT_EQ(ReadAll(file), odd);
}

} // namespace
