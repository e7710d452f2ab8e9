// Reading the native data file: round trips of every file the simulator's logger produces, damaged
// files that must change nothing, and the reader's rules for tags, records, pictures and dates.
#include "DataFileTestSupport.h"
#include "SimFixture.h"
#include "TestSupport.h"
#include "core/DevVarTags.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "link/DlogTable.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QTemporaryDir>

using namespace DataFileTest;

namespace {

class DataFileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TestSupport::UseEnglishTexts(); // the failures are read as the user reads them
    }
    // Every file of a test lives in the fixture's temporary folder.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The small slot saved as run1.wxx with its picture in place; its text.
    QString SavedSmallSlot() {
        // The picture folder is the file's base name plus "_Images". Later reads resolve pictures
        // in "bad_Images", "my_Images" and so on the same way.
        QDir().mkpath(path("run1_Images"));
        WriteBytes(path("run1_Images/p.png"), "PNG");
        FillSmallSlot(0, path("run1_Images/p.png"));
        // A name given without an extension is written as run1.wxx, which the next line reads.
        EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        // The file is decoded into text so that tests can damage it with QString::replace and
        // write it back through Read.
        return CodePage::ToUnicode(ReadBytes(path("run1.wxx")));
    }
    // Reads text as folder/name into slot 1.
    FileResult Read(const QString& text, const QString& name = QStringLiteral("bad.wxx")) {
        // Text is encoded back through the same code page. The read always targets slot 1, leaving
        // slot 0 as the reference.
        WriteBytes(path(name), CodePage::FromUnicode(text));
        return ReadDataFile(Workspace::get().slot(1), dir.path(), name);
    }
    // The shared tables differ from the file's, so a read that took them over would show.
    void ChangeSharedTables() {
        // Each shared table the file carries gets a value that differs from the file's. A
        // SharedState snapshot taken afterwards then shows whether a read touched any of them.
        UnitManager::Units()[0].Name = QStringLiteral("before");
        UnitManager::ParamUnits()[2].Symbol = QStringLiteral("before");
        DevTables::Get().ParamName0[0] = QStringLiteral("before");
        DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("before");
        Workspace::get().FileDevInfo[0] = QStringLiteral("before");
    }
    // These checks describe the state a refused read must leave: FreeCellCount cells starting with
    // an end record, comment and image counts of 1, and no scans.
    void ExpectSlotFree(uint8_t slot) {
        EXPECT_FALSE(Workspace::get().slot(slot).FileInfo.InUse);
        EXPECT_EQ(Workspace::get().slot(slot).Cells.size(), static_cast<size_t>(FreeCellCount));
        EXPECT_TRUE(IsEndRecord(Workspace::get().slot(slot).Cells[0]));
        EXPECT_EQ(Workspace::get().slot(slot).CommentCount, 1);
        EXPECT_EQ(Workspace::get().slot(slot).ImageCount, 1);
        EXPECT_EQ(Workspace::get().slot(slot).ScanCount, 0);
        EXPECT_EQ(Workspace::get().slot(slot).RowStart[0], 0);
    }

    QTemporaryDir dir;
};

