// A data file and its pictures on disk belong together: a save killed at any of its steps leaves a
// pair that the next open makes whole, two programs saving the same file side by side never spoil
// each other's save, and a save that fails after the data file was replaced says so.
#include "DataFileTestSupport.h"
#include "TestSupport.h"
#include "data/DataFilePictures.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace DataFileTest;

namespace {

class DataFileSaveStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts();
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(path("pics"));
    }
    void TearDown() override { Files::SetLockCall(nullptr); }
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
    QByteArray DataFileOf(const QString& which, const QString& base = "run1") {
        QTemporaryDir scratch;
        Fill(which, scratch.filePath("pics"));
        EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), scratch.path(), base).ok);
        return ReadBytes(scratch.filePath(base + ".wxx"));
    }
    // Which save the pair on disk in folder is ("old" or "new"), or a text that says how it does
    // not match.
    static QString PairIn(const QString& folder, const QString& base,
                          const std::map<QString, QByteArray>& files) {
        const QDir d(folder);
        const QByteArray data = ReadBytes(d.filePath(base + ".wxx"));
        for (const auto& [which, bytes] : files) {
            if (data != bytes) continue;
            const QByteArray p = ReadBytes(d.filePath(base + "_Images/p.png"));
            const QByteArray q = ReadBytes(d.filePath(base + "_Images/q.png"));
            if (p != (which + " p").toUtf8() || q != (which + " q").toUtf8())
                return which + " data file with the pictures " + QString::fromUtf8(p + ", " + q);
            return which;
        }
        return "a data file of neither save";
    }
    QString PairOnDisk(const std::map<QString, QByteArray>& files) const {
        return PairIn(dir.path(), "run1", files);
    }
    // The hidden files of a folder (a save's own), one text; the file a turn is taken on where the
    // folder cannot hold the lock stays and is left out.
    static QString HiddenIn(const QString& folder) {
        QStringList own = QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
        own.removeAll(Files::TurnFileName());
        return own.join(' ');
    }
    QString Hidden(const QString& folder) const { return HiddenIn(path(folder)); }
    // A second program saving the slot into folder under base ends (kill -9) at step at.
    static void KillSaveAt(SaveStep at, const QString& folder, const QString& base = "run1") {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSaveStepHook([at](SaveStep step) {
                if (step == at) ::raise(SIGKILL);
            });
            WriteDataFile(Workspace::get().slot(0), folder, base);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save reached its step";
    }
    // Opens base in folder into a spare slot; the notice it gave, or the failure.
    static QString Open(const QString& folder, const QString& base = "run1") {
        const FileResult read = ReadDataFile(Workspace::get().slot(1), folder, base + ".wxx");
        FreeSlot(Workspace::get().slot(1));
        return read.ok ? read.notice : "not opened: " + read.failure;
    }

    QTemporaryDir dir;
};

// The program ends (kill -9) at each step of a save that replaces a file and both its pictures.
// Whatever is on disk then, the next open finishes or undoes the save: the pair is the old one or
// the new one, and the next save leaves nothing of the cut-off one. So it goes where the file
// system locks as flock does, and on a network folder whose lock service locks only what is open
// for writing.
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
    const struct {
        const char* name;
        Files::LockCall lock;
    } locks[] = {{"flock", nullptr}, {"locks only on descriptors open for writing", &WritersOnlyLock}};
    for (const auto& lock : locks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lock.name) + ", " + c.name);
            Files::SetLockCall(lock.lock);
            QDir(path("run1_Images")).removeRecursively();
            Fill("old", path("pics/old"));
            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
            ASSERT_EQ(PairOnDisk(files), "old");
            Fill("new", path("pics/new"));
            ASSERT_NO_FATAL_FAILURE(KillSaveAt(c.step, dir.path()));

            EXPECT_EQ(Open(dir.path()), "");
            EXPECT_EQ(PairOnDisk(files), c.pair);
            EXPECT_EQ(Hidden("run1_Images"), "") << "the open finished the cut-off save";

            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
            EXPECT_EQ(PairOnDisk(files), "new");
            EXPECT_EQ(Hidden("."), "");
            EXPECT_EQ(Hidden("run1_Images"), "");
        }
    }
}

