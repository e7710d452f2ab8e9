// A data file and its pictures on disk belong together: a save killed at any of its steps leaves a
// pair that the next open makes whole, two programs saving the same file side by side never spoil
// each other's save, and a save that fails after the data file was replaced says so.
#include "DataFileTestSupport.h"
#include "TestSupport.h"
#include "data/DataFilePictures.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace DataFileTest;

namespace {

class DataFileSaveStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts();
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(path("pics"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The small slot with two pictures, p.png and q.png, whose sources hold "<which> p" and
    // "<which> q"; its first value tells the save apart as well.
    void Fill(const QString& which, const QString& sources) {
        QDir().mkpath(sources);
        WriteBytes(QDir(sources).filePath("p.png"), (which + " p").toUtf8());
        WriteBytes(QDir(sources).filePath("q.png"), (which + " q").toUtf8());
        FillSmallSlot(0, QDir(sources).filePath("p.png"));
        FileSlot& fs = Workspace::get().slot(0);
        fs.Cells[2].Flags |= MarkPicture;
        fs.Cells[2].ImageIdx = 2;
        fs.ImagePaths[2] = QDir(sources).filePath("q.png");
        fs.ImageCount = 3;
        fs.Cells[2].Value = which == "old" ? 1.0f : 2.0f;
    }
    // The bytes a save of the slot as Fill(which) makes it gives.
    QByteArray DataFileOf(const QString& which) {
        QTemporaryDir scratch;
        Fill(which, scratch.filePath("pics"));
        EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), scratch.path(), "run1").ok);
        return ReadBytes(scratch.filePath("run1.wxx"));
    }
    // Which save the pair on disk is ("old" or "new"), or a text that says how it does not match.
    QString PairOnDisk(const std::map<QString, QByteArray>& files) {
        const QByteArray data = ReadBytes(path("run1.wxx"));
        for (const auto& [which, bytes] : files) {
            if (data != bytes) continue;
            const QByteArray p = ReadBytes(path("run1_Images/p.png"));
            const QByteArray q = ReadBytes(path("run1_Images/q.png"));
            if (p != (which + " p").toUtf8() || q != (which + " q").toUtf8())
                return which + " data file with the pictures " + QString::fromUtf8(p + ", " + q);
            return which;
        }
        return "a data file of neither save";
    }
    // The hidden files of a folder (a save's own), one text.
    QString Hidden(const QString& folder) const {
        return QDir(path(folder)).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System).join(' ');
    }

    QTemporaryDir dir;
};

// The program ends (kill -9) at each step of a save that replaces a file and both its pictures.
// Whatever is on disk then, the next open finishes or undoes the save: the pair is the old one or
// the new one, and the next save leaves nothing of the cut-off one.
TEST_F(DataFileSaveStepsTest, ASaveKilledAtAnyStepLeavesAPairThatBelongsTogether) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    ASSERT_NE(files.at("old"), files.at("new"));
    const struct {
        const char* name;
        SaveStep step;
        const char* pair;
    } cases[] = {
        {"pictures copied", SaveStep::PicturesStaged, "old"},
        {"data file written", SaveStep::DataWritten, "old"},
        {"save recorded", SaveStep::Recorded, "old"},
        {"data file in place", SaveStep::DataPlaced, "new"},
        {"one picture in place", SaveStep::PicturePlaced, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("run1_Images")).removeRecursively();
        Fill("old", path("pics/old"));
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        ASSERT_EQ(PairOnDisk(files), "old");
        Fill("new", path("pics/new"));

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSaveStepHook([&c](SaveStep step) {
                if (step == c.step) ::raise(SIGKILL);
            });
            WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save reached its step";

        const FileResult read = ReadDataFile(Workspace::get().slot(1), dir.path(), "run1.wxx");
        ASSERT_TRUE(read.ok) << qPrintable(read.failure);
        EXPECT_TRUE(read.notice.isEmpty()) << qPrintable(read.notice);
        FreeSlot(Workspace::get().slot(1));
        EXPECT_EQ(PairOnDisk(files), c.pair);
        EXPECT_EQ(Hidden("run1_Images"), "") << "the open finished the cut-off save";

        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        EXPECT_EQ(PairOnDisk(files), "new");
        EXPECT_EQ(Hidden("."), "");
        EXPECT_EQ(Hidden("run1_Images"), "");
    }
}

