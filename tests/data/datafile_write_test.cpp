// Writing the native data file: the format byte for byte, the names of file and images folder, the
// pictures, and saves that fail without losing the old file.
#include "DataFileTestSupport.h"
#include "TestSupport.h"
#include "core/DevVarTags.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace DataFileTest;

namespace {

// Joins part n times; for n of zero or less the loop never runs and the result is empty, e.g.
// Repeat("0000|", 3) gives "0000|0000|0000|".
QString Repeat(const QString& part, int n) {
    QString out;
    for (int k = 0; k < n; ++k) out += part;
    return out;
}

// Each test gets a fresh temporary folder, and SetUp places a picture holding the bytes PNG-bytes
// under pics/p.png so that a copy can be checked byte for byte against it.
class DataFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts(); // the failures are read as the user reads them
        // Every test writes into dir, so a folder that could not be made ends the test here before
        // its body runs.
        ASSERT_TRUE(dir.isValid());
        pictureSource = dir.filePath("pics/p.png");
        // The pics folder is made first so that the picture has a place to be written.
        QDir().mkpath(dir.filePath("pics"));
        WriteBytes(pictureSource, "PNG-bytes");
    }
    // Full path of a name inside the temporary folder, where the data files are written.
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString pictureSource;
};

// Compares a whole written data file of the small slot with the expected text: every field ends in
// a bar, numbers that are not negative carry a leading space where a minus would stand, and the
// file ends with !_End_! and CR LF.
TEST_F(DataFileWriteTest, GoldenFileOfASmallSlot) {
    FillSmallSlot(0, pictureSource);
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);

    // Nine fields of an unused entry; the units section has one filled entry and fifteen of these,
    // and each of the sixteen grid-label entries holds three labels followed by one.
    const QString noUnit = "0| 0| 0| 0| 0||| 0| 0|";
    // Grid rows have six fields each; the eighth row holds the picture, written by file name only
    // as p.png, and the fourth row's text has its bar written as the broken bar by the rules
    // TokenText shows.
    const QString golden = "!_Device_!|TV-105|2|Pro|4711|tvd| 5| 0| 261| 515| 1024|" + Repeat("0000|", 11) +
                           "!_Global_!| 9|Scan|RUN1|1|1|2026-12-01 10:30|1|1|1|5|1234|40|extra text|2|3|1|" +
                           Repeat("0000|", 12) + "!_Units_!|1| 1| 9999| 0| 65000|µm|Micrometre| 3| 0|" +
                           Repeat(noUnit, 15) + "!_GridLabels_!|Batch|Mark|Line|" + noUnit +
                           Repeat("|||" + noUnit, 15) +
                           "!_Grid_!|"
                           " 65472| 0| 32768| 0| | |"
                           " 42| 0| 4096| 65534| | |"
                           " 12.5| 3| 8192| 0| | |"
                           " .25| 0| 8200| 0|a\u00A6b c| |"
                           " 65477| 0| 2048| 0| | |"
                           " 65505| 0| 1024| 0| | |"
                           " 1| 0| 16384| 0| | |"
                           "-3| 0| 8452| 0| |p.png|"
                           " 65535| 0| 512| 0| | |"
                           " 0| 0| 512| 0| | |"
                           "!_Scans_!| 1.5| 2| 65535|"
                           "!_End_!|\r\n";
    // The data file takes its name from the title with .wxx added.
    const QByteArray bytes = ReadBytes(path("run1.wxx"));
    // Compared as text first so that a mismatch prints readably; the byte comparison then checks
    // the single-byte code page.
    EXPECT_EQ(CodePage::ToUnicode(bytes).toStdString(), golden.toStdString());
    EXPECT_EQ(bytes, CodePage::FromUnicode(golden)) << "single bytes: \"¦\" is A6, \"µ\" B5";
    // The picture named in the grid is copied unchanged into the folder named after the title with
    // _Images.
    EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "PNG-bytes");
    EXPECT_EQ(QDir(path("run1_Images")).entryList(QDir::Files), QStringList{"p.png"})
        << "no staging file is left";
    EXPECT_EQ(Workspace::get().slot(0).ImagePaths[1], pictureSource) << "the slot keeps its own picture path";
}

// A title with a dot keeps its whole name for the file and only the part before the first dot for
// the images folder; spaces around a title are dropped; other titles get .wxx added.
TEST_F(DataFileWriteTest, FileAndImagesFolderNames) {
    const struct {
        const char* title;
        const char* file;
        const char* images;
    } cases[] = {{"run1", "run1.wxx", "run1_Images"},
                 {"my.data.abc", "my.data.abc", "my_Images"},
                 {" run1 ", "run1.wxx", "run1_Images"},
                 {"ab", "ab.wxx", "ab_Images"}};
    for (const auto& c : cases) {
        // Each case writes into its own folder, so files left by one case cannot make the next
        // pass.
        QTemporaryDir target;
        FillSmallSlot(0, QString()); // no picture to copy: the folder is still made
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), target.path(), c.title).ok) << c.title;
        EXPECT_TRUE(QFileInfo(target.filePath(c.file)).isFile()) << c.title;
        EXPECT_TRUE(QFileInfo(target.filePath(c.images)).isDir()) << c.title;
    }
}

