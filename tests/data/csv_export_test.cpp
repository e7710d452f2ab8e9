// The CSV export of a slot's grid: separator, title line, scan lines and quoting, as a table.
#include "DataFileTestSupport.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/DevVarTags.h"
#include "core/SettingNames.h"
#include "data/GridView.h"

#include <QTemporaryDir>
#include <functional>

using namespace DataFileTest;

namespace {

// Three lines of two positions: a hidden value, a struck one, a scan shown in the grid; beyond the
// grid a scan with a comment and one whose first point ends it.
void FillCsvSlot() {
    // Each case starts from this fill, since the previous case's change lambda and settings may
    // have altered the slot and the shared tables.
    FreeSlot(Workspace::get().slot(0));
    // This label is what the grid shows for a scan, as in "Scan: 1", and it starts each scan line
    // of the export, as in "Scan-1: ".
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
    // Grid bits 0 give the layout most cases expect, in which each line of the slot becomes a
    // column of the export. The case named transposed sets 0x2000 afterwards.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0};
    Workspace::get().slot(0).Cells = {Rec(RowStartValue, ItemRowStart),
                                      Rec(1.5f, ItemValue),
                                      Rec(2, ItemValue),
                                      Rec(RowStartValue, ItemRowStart),
                                      Rec(3, ItemValue),
                                      Rec(9, ItemValue | MarkHidden),
                                      Rec(4, ItemValue),
                                      Rec(RowStartValue, ItemRowStart),
                                      Rec(5, ItemValue | MarkStruck),
                                      Rec(1, ItemScan, 0),
                                      Rec(2, ItemScan | MarkComment, 2),
                                      Rec(3, ItemScan, 4),
                                      Rec(EndValue, ItemEmpty)};
    // ScanEnd closes each run. The run at 0 is 0.5, the run at 2 is 7, and the run at 4 is empty.
    const float points[] = {0.5f, ScanEnd, 7, ScanEnd, ScanEnd};
    std::copy(std::begin(points), std::end(points), Workspace::get().slot(0).Scans.begin());
    // Five covers every entry copied above.
    Workspace::get().slot(0).ScanCount = 5;
    Workspace::get().slot(0).FileInfo.InUse = true;
    // The blanks around the name do not reach the title line, which every case expects as "RUN1 -
    // 2026-12-01".
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral(" RUN1 ");
    Workspace::get().slot(0).FileInfo.DateText = QStringLiteral("2026-12-01");
    // Three lines of two positions put only the first scan record inside the grid. The "empty
    // cells" case widens this to 3, which brings "Scan: 2" into the third row and fills the
    // shorter lines with quoted blanks.
    Workspace::get().slot(0).FileInfo.LineCount = 3;
    Workspace::get().slot(0).FileInfo.MaxLineLen = 2;
}

// A separator of 1 gives ';' and 2 gives ','. Title and scans switch the title line and the scan
// lines off (0) or on (1). decimalComma picks a German locale instead of a US one. change runs
// after all other setup, and expected is the whole exported text.
struct CsvCase {
    const char* name;
    int16_t separator, title, scans;
    bool decimalComma;
    std::function<void()> change;
    const char* expected;
};

TEST(CsvExportTest, TheGridsTextsAsTheSettingsAsk) {
    // Every line ends in CRLF, and an empty line closes the grid part and the scan part. Under a
    // decimal comma, "1,5" is quoted only when ',' is also the separator; with ';' it stands bare.
    const CsvCase cases[] = {
        {"everything",
         1,
         1,
         1,
         false,
         {},
         "\"RUN1 - 2026-12-01\"\r\n1.5;3;5\r\n2;4;Scan: 1\r\n\r\n\"Scan-1: \";0.5\r\n\"Scan-2: \"\r\n\r\n"},
        {"grid only", 1, 0, 0, false, {}, "1.5;3;5\r\n2;4;Scan: 1\r\n\r\n"},
        {"comma", 2, 0, 0, false, {}, "1.5,3,5\r\n2,4,Scan: 1\r\n\r\n"},
        {"transposed", 1, 0, 0, false,
         [] { DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0x2000}; },
         "1.5;2\r\n3;4\r\n5;Scan: 1\r\n\r\n"},
        {"comma under a decimal comma",
         2,
         0,
         1,
         true,
         {},
         "\"1,5\",3,5\r\n2,4,Scan: 1\r\n\r\n\"Scan-1: \",\"0,5\"\r\n\"Scan-2: \"\r\n\r\n"},
        {"semicolon under a decimal comma", 1, 0, 0, true, {}, "1,5;3;5\r\n2;4;Scan: 1\r\n\r\n"},
        {"empty cells", 1, 0, 0, false, [] { Workspace::get().slot(0).FileInfo.MaxLineLen = 3; },
         "1.5;3;5\r\n2;4;Scan: 1\r\n\"  \";\"  \";Scan: 2\r\n\r\n"},
        {"no scan record", 1, 0, 1, false,
         [] {
             // With no scan record left, the grid shows the plain value 1. The scan part is then
             // just its closing empty line, so the text ends in three CRLFs.
             for (CellRec& r : Workspace::get().slot(0).Cells)
                 if (r.Flags & ItemScan) r.Flags = ItemValue;
         },
         "1.5;3;5\r\n2;4;1\r\n\r\n\r\n"},
        {"no row below the labels", 1, 1, 1, false, [] { Workspace::get().slot(0).FileInfo.MaxLineLen = 0; },
         "\"RUN1 - 2026-12-01\"\r\n\r\n\"Scan-1: \";0.5\r\n\"Scan-2: \"\r\n\r\n"},
        {"quotes and separators in texts", 1, 1, 0, false,
         [] {
             // The quotes in the name are doubled inside the quoted title. The label's ';' equals
             // the separator, so the grid cell "S;c: 1" is quoted.
             Workspace::get().slot(0).FileInfo.Name = QStringLiteral("a \"b\"");
             DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("S;c");
         },
         "\"a \"\"b\"\" - 2026-12-01\"\r\n1.5;3;5\r\n2;4;\"S;c: 1\"\r\n\r\n"},
    };
    // A single folder serves all cases; each export overwrites out.csv.
    QTemporaryDir dir;
    for (const CsvCase& c : cases) {
        // The scope object lives inside the loop body, so each case runs under its own locale
        // only.
        TestSupport::LocaleScope locale(c.decimalComma ? QLocale(QLocale::German, QLocale::Germany)
                                                       : QLocale(QLocale::English, QLocale::UnitedStates));
        // The slot is filled before the settings and the change lambda, so those overrides are
        // what the export sees.
        FillCsvSlot();
        ConfigManager::CfgInt()[CfgI::CsvSeparator] = c.separator;
        ConfigManager::CfgInt()[CfgI::CsvTitleLine] = c.title;
        ConfigManager::CfgInt()[CfgI::CsvScans] = c.scans;
        if (c.change) c.change();
        const QString path = dir.filePath("out.csv");
        // ASSERT ends the whole test on a failed export, and the case name is streamed to show
        // which one it was.
        ASSERT_TRUE(ExportCsv(Workspace::get().slot(0), path).ok) << c.name;
        // The bytes are decoded in the system's encoding, so a mismatch prints both full texts.
        EXPECT_EQ(TestSupport::SystemText(ReadBytes(path)).toStdString(), std::string(c.expected)) << c.name;
    }
}