// Where the file system gives no locks, a save cut off after its data file cannot be told from one
// still running: nothing is touched, and the open says that the pictures may be from an earlier save.
TEST_F(DataFileSaveStepsTest, WithoutLocksAnOpenTellsOfACutOffSaveItCannotFinish) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    Fill("old", path("pics/old"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    Fill("new", path("pics/new"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetSaveStepHook([](SaveStep step) {
            if (step == SaveStep::DataPlaced) ::raise(SIGKILL);
        });
        WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const Files::LockCall previous = Files::SetLockCall([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    const FileResult read = ReadDataFile(Workspace::get().slot(1), dir.path(), "run1.wxx");
    Files::SetLockCall(previous);
    FreeSlot(Workspace::get().slot(1));
    ASSERT_TRUE(read.ok) << qPrintable(read.failure);
    EXPECT_TRUE(read.notice.contains("may be from an earlier save")) << qPrintable(read.notice);
    EXPECT_TRUE(read.notice.contains("gives no locks")) << qPrintable(read.notice);
    EXPECT_EQ(PairOnDisk(files), "new data file with the pictures old p, old q");

    // With locks the next open finishes it.
    const FileResult again = ReadDataFile(Workspace::get().slot(1), dir.path(), "run1.wxx");
    FreeSlot(Workspace::get().slot(1));
    EXPECT_TRUE(again.notice.isEmpty()) << qPrintable(again.notice);
    EXPECT_EQ(PairOnDisk(files), "new");
}

// Two programs save the same data file with pictures of the same names again and again at the same
// time: neither fails because of the other, and the last pair is one save's file with its pictures.
TEST_F(DataFileSaveStepsTest, TwoWritersOfOneFileWithPicturesNeverSpoilEachOthersSave) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    constexpr int Saves = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Fill("old", path("pics/old"));
        int failed = 0;
        for (int k = 0; k < Saves; ++k)
            failed += WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok ? 0 : 1;
        ::_exit(failed > 0 ? 1 : 0);
    }
    Fill("new", path("pics/new"));
    int failed = 0;
    for (int k = 0; k < Saves; ++k) {
        const FileResult result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
        if (!result.ok) {
            ++failed;
            ADD_FAILURE() << qPrintable(result.failure);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save of the other writer failed";
    EXPECT_EQ(failed, 0);
    const QString pair = PairOnDisk(files);
    EXPECT_TRUE(pair == "old" || pair == "new") << qPrintable(pair);
    EXPECT_EQ(Hidden("."), "");
    EXPECT_EQ(Hidden("run1_Images"), "");
}

// A picture that cannot be put in place once the data file is replaced: the user is told that the
// file was saved and which picture was not, as the disk shows it, and no copy is left behind.
TEST_F(DataFileSaveStepsTest, APictureNotPutInPlaceAfterTheDataFileIsToldAsItIs) {
    const QByteArray saved = DataFileOf("new");
    Fill("new", path("pics/new"));
    // A folder of the picture's name stands in its way.
    QDir().mkpath(path("run1_Images/q.png"));
    const FileResult result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.startsWith(QDir::toNativeSeparators(path("run1.wxx")) +
                                          " was saved, but its pictures q.png "))
        << qPrintable(result.failure);
    EXPECT_FALSE(result.failure.contains("not saved")) << qPrintable(result.failure);
    EXPECT_TRUE(result.failure.contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
        << qPrintable(result.failure);
    EXPECT_EQ(ReadBytes(path("run1.wxx")), saved);
    EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "new p");
    EXPECT_TRUE(QFileInfo(path("run1_Images/q.png")).isDir());
    EXPECT_EQ(Hidden("."), "");
    EXPECT_EQ(Hidden("run1_Images"), "");
}

} // namespace