// Slot b holds what slot a held, with one spare record more.
void ExpectSameSlot(uint8_t a, uint8_t b) {
    // A read leaves one spare record after the data, which must equal a default CellRec.
    ASSERT_EQ(Workspace::get().slot(b).Cells.size(), Workspace::get().slot(a).Cells.size() + 1);
    for (size_t i = 0; i < Workspace::get().slot(a).Cells.size(); ++i)
        ASSERT_TRUE(SameRecords(Workspace::get().slot(a).Cells[i], Workspace::get().slot(b).Cells[i]))
            << "record " << i;
    EXPECT_TRUE(SameRecords(Workspace::get().slot(b).Cells.back(), CellRec()));
    EXPECT_EQ(Workspace::get().slot(b).RowStart, Workspace::get().slot(a).RowStart);
    // Only the first MaxRowStart+1 row parameters take part in the comparison.
    EXPECT_TRUE(std::equal(Workspace::get().slot(a).RowParam.begin(),
                           Workspace::get().slot(a).RowParam.begin() + MaxRowStart + 1,
                           Workspace::get().slot(b).RowParam.begin()));
    EXPECT_EQ(Workspace::get().slot(b).ScanCount, Workspace::get().slot(a).ScanCount);
    // Scans are compared only up to slot a's count.
    EXPECT_TRUE(std::equal(Workspace::get().slot(a).Scans.begin(),
                           Workspace::get().slot(a).Scans.begin() + Workspace::get().slot(a).ScanCount,
                           Workspace::get().slot(b).Scans.begin()));
    // Name is left out because the reader takes it from the file name: a slot saved as "RUN1"
    // reads back as "run1". InUse and FromDisk must be set after any read.
    const FileInfoRec& x = Workspace::get().slot(a).FileInfo;
    const FileInfoRec& y = Workspace::get().slot(b).FileInfo;
    EXPECT_EQ(y.DateText, x.DateText);
    EXPECT_EQ(y.LineCount, x.LineCount);
    EXPECT_EQ(y.MaxLineLen, x.MaxLineLen);
    EXPECT_EQ(y.RowLabelFirst, x.RowLabelFirst);
    EXPECT_EQ(y.RowLabelStep, x.RowLabelStep);
    EXPECT_EQ(y.Start, x.Start);
    EXPECT_EQ(y.Size, x.Size);
    EXPECT_EQ(y.ViewRow, x.ViewRow);
    EXPECT_EQ(y.ViewCol, x.ViewCol);
    EXPECT_EQ(y.ViewTopRow, x.ViewTopRow);
    EXPECT_EQ(y.ViewLeftCol, x.ViewLeftCol);
    EXPECT_EQ(y.ExtraMode, x.ExtraMode);
    EXPECT_TRUE(y.InUse);
    EXPECT_TRUE(y.FromDisk);
}

// ---- Round trips of the logger's files ------------------------------------------------------

struct LoggerCase {
    const char* name;
    QString fixture;
};

// The result is a fixture text of `lines` lines, each with `readings` numbers in 0..999. For
// example, l=1 and r=2 give (7+2)%1000 = 9.
QString ManyLines(int lines, int readings) {
    QString text = QStringLiteral("file = MANY\n");
    for (int l = 0; l < lines; ++l) {
        text += QStringLiteral("line =");
        for (int r = 0; r < readings; ++r) text += QStringLiteral(" %1").arg((l * 7 + r) % 1000);
        text += '\n';
    }
    return text;
}

// Lines257 is the largest line count the reader accepts (258 lines are refused below). Largest
// holds 250 lines of 130 readings.
const LoggerCase LoggerCases[] = {
    {"ItemKinds", "enables = 0x0101\n"
                  "file = KINDS\n"
                  "line = lp=7 100 -5 200 at=2026-12-01T10:31 dec=2\n"
                  "line = u3 123 scan:10,20,30 m0:2 m1:5 p3=65534 300 m0:12 m1:15 p13=3\n"
                  "line = scan:7 u1 -32703 32767 lp=9 scan:1,2\n"},
    {"TwoWordReadings", "enables = 0x0201\nfile = TWO\nline = 100000 -70000 5 u2 1\n"},
    {"Lines257", ManyLines(MaxRowStart + 1, 2)},
    {"Largest", ManyLines(250, 130)},
};

// Each logger case runs under a German and an English locale, so written numbers use a decimal
// comma in one run and a decimal point in the other.
class DataFileRoundTrip : public DataFileReadTest,
                          public ::testing::WithParamInterface<std::tuple<LoggerCase, QLocale::Language>> {};

