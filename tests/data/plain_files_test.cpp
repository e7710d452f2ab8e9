// Every reader of a file the user names takes plain files only: a FIFO (whose opening waits for a
// writer, for ever), a folder or a link loop is refused at once with a message, and a data file
// larger than any the program writes is refused before it is read.
#include "DataFileTestSupport.h"
#include "FifoTrap.h"
#include "TestSupport.h"
#include "core/BoundedRead.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "tools/FirmwareFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

using namespace DataFileTest;

namespace {

class PlainFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TestSupport::UseEnglishTexts();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return uint8_t{0};
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<QString> told;
};

TEST_F(PlainFilesTest, OpenPlainFileTellsWhatIsThere) {
    WriteBytes(path("plain.txt"), "text");
    QDir().mkdir(path("folder"));
    QFile::link(path("loop-a"), path("loop-b"));
    QFile::link(path("loop-b"), path("loop-a"));
    TestSupport::FifoTrap fifo(path("pipe"));
    ASSERT_TRUE(fifo.made());
    const struct {
        const char* name;
        Files::ReadOpen expected;
    } cases[] = {
        {"plain.txt", Files::ReadOpen::Opened}, {"missing", Files::ReadOpen::Missing},
        {"folder", Files::ReadOpen::NotPlain},  {"loop-a", Files::ReadOpen::NotPlain},
        {"pipe", Files::ReadOpen::NotPlain},
    };
    for (const auto& c : cases) {
        QFile file;
        EXPECT_EQ(Files::OpenPlainFile(file, path(c.name)), c.expected) << c.name;
        EXPECT_EQ(file.isOpen(), c.expected == Files::ReadOpen::Opened) << c.name;
        if (c.expected == Files::ReadOpen::Opened) {
            EXPECT_EQ(file.readAll(), "text");
        }
    }
    EXPECT_FALSE(fifo.readerWaited());
}

// Each reader is handed a FIFO where its file should be: it refuses it without waiting and, where
// the reader tells the user, says so.
TEST_F(PlainFilesTest, EveryReaderRefusesAFifoAtOnce) {
    const QString fifoName = QStringLiteral("pipe.wxx");
    const QString notPlain = LanguageManager::LangText()[Txt::NotPlainFile];
    ASSERT_FALSE(notPlain.isEmpty());
    const struct {
        const char* reader;
        std::function<bool(const QString&)> refused; // true when refused as it should be
    } readers[] = {
        {"data file",
         [&](const QString& p) {
             const FileResult r = ReadDataFile(Workspace::get().slot(1), dir.path(), QFileInfo(p).fileName());
             return !r.ok && r.failure.contains(notPlain);
         }},
        {"data file's model", [](const QString& p) { return !DataFileModel(p).has_value(); }},
        {"firmware file",
         [](const QString& p) {
             return FirmwareFile::ReadFile(p).damage == FirmwareFile::Damage::Unreadable;
         }},
        {"report file",
         [&](const QString& p) {
             told.clear();
             return !Report::get().RptLoadFile(p, false) && told.size() == 1;
         }},
        {"settings, language and units files",
         [](const QString& p) {
             return BoundedRead::ReadFile(p, 1000).status == BoundedRead::Status::NoAccess;
         }},
        {"picture",
         [](const QString& p) { return Pictures::Decode(p).outcome == Pictures::Outcome::NotLoadable; }},
        {"cell picture of a save",
         [&](const QString& p) {
             FillSmallSlot(0, p);
             const FileResult r = WriteDataFile(Workspace::get().slot(0), dir.path(), QStringLiteral("run1"));
             return !r.ok && r.failure.contains(notPlain) && !QFile::exists(path("run1.wxx"));
         }},
    };
    for (const auto& r : readers) {
        TestSupport::FifoTrap fifo(path(fifoName));
        ASSERT_TRUE(fifo.made());
        EXPECT_TRUE(r.refused(path(fifoName))) << r.reader;
        EXPECT_FALSE(fifo.readerWaited()) << r.reader << " waited on the FIFO";
    }
}

TEST_F(PlainFilesTest, DataFileLargerThanAnyWrittenIsRefusedUnread) {
    // A sparse file: its size is all that is looked at.
    QFile big(path("big.wxx"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(MaxDataFileBytes + 1));
    big.close();
    const FileResult r = ReadDataFile(Workspace::get().slot(1), dir.path(), QStringLiteral("big.wxx"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("256 MB"))) << r.failure.toStdString();
    EXPECT_FALSE(Workspace::get().slot(1).FileInfo.InUse);
}

// Save as with a named picture that cannot be read (gone, or a FIFO): the user is told which and
// asked; Cancel saves nothing and keeps the picture, "Save without" saves the file without it.
TEST_F(PlainFilesTest, SaveAsWithUnreadablePictureOffersToSaveWithout) {
    TestSupport::FifoTrap fifo(path("pipe.png"));
    ASSERT_TRUE(fifo.made());
    for (const QString& picture : {path("gone.png"), path("pipe.png")}) {
        for (const uint8_t answer : {uint8_t{1}, uint8_t{2}}) {
            SCOPED_TRACE(picture.toStdString() + (answer == 1 ? " cancel" : " save without"));
            QFile::remove(path("out.wxx"));
            FillSmallSlot(0, picture);
            Workspace::get().CurGridSlot = 0;
            std::vector<General::MessageRequest> asked;
            General::SetMessagePresenter([&](const General::MessageRequest& r) {
                asked.push_back(r);
                return answer;
            });
            TestSupport::FileDialogAnswers files;
            files.answers.push_back(path("out.wxx"));
            frmGrid::SaveDataFile(Workspace::get());
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked[0].text.contains(QDir::toNativeSeparators(picture)))
                << asked[0].text.toStdString();
            EXPECT_EQ(QFile::exists(path("out.wxx")), answer == 2);
            // The slot keeps its picture whatever was saved.
            EXPECT_EQ(Workspace::get().slot(0).ImagePaths[1], picture);
            if (answer == 2) {
                EXPECT_FALSE(ReadBytes(path("out.wxx")).contains(QFileInfo(picture).fileName().toUtf8()));
                EXPECT_FALSE(Workspace::get().slot(0).FileChanged);
            }
            FreeSlot(Workspace::get().slot(0));
        }
    }
    EXPECT_FALSE(fifo.readerWaited());
}

} // namespace
