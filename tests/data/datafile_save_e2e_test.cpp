// A data file and its pictures on disk belong together: a save never replaces or removes a file of
// the images folder and commits with the one rename of its data file, so a save killed at any step,
// whatever the user does next, leaves the old pair or the new one; data files sharing an images
// folder (by name, through a link, as a stick's case rule makes them) keep their own pictures; saving
// again writes nothing; a picture that cannot be read is not stored.
#include "DataFileTestSupport.h"
#include "TestSupport.h"
#include "data/DataFilePictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace DataFileTest;

namespace {

// Every plain file under folder (links followed), by its path below folder, with its bytes.
std::map<QString, QByteArray> FilesUnder(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        out[QDir(folder).relativeFilePath(file)] = ReadBytes(file);
    }
    return out;
}

// Copies the folder from into to, files and folders (a link to a folder as a folder), as a user's
// copy does.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& f :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            CopyFolder(f.filePath(), QDir(to).filePath(f.fileName()));
        else
            WriteBytes(QDir(to).filePath(f.fileName()), ReadBytes(f.filePath()));
    }
}

// Writes bytes into the file at path as a restore does: over what is there, or as a new file.
void PutBack(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class DataFileSaveStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        SetSaveStepHook({});
        Files::SetLockCall(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The small slot of the save "which" (its first value tells it: old 1, new 2, other 3) with two
    // pictures p.png and q.png from sources, holding "<which> p" and "<which> q".
    static void Fill(const QString& which, const QString& sources) {
        QDir().mkpath(sources);
        WriteBytes(QDir(sources).filePath("p.png"), (which + " p").toUtf8());
        WriteBytes(QDir(sources).filePath("q.png"), (which + " q").toUtf8());
        FillSmallSlot(0, QDir(sources).filePath("p.png"));
        FileSlot& fs = Workspace::get().slot(0);
        fs.Cells[2].Flags |= MarkPicture;
        fs.Cells[2].ImageIdx = 2;
        fs.ImagePaths[2] = QDir(sources).filePath("q.png");
        fs.ImageCount = 3;
        fs.Cells[2].Value = which == "old" ? 1.0f : which == "new" ? 2.0f : 3.0f;
    }
    // Which save the file folder/fileName opens as ("old", "new", "other"), or how it does not
    // match: its value and the pictures it names must be one save's.
    static QString Opened(const QString& folder, const QString& fileName) {
        FileSlot& fs = Workspace::get().slot(1);
        const FileResult read = ReadDataFile(fs, folder, fileName);
        if (!read.ok) return "not opened: " + read.failure;
        const float value = fs.Cells[2].Value;
        const QString which = value == 1.0f ? "old" : value == 2.0f ? "new" : value == 3.0f ? "other" : "?";
        const QByteArray p = ReadBytes(fs.ImagePaths[fs.Cells[7].ImageIdx]);
        const QByteArray q = ReadBytes(fs.ImagePaths[fs.Cells[2].ImageIdx]);
        FreeSlot(fs);
        if (p != (which + " p").toUtf8() || q != (which + " q").toUtf8())
            return which + " data file with the pictures " + QString::fromUtf8(p + ", " + q);
        return which;
    }
    // A second program saving the slot as folder/base ends (kill -9) at the count-th time it
    // reaches step.
    static void KillSaveAt(SaveStep step, int count, const QString& folder, const QString& base) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int reached = 0;
            SetSaveStepHook([&](SaveStep s) {
                if (s == step && ++reached == count) ::raise(SIGKILL);
            });
            WriteDataFile(Workspace::get().slot(0), folder, base);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save did not reach its step";
    }

    QTemporaryDir dir;
};