// Three picture records are saved together: the one from pics, another p.png from a different
// folder, and one already inside run1_Images.
TEST_F(DataFileWriteTest, PicturesKeepTheirPlaceAndTheirSources) {
    FillSmallSlot(0, pictureSource);
    // A second picture of the same name from another folder, and one already in the images folder.
    QDir().mkpath(path("other"));
    QDir().mkpath(path("run1_Images"));
    WriteBytes(path("other/p.png"), "other picture");
    WriteBytes(path("run1_Images/q.png"), "in place");
    const QString placed = path("run1_Images/q.png");
    auto& c = Workspace::get().slot(0).Cells;
    // Inserting 8 and then 7 at position 2 puts 7 before 8 and shifts the small slot's own picture
    // record from index 7 to 9.
    c.insert(c.begin() + 2, Rec(7, ItemValue | MarkPicture));
    c.insert(c.begin() + 2, Rec(8, ItemValue | MarkPicture));
    // In record order: this picture, the one in place, then the small slot's own (now the other p.png).
    c[2].ImageIdx = 1;
    c[3].ImageIdx = 3;
    c[9].ImageIdx = 2;
    // Index 2 names the other p.png; its name clashes with the first copy, so it is expected to be
    // stored as p_2.png.
    Workspace::get().slot(0).ImagePaths[2] = path("other/p.png");
    Workspace::get().slot(0).ImagePaths[3] = placed;
    // Raised to 4 so that indices 1 to 3 are counted.
    Workspace::get().slot(0).ImageCount = 4;
    // Taken before the save to show afterwards that the file already in place was not rewritten.
    const QDateTime placedTime = QFileInfo(placed).lastModified();

    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    // The grid text is read back to find the name written for each picture.
    const QString text = CodePage::ToUnicode(ReadBytes(path("run1.wxx")));
    EXPECT_TRUE(text.contains("| |p_2.png|")) << "same name, other source";
    EXPECT_TRUE(text.contains("| |q.png|"));
    EXPECT_TRUE(text.contains("| |p.png|"));
    EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "PNG-bytes");
    EXPECT_EQ(ReadBytes(path("run1_Images/p_2.png")), "other picture");
    EXPECT_EQ(ReadBytes(placed), "in place");
    EXPECT_EQ(QFileInfo(placed).lastModified(), placedTime) << "a picture in place is not copied";

    // Saved again, the pictures now in the folder are left as they are.
    Workspace::get().slot(0).ImagePaths[1] = path("run1_Images/p.png");
    Workspace::get().slot(0).ImagePaths[2] = path("run1_Images/p_2.png");
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    EXPECT_EQ(QDir(path("run1_Images")).entryList(QDir::Files), (QStringList{"p.png", "p_2.png", "q.png"}));
    EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "PNG-bytes");
    EXPECT_EQ(ReadBytes(path("run1_Images/p_2.png")), "other picture");
}

// Staging files of another form are left alone: a record, its numbered part, another staging name
// and a user's file all survive, and only p.png is added.
TEST_F(DataFileWriteTest, CopiesTakeTheModeOfNewFilesAndRecordsOfEarlierVersionsStay) {
    FillSmallSlot(0, pictureSource);
    // A save of an earlier version killed while it staged its pictures left its record and a copy;
    // they stay, as do the user's files that only look alike.
    QDir().mkpath(path("run1_Images"));
    WriteBytes(path("run1_Images/.picture-Ab12Cd"), "tarnovista-pictures-2\ncopy 1 p.png\n");
    WriteBytes(path("run1_Images/.picture-Ab12Cd.1"), "cut");
    WriteBytes(path("run1_Images/.picture-Xy34Zw"), "cut");
    WriteBytes(path("run1_Images/.picture-notes.txt"), "mine");
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    // Hidden is needed for the listing to include names that start with a dot.
    QStringList left = QDir(path("run1_Images")).entryList(QDir::Files | QDir::Hidden);
    // Sorted so that the order of the listing does not affect the comparison.
    left.sort();
    EXPECT_EQ(left, (QStringList{".picture-Ab12Cd", ".picture-Ab12Cd.1", ".picture-Xy34Zw",
                                 ".picture-notes.txt", "p.png"}));

    // A file just made through QFile carries the mode the process umask allows, which is the mode
    // the copied picture is expected to carry.
    QFile fresh(path("fresh"));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    EXPECT_EQ(QFileInfo(path("run1_Images/p.png")).permissions(), fresh.permissions())
        << "a copied picture is as readable as any new file";
}