TEST_P(DataFileRoundTrip, DownloadSavedAndOpenedIsTheDownload) {
    const auto& [logger, language] = GetParam();
    TestSupport::LocaleScope locale(
        QLocale(language, language == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
    QString error;
    const auto fixture = SimFixture::parse(logger.fixture, &error);
    ASSERT_TRUE(fixture) << qPrintable(error);
    // The simulator builds the logger's memory. memory[1] holds the file's words and starts[0] its
    // start, both used below.
    const SimLogger::Built built = SimLogger::build(fixture->logger, fixture->enables);
    ASSERT_TRUE(built.error.isEmpty()) << qPrintable(built.error);
    LinkState::Get().Enables = fixture->enables;
    // All 16 units are put in use, with 0, 1 and 2 decimals in turn and limits of ±1e9.
    for (int u = 0; u < 16; ++u) {
        auto& unit = UnitManager::Units()[u];
        unit.InUse = true;
        unit.Decimals = static_cast<uint8_t>(u % 3);
        unit.Threshold = 1'000'000'000;
        unit.Min = -1'000'000'000;
        unit.Max = 1'000'000'000;
    }
    DescribeInstrument();

    // The download: the file's words decoded into slot 0 as the instrument's download does.
    const auto& bytes = built.memory[1].bytes;
    // The download must be decoded whole; Dropped marks a decode that lost data.
    const DevScript::DlogDecoded file =
        DevScript::DecodeDlogWords(DevScript::DlogWordReader::FromBytes(bytes));
    ASSERT_FALSE(file.Dropped);
    FileInfoRec entry;
    entry.Name = QStringLiteral("RUN1");
    entry.DateText = DevScript::DateTimeText(fixture->logger.files[0].when);
    // Non-default row label values are set so the round trip has to carry them.
    entry.RowLabelFirst = 3;
    entry.RowLabelStep = 2;
    entry.Start = static_cast<int32_t>(built.starts[0]);
    DevScript::StoreDlogFile(file, Workspace::get().slot(0), entry);

    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1.tvd").ok);
    const FileResult read = ReadDataFile(Workspace::get().slot(1), dir.path(), "run1.tvd");
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    ExpectSameSlot(0, 1);
    // The name comes from the file name without its extension, in the case written there.
    EXPECT_EQ(Workspace::get().slot(1).FileInfo.Name, "run1");
    EXPECT_EQ(Workspace::get().slot(1).FileInfo.DateText, entry.DateText);
}

INSTANTIATE_TEST_SUITE_P(Logger, DataFileRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(LoggerCases),
                                            ::testing::Values(QLocale::German, QLocale::English)),
                         [](const auto& info) {
                             // A name reads, for example, "ItemKindsDecimalComma".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == QLocale::German ? "DecimalComma"
                                                                                : "DecimalPoint");
                         });

TEST_F(DataFileReadTest, TextsStayOneTokenThroughARoundTrip) {
    FillSmallSlot(0, QString());
    // The picture is removed so the save needs no images folder.
    Workspace::get().slot(0).Cells[7].Flags &= ~MarkPicture;
    Workspace::get().slot(0).Cells[7].ImageIdx = 0;
    // Line breaks read back as one blank and '|' as U+00A6, so the text stays one token between
    // the file's '|' separators.
    Workspace::get().slot(0).FileInfo.ExtraText = QStringLiteral("x\r\ny|z");
    // A name equal to a section tag reads back with a leading blank, so it is never taken for the
    // tag.
    DevTables::Get().ParamName0[1] = QStringLiteral("!_Grid_!");
    UnitManager::Units()[1].Name = QStringLiteral("a|b");
    // Longer than the part of the file the writer holds at a time.
    const QString longName(300'000, QLatin1Char('w'));
    UnitManager::Units()[2].Name = longName;
    // The same holds for a value equal to the end tag.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("!_End_!");
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "texts.wxx").ok);
    const FileResult read = ReadDataFile(Workspace::get().slot(1), dir.path(), "texts.wxx");
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    ExpectSameSlot(0, 1);
    EXPECT_EQ(Workspace::get().slot(1).Comments[1], "a\u00A6b c");
    EXPECT_EQ(Workspace::get().slot(1).FileInfo.ExtraText, "x y\u00A6z");
    EXPECT_EQ(DevTables::Get().ParamName0[1], " !_Grid_!");
    EXPECT_EQ(UnitManager::Units()[1].Name, "a\u00A6b");
    EXPECT_EQ(UnitManager::Units()[2].Name, longName);
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value),
              " !_End_!");
}

// ---- Damaged files ----------------------------------------------------------------------------

