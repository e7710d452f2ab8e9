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
    QTemporaryDir dir;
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
    };
    const struct {
        const char* name;
        std::function<bool()> save; // whether the save says it wrote its file
        QStringList files;          // what it writes, within dir or the program folder
    } saves[] = {
        {"settings", [] { return ConfigManager::SaveConfig(); }, {ConfigManager::ConfigPath()}},
        {"data file with a picture",
         [this] {
             WriteBytes(dir.filePath("p.png"), "PNG-bytes");
             FillSmallSlot(0, dir.filePath("p.png"));
             return WriteDataFile(Workspace::get().slot(0), dir.path(), "run1").ok;
         },
         {dir.filePath("run1.wxx"), dir.filePath("run1_Images/p.png")}},
        {"CSV",
         [this] { return ExportCsv(Workspace::get().slot(0), dir.filePath("out.csv")).ok; },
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
    // The folders the saves write into, where a save's own files would stay.
    const QStringList folders{dir.path(), dir.filePath("run1_Images"), folder.path()};
    for (const auto& lock : locks) {
        Files::SetLockCall(lock.lock);
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(lock.name) + ", " + save.name);
            for (const QString& file : save.files) QFile::remove(file);
            EXPECT_TRUE(save.save());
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