// A bar becomes the broken bar U+00A6, each CR LF pair, lone CR or LF and tab becomes one space,
// and a text equal to the end marker gets a leading space so that it cannot end the file; a text
// that merely contains !_ stays as it is.
TEST_F(DataFileWriteTest, TextsStayOneToken) {
    EXPECT_EQ(TokenText("a|b"), "a\u00A6b");
    EXPECT_EQ(TokenText("a\r\nb\nc\rd\te"), "a b c d e");
    EXPECT_EQ(TokenText("!_End_!"), " !_End_!");
    EXPECT_EQ(TokenText("x!_"), "x!_");
}

// A zero before the point is dropped, so 0.25 gives .25 and -0.5 gives -.5, and very small or
// large values use an exponent with a two-digit power such as 1E-07.
TEST_F(DataFileWriteTest, PlainNumberText) {
    const struct {
        float v;
        const char* text;
    } cases[] = {{0, " 0"},
                 {12.5f, " 12.5"},
                 {-3, "-3"},
                 {0.25f, " .25"},
                 {-0.5f, "-.5"},
                 {65472, " 65472"},
                 {1e-7f, " 1E-07"},
                 {12345678, " 12345678"},
                 {0.1f, " .1"},
                 {3.4e38f, " 3.4E+38"},
                 {16777216, " 16777216"},
                 {1.00000012f, " 1.0000001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlainNumberText(c.v), c.text) << c.v;
        // Each text must read back as the same float, so 1.00000012f needs 1.0000001, since
        // 1.000000 would read back as 1.
        EXPECT_EQ(static_cast<float>(QString(c.text).toDouble()), c.v) << c.text << " reads back";
    }
    // Integers follow the same leading-space rule.
    EXPECT_EQ(PlainNumberText(int32_t{-7}), "-7");
    EXPECT_EQ(PlainNumberText(int32_t{8192}), " 8192");
}

// Device values that do not parse as numbers become 0: the serial number, 4711 in the golden file,
// and the graph bits, 5 there, both turn into " 0".
TEST_F(DataFileWriteTest, DeviceValuesThatAreNoNumbersAreWrittenAsZero) {
    FillSmallSlot(0, pictureSource);
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value = QStringLiteral("SN-12");
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value = QStringLiteral("bits");
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    const QString text = CodePage::ToUnicode(ReadBytes(path("run1.wxx")));
    EXPECT_TRUE(text.startsWith("!_Device_!|TV-105|2|Pro| 0|tvd| 0| 0|")) << qPrintable(text.left(60));
}

// Each test starts from a saved run1.wxx and its picture, then changes the picture's bytes and
// adds 400 empty records, so a save that went through would change both the file and the picture.
class FailedSaveTest : public DataFileWriteTest {
protected:
    void SetUp() override {
        DataFileWriteTest::SetUp();
        // An earlier save of the file.
        FillSmallSlot(0, pictureSource);
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        oldFile = ReadBytes(path("run1.wxx"));
        // The slot changed since, with a new picture of the same name.
        WriteBytes(pictureSource, "new picture");
        for (int k = 0; k < 400; ++k)
            Workspace::get().slot(0).Cells.push_back(Rec(static_cast<float>(k), ItemEmpty));
    }
    // The old data file and its picture as they were; at most a picture stored for the failed save
    // beside them, whole, under a numbered name no data file names.
    void ExpectOldFiles() {
        EXPECT_EQ(ReadBytes(path("run1.wxx")), oldFile);
        EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "PNG-bytes");
        // Only the data file may sit in the main folder, so no temporary or partial data file is
        // left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"run1.wxx"});
        // Hidden lists dot names too, so a leftover staging file fails the name check.
        for (const QString& name : QDir(path("run1_Images")).entryList(QDir::Files | QDir::Hidden)) {
            if (name == "p.png") continue;
            EXPECT_TRUE(QRegularExpression("^p_[0-9]+\\.png$").match(name).hasMatch()) << qPrintable(name);
            EXPECT_TRUE(ReadBytes(path("run1_Images/" + name)).startsWith("new picture")) << qPrintable(name);
        }
    }
    // Bytes of the earlier save, compared after each failed save.
    QByteArray oldFile;
};