TEST_F(DataFileReadTest, EveryCutBeforeTheEndIsRefused) {
    const QByteArray whole = CodePage::FromUnicode(SavedSmallSlot());
    ChangeSharedTables();
    const SharedState before;
    const qsizetype end = whole.indexOf("!_End_!|") + 7; // up to, not including, the tag's "|"
    // Every prefix that stops before the end tag's '|' must be refused with a failure text. For
    // example, if "!_End_!|" starts at i, then left(i+7) ends in "!_End_!" and is refused, while
    // left(i+8) loads.
    for (qsizetype cut = 0; cut <= end; ++cut) {
        // The images folder and the name are passed directly, so no file is written for each cut.
        const FileResult read =
            ReadDataBytes(Workspace::get().slot(1), whole.left(cut), path("run1_Images"), "run1");
        ASSERT_FALSE(read.ok) << "cut at " << cut;
        ASSERT_FALSE(read.failure.isEmpty());
    }
    // After every refused cut, the shared tables still hold the "before" values.
    EXPECT_TRUE(SharedState() == before);
    ExpectSlotFree(1);
    EXPECT_TRUE(ReadDataBytes(Workspace::get().slot(1), whole.left(end + 1), path("run1_Images"), "run1").ok);
}

// A language that lacks the failure texts still stops a damaged read (it ran on forever).
TEST_F(DataFileReadTest, ACutFileIsRefusedAlsoWithoutTheFailureTexts) {
    const QByteArray whole = CodePage::FromUnicode(SavedSmallSlot());
    // The texts are copied here so they can be cleared for the checks and restored at the end.
    const auto texts = LanguageManager::LangText();
    for (QString& text : LanguageManager::LangText()) text.clear();
    // The cuts are empty, a third of the file, and just before the end tag.
    for (const qsizetype cut : {qsizetype(0), whole.size() / 3, whole.indexOf("!_End_!|")})
        EXPECT_FALSE(ReadDataBytes(Workspace::get().slot(1), whole.left(cut), path("run1_Images"), "run1").ok)
            << "cut at " << cut;
    ExpectSlotFree(1);
    LanguageManager::LangText() = texts;
}

// A slot of `records` value records, each with a comment, or of `lines` lines.
QString SavedSlot(QTemporaryDir& dir, int lines, int comments) {
    FillSmallSlot(0, QString());
    auto& c = Workspace::get().slot(0).Cells;
    c.clear();
    for (int l = 0; l < lines; ++l) {
        c.push_back(Rec(RowStartValue, ItemRowStart));
        c.push_back(Rec(1, ItemValue));
    }
    for (int k = 0; k < comments; ++k) {
        c.push_back(Rec(2, ItemValue | MarkComment));
        c.back().CommentIdx = 1;
    }
    c.push_back(Rec(EndValue, ItemEmpty));
    EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "big.wxx").ok);
    return CodePage::ToUnicode(ReadBytes(dir.filePath("big.wxx")));
}