// A save killed once its data file is in place, and what the user may do before the next open: the
// open judges the record by what the data file holds, so a copy, a move or a file made anew keeps
// the finished save, a pair restored from a backup keeps the restored pictures, and a folder whose
// images folder leads to the same one as another's never undoes the other's save.
TEST_F(DataFileSaveStepsTest,
       AfterASaveKilledBetweenDataAndPicturesThePairBelongsTogetherWhateverTheUserDid) {
    // Gives every file under folder a new node with the same bytes, as a copy to another file
    // system does.
    const std::function<void(const QString&)> remake = [&remake](const QString& folder) {
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot)) {
            if (f.isDir() && !f.isSymLink()) {
                remake(f.filePath());
                continue;
            }
            const QByteArray bytes = ReadBytes(f.filePath());
            const QFile::Permissions mode = f.permissions();
            QFile::remove(f.filePath());
            WriteBytes(f.filePath(), bytes);
            QFile::setPermissions(f.filePath(), mode);
        }
    };
    const std::function<void(const QString&, const QString&)> copy = [&copy](const QString& from,
                                                                             const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot)) {
            if (f.isDir())
                copy(f.filePath(), QDir(to).filePath(f.fileName()));
            else
                QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
        }
    };
    // Writes bytes into the file at path as cp does, keeping its node.
    const auto writeInPlace = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly));
        file.write(bytes);
    };
    // Puts the previous pair back into folder, as a restore from a backup does.
    const auto putBackOld = [&](const QString& folder, const QString& base) {
        const QDir d(folder);
        writeInPlace(d.filePath(base + ".wxx"), DataFileOf("old", base));
        writeInPlace(d.filePath(base + "_Images/p.png"), "old p");
        writeInPlace(d.filePath(base + "_Images/q.png"), "old q");
    };
    const struct {
        const char* name;
        const char* base;
        // What the user does with the folder of the killed save; the folder to open and look at.
        std::function<QString(const QString& folder, const QString& base)> act;
        const char* pair;
        const char* notice;           // a part of the open's notice; empty: none
        const char* opened = nullptr; // the name the file has then; none: base
        SaveStep killedAt = SaveStep::DataPlaced;
    } cases[] = {
        {"nothing", "run1", [](const QString& folder, const QString&) { return folder; }, "new", ""},
        {"the folder copied (new nodes)", "run1",
         [&](const QString& folder, const QString&) {
             copy(folder, folder + "-copy");
             return folder + "-copy";
         },
         "new", ""},
        {"the folder moved to another file system", "run1",
         [&](const QString& folder, const QString&) {
             remake(folder);
             return folder;
         },
         "new", ""},
        {"the data file made anew with the same bytes", "run1",
         [&](const QString& folder, const QString& base) {
             const QString data = QDir(folder).filePath(base + ".wxx");
             const QByteArray bytes = ReadBytes(data);
             QFile::remove(data);
             WriteBytes(data, bytes);
             return folder;
         },
         "new", ""},
        {"the previous pair restored from a backup", "run1",
         [&](const QString& folder, const QString& base) {
             putBackOld(folder, base);
             return folder;
         },
         "old", ""},
        {"a name with a backslash", "run\\1", [](const QString& folder, const QString&) { return folder; },
         "new", ""},
        {"a second folder whose images folder leads to the same one", "run1",
         [&](const QString& folder, const QString& base) {
             const QString second = folder + "-second";
             QDir().mkpath(second);
             WriteBytes(QDir(second).filePath(base + ".wxx"), DataFileOf("old", base));
             EXPECT_TRUE(QFile::link(QDir(folder).filePath(base + "_Images"),
                                     QDir(second).filePath(base + "_Images")));
             // The open of the second file finishes the first one's save, and says that its own
             // data file now has the pictures of the other's.
             const QString notice = Open(second, base);
             EXPECT_TRUE(
                 notice.contains("may be those of " + QDir::toNativeSeparators(folder + "/" + base) + ".wxx"))
                 << qPrintable(notice);
             return folder;
         },
         "new", ""},
        {"the pair renamed together", "run1",
         [&](const QString& folder, const QString& base) {
             QDir d(folder);
             EXPECT_TRUE(d.rename(base + ".wxx", "line4.wxx"));
             EXPECT_TRUE(d.rename(base + "_Images", "line4_Images"));
             return folder;
         },
         "new", "", "line4"},
        {"the folder copied and the previous pair put back in the copy", "run1",
         [&](const QString& folder, const QString& base) {
             const QString copied = folder + "-copy";
             copy(folder, copied);
             putBackOld(copied, base);
             return copied;
         },
         "old", ""},
        {"a backup taken after the crash, the original saved again, the backup opened", "run1",
         [&](const QString& folder, const QString& base) {
             const QString backup = folder + "-backup";
             copy(folder, backup);
             EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), folder, base).ok);
             EXPECT_EQ(PairIn(folder, base, {{"new", DataFileOf("new", base)}}), "new");
             return backup;
         },
         "old", "", nullptr, SaveStep::Recorded},
        {"a record of an earlier version (device and node)", "run1",
         [](const QString& folder, const QString& base) {
             const QDir images(QDir(folder).filePath(base + "_Images"));
             for (const QString& name : images.entryList({".picture-??????"}, QDir::Files | QDir::Hidden))
                 WriteBytes(images.filePath(name), "tarnovista-pictures-1\n" + (base + ".wxx").toUtf8() +
                                                       " 2049:1234\n1 p.png\n2 q.png\nend\n");
             return folder;
         },
         "new data file with the pictures old p, old q", "earlier version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<QString, QByteArray> files{{"old", DataFileOf("old", c.base)},
                                                  {"new", DataFileOf("new", c.base)}};
        QTemporaryDir root;
        const QString folder = root.filePath("data");
        QDir().mkpath(folder);
        Fill("old", root.filePath("pics/old"));
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), folder, c.base).ok);
        Fill("new", root.filePath("pics/new"));
        ASSERT_NO_FATAL_FAILURE(KillSaveAt(c.killedAt, folder, c.base));
        ASSERT_EQ(PairIn(folder, c.base, files), c.killedAt == SaveStep::DataPlaced
                                                     ? "new data file with the pictures old p, old q"
                                                     : "old");

        const QString opened = c.act(folder, c.base);
        const QString base = c.opened ? c.opened : c.base;
        const QString notice = Open(opened, base);
        if (QString(c.notice).isEmpty())
            EXPECT_EQ(notice, "");
        else
            EXPECT_TRUE(notice.contains(c.notice)) << qPrintable(notice);
        EXPECT_EQ(PairIn(opened, base, files), c.pair);
        if (QString(c.notice).isEmpty()) {
            EXPECT_EQ(HiddenIn(QDir(opened).filePath(base + "_Images")), "");
        }
    }
}