// The program ends (kill -9) at each step of a save that stores both pictures anew, and the user
// then acts on the files: the next open gives exactly the old pair or the new one, and no file that
// a data file named before the save has changed its bytes.
TEST_F(DataFileSaveStepsTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewPairWhateverTheUserDoesNext) {
    const struct {
        const char* name;
        SaveStep step;
        int count;
        const char* pair; // what run1.wxx opens as
    } steps[] = {
        {"first picture written", SaveStep::PictureStored, 1, "old"},
        {"second picture written", SaveStep::PictureStored, 2, "old"},
        {"data file written", SaveStep::DataWritten, 1, "old"},
        {"data file placed", SaveStep::DataPlaced, 1, "new"},
    };
    // What the user does after the kill in the folder data (its backup, taken before the save, in
    // backup); the file to open then, and which save it must open as (empty: as the step says).
    struct Opening {
        QString folder;
        QString file;
        QString pair;
    };
    using Act =
        std::function<std::vector<Opening>(const QString& data, const QString& backup, const QString& cut)>;
    const struct {
        const char* name;
        Act act;
    } acts[] = {
        {"nothing",
         [](const QString& data, const QString&, const QString&) -> std::vector<Opening> {
             return {{data, "run1.wxx", ""}};
         }},
        {"the pair renamed",
         [](const QString& data, const QString&, const QString&) -> std::vector<Opening> {
             QDir d(data);
             EXPECT_TRUE(d.rename("run1.wxx", "line4.wxx"));
             EXPECT_TRUE(d.rename("run1_Images", "line4_Images"));
             return {{data, "line4.wxx", ""}};
         }},
        {"the folder copied",
         [](const QString& data, const QString&, const QString&) -> std::vector<Opening> {
             CopyFolder(data, data + "-copy");
             return {{data + "-copy", "run1.wxx", ""}};
         }},
        {"the pair restored from a backup",
         [](const QString& data, const QString& backup, const QString&) -> std::vector<Opening> {
             for (const auto& [file, bytes] : FilesUnder(backup)) PutBack(QDir(data).filePath(file), bytes);
             return {{data, "run1.wxx", "old"}};
         }},
        {"a copy of the new data file beside a restored pair",
         [](const QString& data, const QString& backup, const QString& cut) -> std::vector<Opening> {
             EXPECT_TRUE(QFile::copy(QDir(data).filePath("run1.wxx"), QDir(data).filePath("run1.wxx copy")));
             for (const auto& [file, bytes] : FilesUnder(backup)) PutBack(QDir(data).filePath(file), bytes);
             return {{data, "run1.wxx", "old"}, {data, "run1.wxx copy", cut}};
         }},
        {"the images folder reached through a link",
         [](const QString& data, const QString&, const QString&) -> std::vector<Opening> {
             EXPECT_TRUE(QDir().rename(QDir(data).filePath("run1_Images"), data + "-pictures"));
             EXPECT_TRUE(QFile::link(data + "-pictures", QDir(data).filePath("run1_Images")));
             return {{data, "run1.wxx", ""}};
         }},
        {"a second name of the folder, as a stick's case rule gives it, saved and opened",
         [](const QString& data, const QString&, const QString& cut) -> std::vector<Opening> {
             // RUN1.b's images folder RUN1_Images is run1_Images (a link stands in for the stick).
             Fill("other", data + "-sources/other");
             EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), data, "RUN1.b").ok);
             return {{data, "run1.wxx", cut}, {data, "RUN1.b", "other"}};
         }},
    };
    for (const auto& step : steps) {
        for (const auto& act : acts) {
            SCOPED_TRACE(std::string(step.name) + ", " + act.name);
            QTemporaryDir root;
            const QString data = root.filePath("data");
            QDir().mkpath(data);
            ASSERT_TRUE(QFile::link(QDir(data).filePath("run1_Images"), QDir(data).filePath("RUN1_Images")));
            Fill("old", root.filePath("sources/old"));
            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), data, "run1").ok);
            // The pictures of the new save have the names of the old ones, with other bytes.
            Fill("new", root.filePath("sources/new"));
            const QString backup = root.filePath("backup");
            QDir().mkpath(backup + "/run1_Images");
            for (const auto& [file, bytes] : FilesUnder(data)) WriteBytes(QDir(backup).filePath(file), bytes);
            const std::map<QString, QByteArray> before = FilesUnder(QDir(data).filePath("run1_Images"));

            ASSERT_NO_FATAL_FAILURE(KillSaveAt(step.step, step.count, data, "run1"));
            for (const Opening& o : act.act(data, backup, step.pair)) {
                SCOPED_TRACE(qPrintable(o.file));
                EXPECT_EQ(Opened(o.folder, o.file), o.pair.isEmpty() ? QString(step.pair) : o.pair);
                const QString images = QDir(o.folder).filePath(ImagesFolderName(o.file));
                for (const auto& [file, bytes] : before)
                    EXPECT_EQ(ReadBytes(QDir(images).filePath(file)), bytes) << qPrintable(file);
            }
        }
    }
}