TEST_F(DataFileReadTest, DamagedFilesAreRefusedAndChangeNothing) {
    const QString good = SavedSmallSlot();
    // Each limit is tested at its allowed value and at one beyond it. The comment limit counts
    // commented records, since all of them here share one comment.
    const QString at257Lines = SavedSlot(dir, MaxRowStart + 1, 0);
    const QString at258Lines = SavedSlot(dir, MaxRowStart + 2, 0);
    const QString at1000Comments = SavedSlot(dir, 1, MaxComments);
    const QString at1001Comments = SavedSlot(dir, 1, MaxComments + 1);
    // The check that the pattern exists keeps a case from silently matching nothing and reading
    // the good file.
    auto replaced = [&](const QString& from, const QString& to) {
        EXPECT_TRUE(good.contains(from)) << qPrintable(from);
        return QString(good).replace(from, to);
    };
    // Each case damages one token of the good text or uses an over-limit slot. For example, the
    // Global section's 9 is the record count, so 3 declares fewer records than follow.
    const struct {
        const char* name;
        QString text;
    } damaged[] = {
        {"record count huge", replaced("!_Global_!| 9|", "!_Global_!| 99999999|")},
        {"record count negative", replaced("!_Global_!| 9|", "!_Global_!|-1|")},
        {"record count not a number", replaced("!_Global_!| 9|", "!_Global_!|nine|")},
        {"more records than declared", replaced("!_Global_!| 9|", "!_Global_!| 3|")},
        {"258 lines", at258Lines},
        {"1001 comments", at1001Comments},
        {"flags not a number", replaced("| 3| 8192|", "| 3| 8x92|")},
        {"unit 200", replaced(" 12.5| 3|", " 12.5| 200|")},
        {"unit negative", replaced(" 12.5| 3|", " 12.5|-1|")},
        {"scan record without points", replaced("!_Scans_!| 1.5| 2| 65535|", "!_Scans_!|")},
        {"two scan records, one run", replaced(" 65505| 0| 1024|", " 1| 0| 16384|")},
        {"value beyond a single", replaced(" 12.5| 3|", " 1E+39| 3|")},
        {"row label above a byte", replaced("|RUN1|1|1|", "|RUN1|256|1|")},
        {"no Global section", replaced("!_Global_!|", "!_Other_!|")},
        {"a second, shorter Grid section", replaced("!_Scans_!|", "!_Grid_!| 1| 0| 8192| 0| | |!_Scans_!|")},
        {"record before the Global section",
         "!_Grid_!| 1| 0| 8192| 0| | |" + QString(good).replace("!_Grid_!|", "!_Nothing_!|")},
    };
    // The tables are changed only after every file has been written, so they differ from what each
    // file holds.
    ChangeSharedTables();
    const SharedState before;
    for (const auto& d : damaged) {
        const FileResult read = Read(d.text);
        EXPECT_FALSE(read.ok) << d.name;
        // The failure text names the file read.
        EXPECT_TRUE(read.failure.contains("bad.wxx")) << d.name << ": " << qPrintable(read.failure);
        EXPECT_TRUE(SharedState() == before) << d.name;
        ExpectSlotFree(1);
    }
    // What the limits still allow loads.
    for (const QString& text : {at257Lines, at1000Comments}) {
        // Between the two reads, FreeSlot and a fresh FileInfoRec return slot 1 to the state the
        // next read starts from.
        ASSERT_TRUE(Read(text, "good.wxx").ok);
        FreeSlot(Workspace::get().slot(1));
        Workspace::get().slot(1).FileInfo = FileInfoRec();
    }
    // After the last free, the slot is back to its single comment entry.
    EXPECT_EQ(Workspace::get().slot(1).CommentCount, 1);
}

// A record's unit picks an entry of the file's unit table of 16: the last entry loads, one beyond the
// table is refused, naming the unit, and leaves the slot free.
TEST_F(DataFileReadTest, ARecordsUnitBeyondTheUnitTableIsRefused) {
    const QString good = SavedSmallSlot();
    // The pattern occurs once, so the replacements below change only record 2.
    ASSERT_EQ(good.count(" 12.5| 3|"), 1);
    const FileResult last = Read(QString(good).replace(" 12.5| 3|", " 12.5| 15|"), "last.wxx");
    ASSERT_TRUE(last.ok) << qPrintable(last.failure);
    EXPECT_EQ(Workspace::get().slot(1).Cells[2].Unit, 15);
    FreeSlot(Workspace::get().slot(1));
    Workspace::get().slot(1).FileInfo = FileInfoRec();

    const FileResult beyond = Read(QString(good).replace(" 12.5| 3|", " 12.5| 16|"));
    EXPECT_FALSE(beyond.ok);
    // The exact English text is expected because SetUp loaded the English texts.
    EXPECT_TRUE(beyond.failure.contains("A record's unit 16 is out of range.")) << qPrintable(beyond.failure);
    ExpectSlotFree(1);
}

