// Every save of the program (the settings, a data file with its picture, the CSV export, a report,
// the receiver's text) writes its file and leaves nothing of its own beside it, also where the file
// system gives no lock (a network folder without its lock service).
#include "../data/DataFileTestSupport.h"
#include "ReceiverFixture.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "platform/Files.h"
#include "reports/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

namespace {

using namespace DataFileTest;

// A lock call that the file system refuses with error.
template <int Error> int Refused(int, int) {
    errno = Error;
    return -1;
}

class EverySaveTest : public ReceiverTest {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts();
        ReceiverTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        CommonDialog::SetHandler([this](const CommonDialog::Request&) {
            CommonDialog::Result result;
            result.accepted = true;
            result.fileName = dir.filePath("receiver.txt");
            return result;
        });
    }
    void TearDown() override {
        Files::SetLockCall(nullptr);
        ReceiverTest::TearDown();
    }
    // One save of every kind the program makes.
    struct Save {
        const char* name;
        std::function<bool()> save; // whether the save says it wrote its file
        QStringList files;          // what it writes, within dir or the program folder
    };
    std::vector<Save> Saves() {
        return {
            {"settings", [] { return ConfigManager::SaveConfig(); }, {ConfigManager::ConfigPath()}},
            {"data file with a picture",
             [this] {
                 WriteBytes(dir.filePath("p.png"), "PNG-bytes");
                 FillSmallSlot(0, dir.filePath("p.png"));
                 const GridShared::FileResult result =
                     WriteDataFile(Workspace::get().slot(0), dir.path(), "run1");
                 lastFailure = result.failure;
                 return result.ok;
             },
             {dir.filePath("run1.wxx"), dir.filePath("run1_Images/p.png")}},
            {"CSV",
             [this] {
                 const GridShared::FileResult result =
                     ExportCsv(Workspace::get().slot(0), dir.filePath("out.csv"));
                 lastFailure = result.failure;
                 return result.ok;
             },
             {dir.filePath("out.csv")}},
            {"report",
             [this] { return Report::get().RptSaveFile(dir.filePath("r.rpd"), false); },
             {dir.filePath("r.rpd")}},
            {"receiver text",
             [this] {
                 frmTextTerminal* window = open(true);
                 window->SetScreenText(QString(120, QLatin1Char('x')));
                 return window->SaveText() && messages.empty();
             },
             {dir.filePath("receiver.txt")}},
        };
    }

    // What the saves told the user: the boxes and the receiver's messages.
    QString Told() const {
        QString out;
        for (const auto& box : boxes.shown) out += box.text + '\n';
        for (const auto& m : messages) out += m.text + '\n';
        return out;
    }

    QTemporaryDir dir;
    TestSupport::MessageBoxRecorder boxes;
    QString lastFailure; // of the last data file or CSV save
};

TEST_F(EverySaveTest, EachSaveWritesItsFileAndLeavesNothingWhateverTheLock) {
    const struct {
        const char* name;
        Files::LockCall lock;
    } locks[] = {
        {"locks given", nullptr},
        {"no lock service (ENOLCK)", &Refused<ENOLCK>},
        {"no locks on this file system (EOPNOTSUPP)", &Refused<EOPNOTSUPP>},
        {"locks refused otherwise (EIO)", &Refused<EIO>},
        {"locks only on descriptors open for writing (a network folder)", &WritersOnlyLock},
    };
    const std::vector<Save> saves = Saves();
    // The folders the saves write into, where a save's own files would stay.
    const QStringList folders{dir.path(), dir.filePath("run1_Images"), folder.path()};
    for (const auto& lock : locks) {
        Files::SetLockCall(lock.lock);
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(lock.name) + ", " + save.name);
            for (const QString& file : save.files) QFile::remove(file);
            EXPECT_TRUE(save.save()) << qPrintable(lastFailure);
            EXPECT_EQ(Told(), "");
            for (const QString& file : save.files)
                EXPECT_TRUE(QFileInfo(file).size() > 0) << qPrintable(file);
            for (const QString& f : folders) {
                const QStringList own = QDir(f).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
                EXPECT_TRUE(own.isEmpty()) << qPrintable(f) << ": " << qPrintable(own.join(' '));
            }
        }
        Files::SetLockCall(nullptr);
    }
}

} // namespace

namespace {

// A file of every save made read-only by the user is not replaced: the save says so and the file
// keeps its bytes and mode (a data file's picture, which no save replaces, is named as it stands). A file the
// user may write keeps its mode when a save replaces it.
TEST_F(EverySaveTest, EachSaveRefusesAWriteProtectedFileAndKeepsTheModeOfOneItReplaces) {
    const std::vector<Save> saves = Saves();
    for (const auto& save : saves) {
        ASSERT_TRUE(save.save()) << save.name; // every file there once
        for (const QString& file : save.files) {
            SCOPED_TRACE(std::string(save.name) + ", " + qPrintable(QFileInfo(file).fileName()));
            const QByteArray bytes = ReadBytes(file);
            const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
            ASSERT_TRUE(QFile::setPermissions(file, readOnly));
            boxes.shown.clear();
            messages.clear();
            lastFailure.clear();
            // A picture of an images folder is never replaced: the save names it as it stands.
            const bool picture = file.contains("_Images/");
            EXPECT_EQ(save.save(), picture) << qPrintable(Told() + lastFailure);
            if (!picture) {
                EXPECT_TRUE((Told() + lastFailure).contains("is write-protected"))
                    << qPrintable(Told() + lastFailure);
            }
            for (const QString& other : save.files)
                EXPECT_EQ(ReadBytes(other), other == file ? bytes : ReadBytes(other));
            EXPECT_EQ(ReadBytes(file), bytes);
            EXPECT_EQ(QFile::permissions(file) & QFileDevice::Permissions(0x7077), readOnly);

            const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
            ASSERT_TRUE(QFile::setPermissions(file, mode));
            boxes.shown.clear();
            messages.clear();
            EXPECT_TRUE(save.save()) << qPrintable(Told() + lastFailure);
            EXPECT_EQ(QFile::permissions(file) & QFileDevice::Permissions(0x7077), mode);
        }
    }
}

} // namespace