// Two data files of one images folder: saved in turns, and by two programs at once (with file locks
// and without), each keeps its own pictures, all named IMG_0001.jpg.
TEST_F(DataFileSaveStepsTest, DataFilesSharingAnImagesFolderKeepTheirOwnPictures) {
    const struct {
        const char* name;
        const char* first;  // folder/file below the root
        const char* second; // the same; its images folder is made a link when link is set
        const char* link;   // the second's images folder, a link to the first's
    } cases[] = {
        {"a.1 and a.2", "d/a.1", "d/a.2", nullptr},
        {"a.1 and b.1, b_Images a link to a_Images", "d/a.1", "d/b.1", "d/b_Images"},
        {"X/run1 and Y/run1, the images folders linked", "X/run1.wxx", "Y/run1.wxx", "Y/run1_Images"},
    };
    const struct {
        const char* name;
        Files::LockCall lock;
    } locks[] = {{"file locks", nullptr}, {"no file locks", [](int, int) {
                                               errno = ENOLCK;
                                               return -1;
                                           }}};
    // Saves file (below root) with one picture IMG_0001.jpg holding bytes.
    const auto save = [](const QString& root, const QString& file, const QByteArray& bytes) {
        const QString source = root + "/sources/" + QString::number(::getpid()) + "/IMG_0001.jpg";
        QDir().mkpath(QFileInfo(source).path());
        WriteBytes(source, bytes);
        FillSmallSlot(0, source);
        const QFileInfo f(root + "/" + file);
        return WriteDataFile(Workspace::get().slot(0), f.path(), f.fileName());
    };
    // The bytes of the picture the file opens with.
    const auto shown = [](const QString& root, const QString& file) {
        const QFileInfo f(root + "/" + file);
        FileSlot& fs = Workspace::get().slot(1);
        const FileResult read = ReadDataFile(fs, f.path(), f.fileName());
        const QByteArray bytes = read.ok ? ReadBytes(fs.ImagePaths[fs.Cells[7].ImageIdx]) : "not opened";
        FreeSlot(fs);
        return bytes;
    };
    for (const auto& lock : locks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lock.name) + ", " + c.name);
            Files::SetLockCall(lock.lock);
            QTemporaryDir rootDir;
            const QString root = rootDir.path();
            QDir().mkpath(QFileInfo(root + "/" + c.first).path());
            QDir().mkpath(QFileInfo(root + "/" + c.second).path());
            const QString firstImages = QFileInfo(root + "/" + c.first).path() + "/" +
                                        ImagesFolderName(QFileInfo(c.first).fileName());
            QDir().mkpath(firstImages);
            if (c.link) ASSERT_TRUE(QFile::link(firstImages, root + "/" + c.link));

            // In turns.
            for (const auto& [file, bytes] : std::vector<std::pair<const char*, QByteArray>>{
                     {c.first, "one"}, {c.second, "two"}, {c.first, "three"}, {c.second, "four"}}) {
                const FileResult saved = save(root, file, bytes);
                ASSERT_TRUE(saved.ok) << qPrintable(saved.failure);
            }
            EXPECT_EQ(shown(root, c.first), "three");
            EXPECT_EQ(shown(root, c.second), "four");

            // At once: each program saves its file again and again with pictures that change, and
            // after each save its file opens with the picture it saved.
            constexpr int Saves = 30;
            const auto rounds = [&](const char* file, const char* tag) {
                int wrong = 0;
                for (int k = 0; k < Saves; ++k) {
                    const QByteArray bytes = QByteArray(tag) + QByteArray::number(k % 3);
                    if (!save(root, file, bytes).ok || shown(root, file) != bytes) ++wrong;
                }
                return wrong;
            };
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) ::_exit(rounds(c.second, "second ") > 0 ? 1 : 0);
            EXPECT_EQ(rounds(c.first, "first "), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's file lost its picture";
            EXPECT_EQ(shown(root, c.first), "first 2");
            EXPECT_EQ(shown(root, c.second), "second 2");
            Files::SetLockCall(nullptr);
        }
    }
}