// A value is the number its token starts with (blanks before it, anything after it left aside); a
// whole number is the whole token, blanks around it, a fraction rounded half to even.
TEST_F(DataFileReadTest, NumbersAreReadFromTheirTokens) {
    // Values: "-2.5E-3kg" reads -0.0025 and ignores "kg", "1e" and "1e+" read 1, "3.5e2.1" reads
    // 350, and a token with no leading number reads 0. Flags: "8192.5" and "8191.5" both round
    // half to even to 8192, and "81.92e2" is 8192.
    const QString good = SavedSmallSlot();
    const struct {
        const char* value;
        const char* flags;
        float read;
    } cases[] = {
        {"  12.5", " 8192", 12.5f},
        {"+.5", "+8192", 0.5f},
        {"7.", "8192 ", 7},
        {"-2.5E-3kg", "8192.5", -0.0025f},
        {"1e", "81.92e2", 1},
        {"1e+", "8191.5", 1},
        {"3.5e2.1", " 8192.", 350},
        {"abc", "8192", 0},
        {"-.", "8192", 0},
        {".e5", "8192", 0},
        {"", "8192", 0},
        {"1 2", "8192", 1},
        // Tokens with bytes outside printable ASCII: a no-break blank counts as a blank, control
        // characters are dropped.
        {"12.5\xA0",
         "\xA0"
         "8192\t",
         12.5f},
        {"\x01-3",
         "81\x02"
         "92",
         -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value, unit and flags tokens of one record are replaced together.
        const QString text = QString(good).replace(" 12.5| 3| 8192|", QLatin1String(c.value) + "| 3|" +
                                                                          QLatin1String(c.flags) + "|");
        ASSERT_NE(text, good);
        const FileResult read = Read(text);
        ASSERT_TRUE(read.ok) << qPrintable(read.failure);
        EXPECT_EQ(Workspace::get().slot(1).Cells[2].Value, c.read);
        // Every flags spelling must yield the same flags as the good file's token.
        EXPECT_EQ(Workspace::get().slot(1).Cells[2].Flags, ItemValue);
        FreeSlot(Workspace::get().slot(1));
        Workspace::get().slot(1).FileInfo = FileInfoRec();
    }
}

TEST_F(DataFileReadTest, MissingFileAndNameWithoutExtensionAreRefused) {
    // A missing file is refused, and so is a name without an extension even when its contents are
    // valid.
    EXPECT_FALSE(ReadDataFile(Workspace::get().slot(1), dir.path(), "none.wxx").ok);
    WriteBytes(path("noext"), CodePage::FromUnicode(SavedSmallSlot()));
    const FileResult read = ReadDataFile(Workspace::get().slot(1), dir.path(), "noext");
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.failure.contains("noext"));
    ExpectSlotFree(1);
}

// Only the token's last path part is kept, placed in "<name>_Images". For example,
// "C:\\pics\\p.png" becomes bad_Images/p.png. Tokens that leave no name (".", "..", "sub/") drop
// the picture.
TEST_F(DataFileReadTest, PictureTokensStayInTheImagesFolder) {
    const QString good = SavedSmallSlot();
    const struct {
        const char* token;
        const char* name; // empty: no picture
    } cases[] = {{"../x", "x"}, {"/etc/x", "x"},   {"..", ""},
                 {"a\\b", "b"}, {".", ""},         {"C:\\pics\\p.png", "p.png"},
                 {"sub/", ""},  {"p.png", "p.png"}};
    for (const auto& c : cases) {
        const FileResult read =
            Read(QString(good).replace("| |p.png|", QStringLiteral("| |%1|").arg(c.token)));
        ASSERT_TRUE(read.ok) << c.token << ": " << qPrintable(read.failure);
        const CellRec& r = Workspace::get().slot(1).Cells[7];
        // ImageIdx 1 is the first picture; with no picture, the image count stays 1.
        if (*c.name) {
            EXPECT_TRUE(r.Flags & MarkPicture) << c.token;
            EXPECT_EQ(r.ImageIdx, 1) << c.token;
            EXPECT_EQ(Workspace::get().slot(1).ImagePaths[1], path("bad_Images/") + c.name) << c.token;
        } else {
            EXPECT_FALSE(r.Flags & MarkPicture) << c.token;
            EXPECT_EQ(r.ImageIdx, 0) << c.token;
            EXPECT_EQ(Workspace::get().slot(1).ImageCount, 1) << c.token;
        }
        FreeSlot(Workspace::get().slot(1));
        Workspace::get().slot(1).FileInfo = FileInfoRec();
    }
}

// ---- The reader's rules ---------------------------------------------------------------------------