// The system's words for an error number, as a failed save quotes them.
QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The scope limits the size of the files written; each case puts the limit in a different file,
// and the failure must name that file and quote the system's words for EFBIG.
TEST_F(FailedSaveTest, AWriteFailingPartWayIsToldInWordsAndLeavesFileAndImages) {
    const struct {
        const char* name;
        unsigned long limit;
        const char* named;
        int moreRecords;
    } cases[] = {
        {"the picture's copy is cut", 5, "p.png", 0},
        {"the data file is cut", 300, "run1.wxx", 0}, // the picture fits, the data file does not
        // Written a part at a time: the parts before the cut reached the disk.
        {"a long data file is cut far into it", 600'000, "run1.wxx", 60'000},
    };
    for (const auto& c : cases) {
        // Records added here stay for the cases that follow, since the slot is not reset between
        // them.
        for (int k = 0; k < c.moreRecords; ++k)
            Workspace::get().slot(0).Cells.push_back(Rec(static_cast<float>(k) * 0.25f, ItemValue));
        FileResult result;
        {
            // The limit covers only the save and ends before the checks read the files.
            TestSupport::FileSizeLimitScope limit(c.limit);
            result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
        }
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.failure.contains(c.named)) << c.name << ": " << qPrintable(result.failure);
        EXPECT_TRUE(result.failure.contains(SystemWords(EFBIG)))
            << c.name << ": " << qPrintable(result.failure);
        ExpectOldFiles();
    }
}

// Makes folders read-only for the test, also when it runs as root: then the thread sets aside the
// capabilities that pass over file modes for the scope.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(const QStringList& folders) : folders_(folders) {
        for (const QString& f : folders_)
            QFile::setPermissions(f, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::ExeOther);
        // Version 3 takes two data entries of 32 capabilities each, which is why saved_ and
        // lowered hold two.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        // If the capabilities cannot be read, nothing is lowered and the destructor restores
        // nothing; Holds then tells whether the modes alone refuse a new file.
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        restore_ = true;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        // The result is not checked here; Holds shows whether the folder refuses writes.
        syscall(SYS_capset, &header_, lowered);
    }
    ~ReadOnlyScope() {
        if (restore_) syscall(SYS_capset, &header_, saved_);
        // The folders get back owner read, write and search only, not the modes they had before
        // the scope.
        for (const QString& f : folders_)
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Whether the first folder refuses a new file now.
    bool Holds() const {
        QFile probe(QDir(folders_.first()).filePath("probe"));
        // NewOnly means a probe file that already exists cannot count as write access; a probe
        // that was made is removed so it does not show in the listings ExpectOldFiles checks.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
        probe.remove();
        return false;
    }

private:
    QStringList folders_;
    // Zeroed, so its pid is 0 and capget and capset act on the calling thread.
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool restore_ = false;
};

// Three folders refuse the save in turn: a new title needs a new images folder in the read-only
// main folder, the same title must replace run1.wxx there, and a read-only images folder refuses
// the picture copy.
TEST_F(FailedSaveTest, AReadOnlyFolderIsToldInWordsAndLeavesFileAndImages) {
    const struct {
        const char* name;
        const char* title;
        bool imagesReadOnly;
        const char* named;
    } cases[] = {
        {"a new name: no images folder can be made", "run2", false, "run2_Images"},
        {"the same name: the data file cannot be replaced", "run1", false, "run1.wxx"},
        {"the images folder refuses the copy", "run1", true, "p.png"},
    };
    for (const auto& c : cases) {
        // A picture not yet stored, for each case.
        WriteBytes(pictureSource, QByteArray("new picture, ") + c.name);
        FileResult result;
        {
            QStringList folders{dir.path()};
            if (c.imagesReadOnly) folders << path("run1_Images");
            ReadOnlyScope readOnly(folders);
            // GTEST_SKIP returns from the test, and the scope's destructor still runs on the way
            // out, so the folders get their rights back.
            if (!readOnly.Holds()) GTEST_SKIP() << "folders cannot be made read-only here";
            result = WriteDataFile(Workspace::get().slot(0), dir.path(), c.title);
        }
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.failure.contains(c.named)) << c.name << ": " << qPrintable(result.failure);
        EXPECT_TRUE(result.failure.contains(SystemWords(EACCES)))
            << c.name << ": " << qPrintable(result.failure);
        // A new title must not leave its images folder behind either.
        EXPECT_FALSE(QFileInfo::exists(path("run2_Images"))) << c.name;
        ExpectOldFiles();
    }
}

// A picture missing at its source fails the save with a message naming it, and the old file stays.
TEST_F(FailedSaveTest, AMissingPictureLeavesFileAndImages) {
    Workspace::get().slot(0).ImagePaths[1] = path("pics/gone.png");
    const FileResult result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains("gone.png")) << qPrintable(result.failure);
    ExpectOldFiles();
}

TEST_F(FailedSaveTest, AnUnwritableFolderIsReported) {
    // A folder below a plain file can be neither made nor written, whatever the user's rights.
    const FileResult result = WriteDataFile(Workspace::get().slot(0), path("run1.wxx/sub"), "run1");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains("run1.wxx")) << qPrintable(result.failure);
    ExpectOldFiles();
}

} // namespace