// Files of the user's in the images folder and beside the data file whose names look like a save's
// own, and a cell picture whose own name is one of them, stay as they are through saves, opens, the
// finishing of a cut-off save and the undoing of another, and a CSV export.
TEST_F(DataFileSaveStepsTest, TheUsersFilesOfLikeNamesStayThroughSavesAndOpens) {
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
    } kept[] = {
        {"a record's name", "run1_Images/.picture-backup", "my backup"},
        {"another record's name", "run1_Images/.picture-summer", "summer notes"},
        {"a copy's name", "run1_Images/.picture-backup.1", "first"},
        {"a copy's name of two digits", "run1_Images/.picture-summer.12", "twelfth"},
        {"a record's first line with more", "run1_Images/.picture-notes1", "tarnovista-pictures-2\nmine\n"},
        {"a record's first line with more and no line end", "run1_Images/.picture-notes2",
         "tarnovista-pictures-2\nmy notes"},
        {"a record's lines with a last line no record holds", "run1_Images/.picture-notes3",
         "tarnovista-pictures-2\ncopy 1 p.png\ncopy 2 my list"},
        {"a temporary file's name beside the data file", ".run1.wxx.saving-abc123", "draft"},
        {"a temporary file's name with its ending", ".run1.wxx.saving-abc123.new", "second draft"},
        {"a CSV export's temporary name", ".out.csv.saving-Zz9999", "sheet"},
    };
    QDir().mkpath(path("run1_Images"));
    for (const auto& k : kept) WriteBytes(path(k.file), k.bytes);
    // The slot with a third picture whose file is named like a save's record.
    const auto fill = [&](const QString& which) {
        Fill(which, path("pics/" + which));
        WriteBytes(path("pics/" + which + "/.picture-photo1"), (which + " photo").toUtf8());
        FileSlot& fs = Workspace::get().slot(0);
        fs.Cells[3].Flags |= MarkPicture;
        fs.Cells[3].ImageIdx = 3;
        fs.ImagePaths[3] = path("pics/" + which + "/.picture-photo1");
        fs.ImageCount = 4;
    };
    const struct {
        const char* name;
        std::function<void()> step;
        const char* photo; // what the picture .picture-photo1 holds after it
    } steps[] = {
        {"a save",
         [&] {
             fill("old");
             ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
         },
         "old photo"},
        {"an open", [&] { EXPECT_EQ(Open(dir.path()), ""); }, "old photo"},
        {"a save killed once its data file is in place, and an open",
         [&] {
             fill("new");
             ASSERT_NO_FATAL_FAILURE(KillSaveAt(SaveStep::DataPlaced, dir.path()));
             EXPECT_EQ(Open(dir.path()), "");
         },
         "new photo"},
        {"a save killed with its pictures copied, and a save",
         [&] {
             fill("old");
             ASSERT_NO_FATAL_FAILURE(KillSaveAt(SaveStep::PicturesStaged, dir.path()));
             ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
         },
         "old photo"},
        {"a CSV export", [&] { EXPECT_TRUE(ExportCsv(Workspace::get().slot(0), path("out.csv")).ok); },
         "old photo"},
        {"an open at the end", [&] { EXPECT_EQ(Open(dir.path()), ""); }, "old photo"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.step();
        for (const auto& k : kept) EXPECT_EQ(ReadBytes(path(k.file)), k.bytes) << k.name;
        EXPECT_EQ(ReadBytes(path("run1_Images/.picture-photo1")), step.photo);
        EXPECT_TRUE(ReadBytes(path("run1.wxx")).contains(".picture-photo1"));
    }
    // Nothing of the saves' own is left beside them.
    QStringList hidden = Hidden("run1_Images").split(' ') + Hidden(".").split(' ');
    for (const auto& k : kept) hidden.removeAll(QFileInfo(k.file).fileName());
    hidden.removeAll(".picture-photo1");
    EXPECT_EQ(hidden.join(' '), "");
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

// The images folder removed or swapped for another during a save: before the data file is put in
// place the save stops and the old file stays; after it, the message tells what is on disk.
TEST_F(DataFileSaveStepsTest, AnImagesFolderRemovedOrReplacedDuringASaveIsToldAsItIs) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    const struct {
        const char* name;
        SaveStep step;
        bool replaced; // a new empty folder is put in its place
        const char* told;
        const char* data; // the data file on disk after the save
    } cases[] = {
        {"removed before the data file", SaveStep::PicturesStaged, false,
         "was removed or replaced while the file was being saved", "old"},
        {"replaced before the data file", SaveStep::PicturesStaged, true,
         "was removed or replaced while the file was being saved", "old"},
        {"removed after the data file", SaveStep::DataPlaced, false, "there is no folder", "new"},
        {"replaced after the data file", SaveStep::DataPlaced, true,
         "was replaced by another during the save", "new"},
        {"removed once a picture was placed", SaveStep::PicturePlaced, false, "there is no folder", "new"},
        {"replaced once a picture was placed", SaveStep::PicturePlaced, true,
         "was replaced by another during the save", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("run1_Images")).removeRecursively();
        QDir(path("moved")).removeRecursively();
        Fill("old", path("pics/old"));
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        Fill("new", path("pics/new"));
        bool moved = false;
        SetSaveStepHook([&](SaveStep step) {
            if (step != c.step || std::exchange(moved, true)) return;
            ASSERT_TRUE(QDir().rename(path("run1_Images"), path("moved")));
            if (c.replaced) QDir().mkdir(path("run1_Images"));
        });
        const FileResult saved = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
        SetSaveStepHook({});
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.failure.contains(c.told)) << qPrintable(saved.failure);
        EXPECT_FALSE(saved.failure.contains("keeps what it held")) << qPrintable(saved.failure);
        EXPECT_EQ(ReadBytes(path("run1.wxx")), files.at(c.data));
        // Once the data file is in place, the message names every picture it names.
        if (c.step != SaveStep::PicturesStaged) {
            EXPECT_TRUE(saved.failure.contains("q.png, p.png")) << qPrintable(saved.failure);
        }
        EXPECT_EQ(QFileInfo(path("run1_Images")).isDir(), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(QDir(path("run1_Images")).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// An open while another program holds the images folder's turn (stopped in the middle of a save)
// waits a bounded time, then opens the file without touching the folder, and says so.
TEST_F(DataFileSaveStepsTest, AnOpenWaitsForTheFolderABoundedTimeAndSaysSo) {
    Fill("old", path("pics/old"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    const int wait = Files::SetTurnWait(200);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program takes the turn and stops.
        const Files::FolderTurn turn(path("run1_Images"));
        ::raise(SIGSTOP);
        ::_exit(turn.held() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    const QString notice = Open(dir.path());
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    Files::SetTurnWait(wait);
    EXPECT_TRUE(notice.contains("did not end within 0.2 seconds")) << qPrintable(notice);
    EXPECT_TRUE(notice.contains("may be from an earlier save")) << qPrintable(notice);
}

// A save while another program's save holds the images folder (stopped in the middle of it) waits
// once, a bounded time, then places nothing and says so; the other save then ends with its pair.
TEST_F(DataFileSaveStepsTest, ASaveWhileAnotherHoldsTheFolderPlacesNothingAndSaysSo) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    Fill("old", path("pics/old"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    constexpr int Wait = 300;
    const int wait = Files::SetTurnWait(Wait);
    Fill("new", path("pics/new"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetSaveStepHook([](SaveStep step) {
            if (step == SaveStep::Recorded) ::raise(SIGSTOP);
        });
        ::_exit(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));

    // This program's save: the old pictures with another value.
    Fill("old", path("pics/old"));
    Workspace::get().slot(0).Cells[2].Value = 3.0f;
    QElapsedTimer held;
    held.start();
    const FileResult saved = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
    const qint64 heldFor = held.elapsed();
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.failure.contains("was not saved")) << qPrintable(saved.failure);
    EXPECT_TRUE(saved.failure.contains("is still running")) << qPrintable(saved.failure);
    EXPECT_LT(heldFor, 2 * Wait) << "the save waited more than once";
    EXPECT_EQ(PairOnDisk(files), "old");

    ::kill(child, SIGCONT);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    Files::SetTurnWait(wait);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other save failed";
    EXPECT_EQ(PairOnDisk(files), "new");
    EXPECT_EQ(Hidden("."), "");
    EXPECT_EQ(Hidden("run1_Images"), "");
}

// Data files whose names give one images folder (a.1 and a.2; run1 and run1.b), saved in turns
// with pictures of one name, and two pictures of one name in one file: no save replaces a picture
// that another data file names, and each file opens with its own pictures.
TEST_F(DataFileSaveStepsTest, DataFilesSharingAnImagesFolderKeepTheirOwnPictures) {
    struct Save {
        const char* file;
        // What its pictures IMG_0001.jpg hold, each from a folder of its own: one for cell 7, a
        // second for cell 2; none: the file is opened and saved again as it is.
        std::vector<const char*> pictures;
    };
    const struct {
        const char* name;
        std::vector<Save> saves;
        std::vector<std::pair<const char*, const char*>> shown; // file, its pictures in cell order
    } cases[] = {
        {"a.1 and a.2", {{"a.1", {"one"}}, {"a.2", {"two"}}}, {{"a.1", "one"}, {"a.2", "two"}}},
        {"a.1 and a.2 in turns",
         {{"a.1", {"one"}}, {"a.2", {"two"}}, {"a.1", {"three"}}, {"a.2", {"four"}}},
         {{"a.1", "three"}, {"a.2", "four"}}},
        {"run1 and run1.b",
         {{"run1", {"one"}}, {"run1.b", {"two"}}},
         {{"run1.wxx", "one"}, {"run1.b", "two"}}},
        {"opened and saved again",
         {{"a.1", {"one"}}, {"a.2", {"two"}}, {"a.1", {}}, {"a.2", {}}},
         {{"a.1", "one"}, {"a.2", "two"}}},
        {"two pictures of one name in one file", {{"a.1", {"one", "two"}}}, {{"a.1", "two, one"}}},
        {"two pictures of one name beside another file",
         {{"a.1", {"one"}}, {"a.2", {"two", "three"}}, {"a.1", {"four"}}},
         {{"a.1", "four"}, {"a.2", "three, two"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.filePath("data");
        QDir().mkpath(folder);
        int sources = 0;
        for (const Save& save : c.saves) {
            SCOPED_TRACE(save.file);
            FileSlot& fs = Workspace::get().slot(0);
            if (save.pictures.empty()) {
                FreeSlot(fs);
                ASSERT_TRUE(ReadDataFile(fs, folder, DataFileName(save.file)).ok);
            } else {
                std::vector<QString> paths;
                for (const char* bytes : save.pictures) {
                    const QString source = root.filePath(QString("pics/%1/IMG_0001.jpg").arg(++sources));
                    QDir().mkpath(QFileInfo(source).path());
                    WriteBytes(source, bytes);
                    paths.push_back(source);
                }
                FillSmallSlot(0, paths[0]);
                if (paths.size() > 1) {
                    fs.Cells[2].Flags |= MarkPicture;
                    fs.Cells[2].ImageIdx = 2;
                    fs.ImagePaths[2] = paths[1];
                    fs.ImageCount = 3;
                }
            }
            const FileResult saved = WriteDataFile(fs, folder, save.file);
            ASSERT_TRUE(saved.ok) << qPrintable(saved.failure);
        }
        for (const auto& [file, pictures] : c.shown) {
            FileSlot& fs = Workspace::get().slot(1);
            const FileResult read = ReadDataFile(fs, folder, file);
            ASSERT_TRUE(read.ok) << qPrintable(read.failure);
            EXPECT_EQ(read.notice, "");
            QStringList shown;
            for (const CellRec& r : fs.Cells)
                if (r.Flags & MarkPicture)
                    shown.append(QString::fromUtf8(ReadBytes(fs.ImagePaths[r.ImageIdx])));
            FreeSlot(fs);
            EXPECT_EQ(shown.join(", "), pictures) << file;
        }
        EXPECT_EQ(HiddenIn(folder + "/a_Images") + HiddenIn(folder + "/run1_Images"), "");
    }
}

// A save cut off the moment it made a file of its own leaves that file empty: a record beside the
// data file and its temporary file, a record in the images folder, or a copy its record does not
// name yet. The next save removes them; an empty record beside a temporary file with bytes in it
// (that is no save's) leaves the temporary file alone.
TEST_F(DataFileSaveStepsTest, EmptyFilesOfASaveCutOffAsItMadeThemGoWithTheNextSave) {
    Fill("old", path("pics/old"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    for (const char* empty :
         {".run1.wxx.saving-Ab12Cd", ".run1.wxx.saving-Ab12Cd.new", ".run1.wxx.saving-Zz0000",
          ".run1.wxx.saving-Yy1111", "run1_Images/.picture-Qw34Er", "run1_Images/.picture-Ty56Ui.2"})
        WriteBytes(path(empty), "");
    WriteBytes(path(".run1.wxx.saving-Yy1111.new"), "my draft");
    WriteBytes(path("run1_Images/.picture-Ty56Ui"), "tarnovista-pictures-2\ncopy 1 p.png\n");
    WriteBytes(path("run1_Images/.picture-Ty56Ui.1"), "half a picture");
    Fill("new", path("pics/new"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    EXPECT_EQ(Hidden("."), ".run1.wxx.saving-Yy1111.new");
    EXPECT_EQ(Hidden("run1_Images"), "");
    EXPECT_EQ(ReadBytes(path("run1_Images/p.png")), "new p");
}

// Where the folder gives no locks, a save that finds another save's fresh record beside its own
// cannot promise the pair, and says so.
TEST_F(DataFileSaveStepsTest, WithoutLocksASaveBesideAnotherSaysThePairMayBeMixed) {
    Fill("new", path("pics/new"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    Files::SetLockCall([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    // Another program's save, at work (here: stopped for good) with its record written.
    ASSERT_NO_FATAL_FAILURE(KillSaveAt(SaveStep::Recorded, dir.path()));
    const FileResult saved = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.failure.contains("was saved, but another save")) << qPrintable(saved.failure);
}

// A save that could not have the images folder's turn within its wait: it placed nothing and says so.
bool WaitedForTheOther(const FileResult& result) {
    return !result.ok && result.failure.contains("is still running");
}

// Two programs save the same data file with pictures of the same names again and again at the same
// time: a save fails only by saying that the other save still holds the folder (it then placed
// nothing), each program saves, and the last pair is one save's file with its pictures.
TEST_F(DataFileSaveStepsTest, TwoWritersOfOneFileWithPicturesNeverSpoilEachOthersSave) {
    const std::map<QString, QByteArray> files{{"old", DataFileOf("old")}, {"new", DataFileOf("new")}};
    constexpr int Saves = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Fill("old", path("pics/old"));
        int failed = 0;
        int saved = 0;
        for (int k = 0; k < Saves; ++k) {
            const FileResult result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
            saved += result.ok ? 1 : 0;
            failed += result.ok || WaitedForTheOther(result) ? 0 : 1;
        }
        ::_exit(failed > 0 ? 1 : saved == 0 ? 2 : 0);
    }
    Fill("new", path("pics/new"));
    int saved = 0;
    for (int k = 0; k < Saves; ++k) {
        const FileResult result = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
        saved += result.ok ? 1 : 0;
        if (!result.ok && !WaitedForTheOther(result)) ADD_FAILURE() << qPrintable(result.failure);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other writer's saves failed otherwise (1) or never saved (2)";
    EXPECT_GT(saved, 0);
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