// Saving a file again and again, reopened or not, with its pictures unchanged writes no picture and
// adds no file to the images folder; a picture changed under its name is stored once under a
// numbered name, and the earlier one stays.
TEST_F(DataFileSaveStepsTest, SavingAgainWritesNoPictureAndAChangedOneIsStoredOnce) {
    int stored = 0;
    SetSaveStepHook([&stored](SaveStep s) { stored += s == SaveStep::PictureStored ? 1 : 0; });
    Fill("old", path("sources"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    EXPECT_EQ(stored, 2);
    const auto images = [&] { return FilesUnder(path("run1_Images")); };
    const std::map<QString, QByteArray> first = images();
    EXPECT_EQ(first.size(), 2u);

    const auto reopen = [&] {
        FreeSlot(Workspace::get().slot(0));
        ASSERT_TRUE(ReadDataFile(Workspace::get().slot(0), dir.path(), "run1.wxx").ok);
    };
    const struct {
        const char* name;
        std::function<void()> before;
    } again[] = {
        {"saved again", [] {}},
        {"reopened and saved", reopen},
        {"reopened and saved once more", reopen},
        {"its pictures' sources as they were", [&] { Fill("old", path("sources")); }},
    };
    for (const auto& a : again) {
        SCOPED_TRACE(a.name);
        ASSERT_NO_FATAL_FAILURE(a.before());
        stored = 0;
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        EXPECT_EQ(stored, 0);
        EXPECT_EQ(images(), first);
    }

    // p.png changed under its name.
    Fill("old", path("sources"));
    WriteBytes(path("sources/p.png"), "edited p");
    for (int k = 0; k < 3; ++k) {
        stored = 0;
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
        EXPECT_EQ(stored, k == 0 ? 1 : 0);
        std::map<QString, QByteArray> expected = first;
        expected["p_2.png"] = "edited p";
        EXPECT_EQ(images(), expected);
    }
    FileSlot& fs = Workspace::get().slot(1);
    ASSERT_TRUE(ReadDataFile(fs, dir.path(), "run1.wxx").ok);
    EXPECT_EQ(ReadBytes(fs.ImagePaths[fs.Cells[7].ImageIdx]), "edited p");
    FreeSlot(fs);
}

// A picture whose bytes cannot be read whole (the disk fails in the middle of it) is not stored: the
// save says which and why, the old data file and the good picture of that name stay.
TEST_F(DataFileSaveStepsTest, APictureWhoseReadFailsIsNotStoredAndTheSaveSaysSo) {
    Fill("old", path("sources"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    const QByteArray data = ReadBytes(path("run1.wxx"));
    const std::map<QString, QByteArray> images = FilesUnder(path("run1_Images"));
    Fill("new", path("failing-disk"));
    const TestSupport::FailingDisk disk;
    const FileResult saved = WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.failure.contains("was not saved")) << qPrintable(saved.failure);
    EXPECT_TRUE(
        saved.failure.contains("The picture " + QDir::toNativeSeparators(path("failing-disk/")) +
                               "q.png could not be read: " + QString::fromLocal8Bit(std::strerror(EIO))))
        << qPrintable(saved.failure);
    EXPECT_EQ(ReadBytes(path("run1.wxx")), data);
    EXPECT_EQ(FilesUnder(path("run1_Images")), images);
}

// A picture name close to the file system's name limit gets a numbered name that fits it, and the
// data file names a picture that is there.
TEST_F(DataFileSaveStepsTest, ANumberedNameIsShortenedToTheNameLimit) {
    for (const int size : {250, 252, 255}) {
        SCOPED_TRACE(size);
        QTemporaryDir root;
        const QString name = QString(size - 4, QLatin1Char('n')) + ".png";
        for (const char* which : {"one", "two"}) {
            const QString source = root.filePath(QString(which) + "/" + name);
            QDir().mkpath(QFileInfo(source).path());
            WriteBytes(source, which);
            FillSmallSlot(0, source);
            const FileResult saved = WriteDataFile(Workspace::get().slot(0), root.path(), "run1");
            ASSERT_TRUE(saved.ok) << qPrintable(saved.failure);
            FileSlot& fs = Workspace::get().slot(1);
            ASSERT_TRUE(ReadDataFile(fs, root.path(), "run1.wxx").ok);
            const QString named = fs.ImagePaths[fs.Cells[7].ImageIdx];
            EXPECT_EQ(ReadBytes(named), which);
            EXPECT_LE(QFile::encodeName(QFileInfo(named).fileName()).size(), 255);
            EXPECT_TRUE(QFileInfo(named).fileName().endsWith(".png"));
            FreeSlot(fs);
        }
    }
}

// However the file system gives a new file its name (a rename that refuses to replace, a link, or
// an exclusive create where it gives neither), a picture file another save made under the name in
// the meantime stays, and the picture is stored under the next name; nothing of the save's own is
// left beside them.
TEST_F(DataFileSaveStepsTest, ANewPictureNeverTakesThePlaceOfAFileMadeMeanwhile) {
    // Another save makes the file at to just before the call.
    struct Meanwhile {
        static void Make(const char* to) {
            if (!QByteArray(to).endsWith("/p.png")) return;
            const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return;
            const char other[] = "another save's";
            EXPECT_EQ(::write(fd, other, sizeof other - 1), static_cast<ssize_t>(sizeof other - 1));
            ::close(fd);
        }
        static int Rename(const char* from, const char* to) {
            Make(to);
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
        }
        static int Link(const char* from, const char* to) {
            Make(to);
            return ::link(from, to);
        }
        static int NoRename(const char*, const char*) {
            errno = EINVAL;
            return -1;
        }
        // No link either; the exclusive create comes next.
        static int NoLink(const char*, const char* to) {
            Make(to);
            errno = EPERM;
            return -1;
        }
    };
    const struct {
        const char* name;
        Files::NameCall rename;
        Files::NameCall link;
    } ways[] = {
        {"a rename that refuses to replace", &Meanwhile::Rename, nullptr},
        {"a link", &Meanwhile::NoRename, &Meanwhile::Link},
        {"an exclusive create", &Meanwhile::NoRename, &Meanwhile::NoLink},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir root;
        Fill("new", root.filePath("sources"));
        const Files::NameCall renameBefore = Files::SetNoReplaceRenameCall(way.rename);
        const Files::NameCall linkBefore = Files::SetLinkCall(way.link);
        const FileResult saved = WriteDataFile(Workspace::get().slot(0), root.path(), "run1");
        Files::SetNoReplaceRenameCall(renameBefore);
        Files::SetLinkCall(linkBefore);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.failure);
        EXPECT_EQ(ReadBytes(root.filePath("run1_Images/p.png")), "another save's");
        EXPECT_EQ(Opened(root.path(), "run1.wxx"), "new");
        const QStringList own =
            QDir(root.filePath("run1_Images")).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(own.isEmpty()) << qPrintable(own.join(' '));
    }
}

// The images folder removed or swapped for an empty one while the pictures are stored: the data
// file is not put in place (it would name pictures that are not there), and the save says so.
TEST_F(DataFileSaveStepsTest, AnImagesFolderRemovedOrReplacedDuringASaveLeavesTheOldFile) {
    for (const bool replaced : {false, true}) {
        for (const SaveStep step : {SaveStep::PictureStored, SaveStep::DataWritten}) {
            SCOPED_TRACE(std::string(replaced ? "replaced" : "removed") +
                         (step == SaveStep::PictureStored ? " as a picture was stored" : " before placing"));
            QTemporaryDir root;
            Fill("old", root.filePath("sources/old"));
            ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), root.path(), "run1").ok);
            const QByteArray data = ReadBytes(root.filePath("run1.wxx"));
            Fill("new", root.filePath("sources/new"));
            bool moved = false;
            SetSaveStepHook([&](SaveStep s) {
                if (s != step || std::exchange(moved, true)) return;
                ASSERT_TRUE(QDir().rename(root.filePath("run1_Images"), root.filePath("moved")));
                if (replaced) QDir().mkdir(root.filePath("run1_Images"));
            });
            const FileResult saved = WriteDataFile(Workspace::get().slot(0), root.path(), "run1");
            SetSaveStepHook({});
            EXPECT_FALSE(saved.ok);
            // (a picture stored after the folder was removed could not be written at all)
            EXPECT_TRUE(saved.failure.contains("was removed or replaced while the file was being saved") ||
                        (!replaced && step == SaveStep::PictureStored &&
                         saved.failure.contains("could not be copied into")))
                << qPrintable(saved.failure);
            EXPECT_EQ(ReadBytes(root.filePath("run1.wxx")), data);
        }
    }
}