TEST_F(DataFileReadTest, TagsInAnyCaseAndTokensBetweenSections) {
    QString text = SavedSmallSlot();
    // Stray tokens can stand after the sections of a fixed length; the Grid and Scans sections run
    // up to the next tag.
    for (const char* tag : {"!_Device_!", "!_Global_!", "!_Units_!", "!_GridLabels_!", "!_Grid_!"})
        text.replace(tag, "stray|" + QString(tag).toLower());
    // Scans and End get mixed case but no stray token.
    text.replace("!_Scans_!", "!_sCaNs_!");
    text.replace("!_End_!", "!_eNd_!");
    // Text before the first tag is skipped. The name is cut at its first dot, so "my.data.wxx"
    // gives "my" and the folder "my_Images".
    const FileResult read = Read("before the first tag|" + text, "my.data.wxx");
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    ExpectSameSlot(0, 1);
    EXPECT_EQ(Workspace::get().slot(1).FileInfo.Name, "my");
    EXPECT_EQ(Workspace::get().slot(1).ImagePaths[1], path("my_Images/p.png"));
    // These Device values come from the good file.
    EXPECT_EQ(Workspace::get().FileDevInfo[0].toString(), "TV-105");
    EXPECT_EQ(Workspace::get().FileDevInfo[3].toInt(), 4711);
    EXPECT_EQ(Workspace::get().FileDevInfo[7].toInt(), 0x0105);
    EXPECT_EQ(Workspace::get().FileDevInfo[9].toInt(), 0x0400);
    EXPECT_TRUE(LinkState::Get().FileDevLoaded);
}

TEST_F(DataFileReadTest, RecordsAreTakenAsTheFileGivesThem) {
    QString text = SavedSmallSlot();
    // An empty record written with Flags 0, a row start with a mark, comments and pictures
    // numbered anew, and a line parameter before the line's first value.
    text.replace(" 65535| 0| 512|", " 65535| 0| 0|");
    text.replace(" 65477| 0| 2048| 0| |", " 65472| 0| 32776| 0|late|");
    const FileResult read = Read(text);
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    EXPECT_EQ(Workspace::get().slot(1).Cells[8].Flags, ItemEmpty);
    EXPECT_EQ(Workspace::get().slot(1).RowStart[0], 0);
    EXPECT_EQ(Workspace::get().slot(1).RowStart[1], 0) << "a marked row start starts no line";
    EXPECT_EQ(Workspace::get().slot(1).Cells[3].CommentIdx, 1);
    EXPECT_EQ(Workspace::get().slot(1).Cells[4].CommentIdx, 2);
    // The comment written with a record is numbered after the existing one: it gets index 2 and
    // raises the count to 3.
    EXPECT_EQ(Workspace::get().slot(1).Comments[2], "late");
    EXPECT_EQ(Workspace::get().slot(1).CommentCount, 3);
    EXPECT_EQ(Workspace::get().slot(1).Cells[7].ImageIdx, 1);
    EXPECT_EQ(Workspace::get().slot(1).ImageCount, 2);
    EXPECT_EQ(Workspace::get().slot(1).RowParam[0], 42);
    EXPECT_EQ(Workspace::get().slot(1).RowParam[1], NoRowParam);
}

TEST_F(DataFileReadTest, SectionsMissingOrShortLeaveTheTablesBeforeThem) {
    const QString good = SavedSmallSlot();
    ChangeSharedTables();
    UnitManager::Units()[1].Name = QStringLiteral("kept");
    // No Device section, and a Units section of one entry.
    const qsizetype units = good.indexOf("!_Units_!|");
    const qsizetype labels = good.indexOf("!_GridLabels_!|");
    // Starting at Global drops the Device section. The Units section is then cut down to its
    // single entry 0.
    QString text = good.mid(good.indexOf("!_Global_!"));
    text.replace(good.mid(units, labels - units), "!_Units_!|1| 1| 9999| 0| 65000|µm|Micrometre| 3| 0|");
    const FileResult read = Read(text);
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    // Without a Device section, the device info keeps its earlier value.
    EXPECT_EQ(Workspace::get().FileDevInfo[0].toString(), "before") << "no Device section";
    EXPECT_EQ(UnitManager::Units()[0].Name, "Micrometre");
    // Entries the short Units section does not reach keep their values.
    EXPECT_EQ(UnitManager::Units()[1].Name, "kept");
    EXPECT_EQ(DevTables::Get().ParamName0[0], "Batch");
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value),
              "Scan");
}