// Every field of the grid's part is the text the grid shows in that cell (two blanks in quotes for
// an empty one), whichever way the grid is laid out: line parameters in line 1 (one of them
// followed by a reading of the same cell, which shows the reading), hidden readings, scans, marks,
// a reading in another unit and the differential reference, under a decimal comma.
TEST(CsvExportTest, EveryFieldIsTheGridsText) {
    // A German locale gives the fractional readings a decimal comma, so the grid and the export
    // must agree on that form too.
    TestSupport::LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    FreeSlot(Workspace::get().slot(0));
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
    std::vector<CellRec>& cells = Workspace::get().slot(0).Cells;
    cells.clear();
    // Line k holds 3+2k readings (3, 5, 7, 9 and 11), so the 12 positions set below fit the
    // longest line plus the parameter written into it.
    for (int line = 0; line < 5; ++line) {
        cells.push_back(Rec(RowStartValue, ItemRowStart));
        if (line == 0) cells.push_back(Rec(7.25f, ItemParam, TagLineParam));
        for (int p = 0; p < 3 + 2 * line; ++p) {
            const int n = line * 10 + p;
            int32_t flags = ItemValue;
            // Remainder 1 by 4 (n=1, 5, 9, …) gives struck and commented, and remainder 3 by 7
            // (n=3, 10, 17, …) gives hidden.
            if (n % 4 == 1) flags |= MarkStruck | MarkComment;
            if (n % 7 == 3) flags |= MarkHidden;
            // This assigns rather than ORs, so a scan (n=5, 14, 23, …) drops any mark chosen
            // above.
            if (n % 9 == 5) flags = ItemScan;
            // Values such as n=1, which gives -1.025, carry fractions. The last argument is 3
            // exactly where n leaves 2 by 11 (n=2, 13, 24, …).
            cells.push_back(Rec(static_cast<float>(n) * -1.125f + 0.1f, flags, 0, n % 11 == 2 ? 3 : 0));
            if (line == 0 && p == 1) cells.push_back(Rec(99.5f, ItemParam, TagLineParam));
        }
    }
    cells.push_back(Rec(EndValue, ItemEmpty));
    // A nonzero differential reference is set so the grid's texts depend on it as well.
    Workspace::get().slot(0).GridDiffRef = 0.5f;
    Workspace::get().slot(0).FileInfo.InUse = true;
    Workspace::get().slot(0).FileInfo.LineCount = 5;
    Workspace::get().slot(0).FileInfo.MaxLineLen = 12;
    ConfigManager::CfgInt()[CfgI::CsvSeparator] = 1;
    ConfigManager::CfgInt()[CfgI::CsvTitleLine] = 0;
    ConfigManager::CfgInt()[CfgI::CsvScans] = 0;
    QTemporaryDir dir;
    // Both layouts are checked: bits 0 and the 0x2000 of the transposed case in the first test.
    for (const int32_t bits : {0, 0x2000}) {
        DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = bits;
        // The grid is built after the bits change, with the same current settings the export
        // reads, so both see one layout.
        const GridView::Content grid =
            GridView::Build(Workspace::get().slot(0), GridView::CurrentSettings(Workspace::get().slot(0)));
        const QString path = dir.filePath("out.csv");
        ASSERT_TRUE(ExportCsv(Workspace::get().slot(0), path).ok);
        const QStringList lines = TestSupport::SystemText(ReadBytes(path)).split(QStringLiteral("\r\n"));
        // Splitting at CRLF yields rows-1 data lines, one empty closing line, and the empty string
        // after the final CRLF, which is rows+1 in all.
        ASSERT_EQ(lines.size(), grid.rows + 1) << bits; // the rows, an empty line and the end
        // Grid row 0 and column 0 have no field in the export, so file line row-1 holds grid row
        // row and has cols-1 fields.
        for (int row = 1; row < grid.rows; ++row) {
            const QStringList fields = lines[row - 1].split(QLatin1Char(';'));
            ASSERT_EQ(fields.size(), grid.cols - 1) << bits << " row " << row;
            for (int col = 1; col < grid.cols; ++col) {
                const GridView::CellLook* cell = grid.at(row, col);
                // A missing cell or an empty text is exported as two blanks in quotes.
                const QString text = cell && !cell->text.isEmpty() ? cell->text : QStringLiteral("\"  \"");
                EXPECT_EQ(fields[col - 1].toStdString(), text.toStdString())
                    << bits << " row " << row << " col " << col;
            }
        }
    }
}