// Files of the user's and of earlier versions in the images folder (a save's record, its copies, the
// file a folder's turn was taken on) and beside the data file stay as they are through saves, opens
// and a save killed at each step: nothing reads or removes them.
TEST_F(DataFileSaveStepsTest, FilesOfTheUserAndOfEarlierVersionsStayAsTheyAre) {
    const struct {
        const char* file;
        QByteArray bytes;
    } kept[] = {
        {"run1_Images/.picture-Ab12Cd", "tarnovista-pictures-2\ncopy 1 p.png\n"},
        {"run1_Images/.picture-Ab12Cd.1", "half a picture"},
        {"run1_Images/.picture-Ef34Gh", "tarnovista-pictures-1\nrun1.wxx 2049:1234\n1 p.png\nend\n"},
        {"run1_Images/.tarnovista-turn", ""},
        {"run1_Images/.picture-backup", "my backup"},
        {".run1.wxx.saving-abc123", "draft"},
    };
    QDir().mkpath(path("run1_Images"));
    for (const auto& k : kept) WriteBytes(path(k.file), k.bytes);
    Fill("old", path("sources/old"));
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    Fill("new", path("sources/new"));
    for (const auto& [step, count] : std::vector<std::pair<SaveStep, int>>{
             {SaveStep::PictureStored, 1}, {SaveStep::DataWritten, 1}, {SaveStep::DataPlaced, 1}})
        ASSERT_NO_FATAL_FAILURE(KillSaveAt(step, count, dir.path(), "run1"));
    EXPECT_EQ(Opened(dir.path(), "run1.wxx"), "new");
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok);
    for (const auto& k : kept) EXPECT_EQ(ReadBytes(path(k.file)), k.bytes) << k.file;
}

} // namespace