TEST_F(DataFileReadTest, TheFilesTablesReplaceTheInstrumentsAlsoWhileLinked) {
    const QString good = SavedSmallSlot();
    ChangeSharedTables();
    // A connected link does not stop the file's tables from replacing the shared ones.
    LinkState::Get().Connected = true;
    ASSERT_TRUE(Read(good).ok);
    EXPECT_EQ(UnitManager::Units()[0].Name, "Micrometre");
    EXPECT_EQ(DevTables::Get().ParamName0[0], "Batch");
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value),
              "Scan");
    EXPECT_EQ(Workspace::get().FileDevInfo[0].toString(), "TV-105");
}

TEST_F(DataFileReadTest, ScanTablesAtTheirLimitAndScansInAnyOrder) {
    QString good = SavedSmallSlot();
    // A full table of 40,001 points reads back whole.
    QString points;
    // Each point is k%100, so the last point is (MaxScans-1)%100.
    for (int k = 0; k < MaxScans; ++k) points += QStringLiteral(" %1|").arg(k % 100);
    QString full = QString(good).replace("!_Scans_!| 1.5| 2| 65535|", "!_Scans_!|" + points + " 65535|");
    ASSERT_TRUE(Read(full).ok);
    EXPECT_EQ(Workspace::get().slot(1).ScanCount, MaxScans + 1);
    EXPECT_EQ(Workspace::get().slot(1).Scans[MaxScans - 1], (MaxScans - 1) % 100);
    EXPECT_EQ(Workspace::get().slot(1).Scans[MaxScans], ScanEnd);
    FreeSlot(Workspace::get().slot(1));
    Workspace::get().slot(1).FileInfo = FileInfoRec();
    // One point more: the run is cut at the table's end and still ends there.
    full.replace("!_Scans_!|", "!_Scans_!| 5|");
    ASSERT_TRUE(Read(full).ok);
    EXPECT_EQ(Workspace::get().slot(1).ScanCount, MaxScans + 1);
    EXPECT_EQ(Workspace::get().slot(1).Scans[0], 5);
    EXPECT_EQ(Workspace::get().slot(1).Scans[MaxScans], ScanEnd);
    FreeSlot(Workspace::get().slot(1));
    Workspace::get().slot(1).FileInfo = FileInfoRec();
    // Two scans whose records pointed anywhere: each takes the next run in record order.
    good.replace(" 65505| 0| 1024| 0|", " 2| 0| 16384| 77|");
    good.replace("!_Scans_!| 1.5| 2| 65535|", "!_Scans_!| 1.5| 2| 65535| 9| 65535|");
    ASSERT_TRUE(Read(good).ok);
    EXPECT_EQ(Workspace::get().slot(1).Cells[5].Extra, 0);
    EXPECT_EQ(Workspace::get().slot(1).Cells[6].Extra, 3);
}

TEST_F(DataFileReadTest, TheDateIsKeptAsWrittenThroughAReadAndASave) {
    const char* dates[] = {"01.12.2026 22:15:07", "12/1/2026 10:15:07 PM", "01/12/2026 10:15:00 p. m.",
                           "2026-12-01T22:15:07", "sometime"};
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        TestSupport::LocaleScope scope(locale);
        for (const char* date : dates) {
            const std::string what = locale.name().toStdString() + ": " + date;
            FillSmallSlot(0, QString());
            // The picture is removed so no images folder is needed.
            Workspace::get().slot(0).Cells[7].Flags &= ~MarkPicture;
            Workspace::get().slot(0).FileInfo.DateText = QString::fromLatin1(date);
            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "first.wxx").ok) << what;
            ASSERT_TRUE(ReadDataFile(Workspace::get().slot(1), dir.path(), "first.wxx").ok) << what;
            EXPECT_EQ(Workspace::get().slot(1).FileInfo.DateText, date) << what;
            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(1), dir.path(), "second.wxx").ok) << what;
            // The second save must write the date token exactly as given, between '|' separators.
            const QByteArray token = QByteArray("|") + date + "|";
            EXPECT_TRUE(ReadBytes(path("second.wxx")).contains(token)) << what;
            // Slot 1 is freed for the next date, while slot 0 is refilled at the top of each
            // round.
            FreeSlot(Workspace::get().slot(1));
        }
    }
}

} // namespace