// The export is for other programs: it reads back in the system's encoding, whatever the program's
// own files use.
TEST(CsvExportTest, TextsReadBackInTheSystemsEncoding) {
    // The slot and settings are those of the "everything" case; only the name and the label below
    // change.
    FillCsvSlot();
    ConfigManager::CfgInt()[CfgI::CsvSeparator] = 1;
    ConfigManager::CfgInt()[CfgI::CsvTitleLine] = 1;
    ConfigManager::CfgInt()[CfgI::CsvScans] = 1;
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("K\u00FChlraum");
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("T \u00B0C");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    ASSERT_TRUE(ExportCsv(Workspace::get().slot(0), path).ok);
    bool valid = false;
    // valid reports whether the bytes decode cleanly in the system's encoding; a file written in
    // another encoding would not pass the check below.
    const QString text = TestSupport::SystemText(ReadBytes(path), &valid);
    EXPECT_TRUE(valid);
    // The non-ASCII name is expected intact inside the quoted title.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"K\u00FChlraum - 2026-12-01\"\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"T \u00B0C-1: \";0.5\r\n"))) << text.toStdString();
}

TEST(CsvExportTest, AFailedExportLeavesTheOldFile) {
    TestSupport::UseEnglishTexts({934, 940});
    QTemporaryDir dir;
    FillCsvSlot();
    const QString path = dir.filePath("out.csv");
    // The old content must still be there after the failed export below.
    WriteBytes(path, "old");
    Workspace::get().slot(0).Scans[0] = 0.5f;
    Workspace::get().slot(0).Cells[9].Extra = MaxScans; // its points run past the table
    // The run that starts at MaxScans holds a point and no ScanEnd within the table, so the export
    // cannot end that scan.
    Workspace::get().slot(0).Scans[MaxScans] = 1;
    // Scan lines are switched on so the export reaches that run.
    ConfigManager::CfgInt()[CfgI::CsvScans] = 1;
    const FileResult result = ExportCsv(Workspace::get().slot(0), path);
    EXPECT_FALSE(result.ok);
    // The failure text names the target file.
    EXPECT_TRUE(result.failure.contains("out.csv"));
    // The failed export writes nothing over the existing file.
    EXPECT_EQ(ReadBytes(path), "old");
    // A folder that does not exist also makes the export fail.
    EXPECT_FALSE(ExportCsv(Workspace::get().slot(0), dir.filePath("missing/out.csv")).ok);
}

} // namespace
