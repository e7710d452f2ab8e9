// Damaged or unsuitable input, one row each, with what the user is told: a reading that is no
// number, a settings file of too many fields or of an unknown link, a report page without size,
// and files that are no plain files or too large for the report editor and the firmware tab.
#include "../data/DataFileTestSupport.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "mainwindow/MainStartup.h"
#include "platform/CodePage.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "tools/FirmwareFile.h"
#include "tools/FirmwareFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace DataFileTest;

namespace {

// Each test gets a fresh temporary folder, language 0 loaded, and a presenter that keeps only the
// text of each message window. Rows that call a reader directly push the reader's own failure text
// into told as if the user had been shown it.
class DamagedInputTest : public ::testing::Test {
public:
    void SetUp() override {
        // If the temporary folder could not be made, this stops SetUp before the language or
        // presenter is set.
        ASSERT_TRUE(dir.isValid());
        LanguageManager::CurLanguage() = 0;
        LanguageManager::LoadLanguageFile();
        // Every message is answered with 1, so a message that asks something gets the same answer
        // in every row.
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return uint8_t{1};
        });
    }
    // Clears the recorder and the language tables so that later tests do not report into this
    // fixture's told list.
    void TearDown() override {
        General::SetMessagePresenter({});
        LanguageManager::Reset();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // An ASSERT in a void helper leaves only the helper, not the test; the row goes on and fails
    // later on what it finds.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file larger than a reader takes, made sparse.
    void large(const QString& name, qint64 size) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    QString fifo(const QString& name) const {
        // EXPECT rather than ASSERT, so the path is returned even when mkfifo fails; the failure
        // only marks the test failed.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }
    // What the user was told last, by the message window or a platform box.
    QString lastTold() const {
        // A platform box takes precedence over the message window: when any box was shown, its
        // title and text joined by ": " are checked, even if a message came later.
        if (!boxes.shown.empty())
            return boxes.shown.back().title + QStringLiteral(": ") + boxes.shown.back().text;
        // An empty string when nothing was told, which the loop's isEmpty assertion turns into a
        // failure.
        return told.empty() ? QString() : told.back();
    }
    // The data file of a small slot, with its reading 12.5 written as token.
    QString dataFile(const QString& token) {
        // The picture folder must exist before p.png can be written into it; FillSmallSlot then
        // gets that picture's path.
        QDir().mkpath(path(QStringLiteral("good_Images")));
        write(QStringLiteral("good_Images/p.png"), "PNG");
        FillSmallSlot(0, path(QStringLiteral("good_Images/p.png")));
        EXPECT_TRUE(WriteDataFile(Workspace::get().slot(0), dir.path(), QStringLiteral("good")).ok);
        QFile f(path(QStringLiteral("good.wxx")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Every " 12.5|" field becomes the token, e.g. " nan|". If the writer stops producing that
        // exact field, nothing is replaced and the row no longer tests a damaged reading.
        bytes.replace(" 12.5|", " " + token.toLatin1() + "|");
        // Slot 0 is freed once its bytes are read, so the helper leaves no slot in use; the text
        // returned is turned back into code-page bytes by readData.
        FreeSlot(Workspace::get().slot(0));
        return CodePage::ToUnicode(bytes);
    }
    // A report file whose page is width x height mm.
    QByteArray reportFile(int width, int height) {
        // Writes the size into the shared Report, so the next row that loads a report starts from
        // this page size.
        Report& rpt = Report::get();
        rpt.RptPageWidth = static_cast<int16_t>(width);
        rpt.RptPageHeight = static_cast<int16_t>(height);
        return ReportFile::Compose(rpt, true);
    }

    QTemporaryDir dir;
    // Records platform boxes; lastTold prefers these to the message texts.
    TestSupport::MessageBoxRecorder boxes;
    std::vector<QString> told;
};

// Each row runs with both records cleared: act does what the user does, refused must hold
// afterwards, and the last thing told must contain every listed part.
TEST_F(DamagedInputTest, EachIsRefusedOrReplacedWithAReason) {
    const auto& t = LanguageManager::LangText();
    struct Row {
        const char* name;
        std::function<void(DamagedInputTest&)> act; // what the user does with the input
        std::function<bool()> refused;              // the input was not taken as it stands
        QStringList toldParts;                      // what the user is told holds these
    };
    // Writes the altered data file as bad.wxx and reads it into slot 1, recording the read's
    // failure text.
    const auto readData = [](const QString& token) {
        return [token](DamagedInputTest& f) {
            f.write(QStringLiteral("bad.wxx"), CodePage::FromUnicode(f.dataFile(token)));
            const FileResult read =
                ReadDataFile(Workspace::get().slot(1), f.dir.path(), QStringLiteral("bad.wxx"));
            f.told.push_back(read.failure);
        };
    };
    // Slot 1 not in use means the damaged read left nothing loaded.
    const auto slotFree = [] { return !Workspace::get().slot(1).FileInfo.InUse; };
    const auto openReport = [](const QString& name) {
        return [name](DamagedInputTest& f) { Report::get().RptLoadFile(f.path(name), false); };
    };
    const auto readFirmware = [](const QString& name) {
        return [name](DamagedInputTest& f) {
            const FirmwareFile::ReadResult read = FirmwareFile::ReadFile(f.path(name));
            f.told.push_back(read.reason);
        };
    };
    std::vector<Row> rows;
    // Four readings no number can be taken as: not-a-number, both infinities, and 1e39, which
    // exceeds the largest finite single-precision value. The token itself must appear in the
    // failure text.
    for (const char* token : {"nan", "inf", "-inf", "1e39"})
        rows.push_back({token, readData(QString::fromLatin1(token)), slotFree, {QString::fromLatin1(token)}});
    // 202 field separators with no content. refused is always true here, so only the error number
    // and description are checked.
    rows.push_back({"settings of 202 fields",
                    [](DamagedInputTest& f) {
                        const ConfigManager::LoadReport report =
                            ConfigManager::ApplyConfigBytes(QByteArray(202, '|'));
                        f.told.push_back(QString::number(report.errorCode) + ' ' + report.description);
                    },
                    [] { return true; },
                    {"9 Subscript out of range"}});
    rows.push_back({"unknown link type 99",
                    [](DamagedInputTest& f) {
                        // 99 is written both to the setting and to the current transport; the
                        // fallback must switch both to USB, and its message must name 99 in
                        // parentheses and USB.
                        constexpr int16_t UnknownLink = 99;
                        ConfigManager::CfgInt()[CfgI::LinkType] = UnknownLink;
                        LinkState::Get().Transport = UnknownLink;
                        MainStartup::UnknownLinkFallBack([&f](const General::MessageRequest& r) {
                            f.told.push_back(r.text);
                            return uint8_t{1};
                        });
                    },
                    [] {
                        return LinkState::Get().Transport == LinkType::Usb &&
                               ConfigManager::CfgInt()[CfgI::LinkType] == LinkType::Usb;
                    },
                    {"(99)", "USB"}});
    // A 0 x 0 mm page must be replaced by 210 x 297 mm, the A4 portrait size, and the message must
    // name the size it refused.
    rows.push_back({"report page of 0 x 0 mm",
                    [](DamagedInputTest& f) {
                        f.write(QStringLiteral("zero.rpt"), f.reportFile(0, 0));
                        Report::get().RptLoadFile(f.path(QStringLiteral("zero.rpt")), false);
                    },
                    [] { return Report::get().RptPageWidth == 210 && Report::get().RptPageHeight == 297; },
                    {"(0 x 0 mm)"}});
    // Captures by reference to reach openReport; a read of a named pipe must report both the
    // failed read and that it is no plain file.
    rows.push_back({"report from a pipe",
                    [&](DamagedInputTest& f) {
                        f.fifo(QStringLiteral("pipe.rpt"));
                        openReport(QStringLiteral("pipe.rpt"))(f);
                    },
                    [] { return true; },
                    {t[Txt::ReportReadFailed], t[Txt::NotPlainFile]}});
    // /dev/null is a character device, so no file is written for this row.
    rows.push_back({"report from a device",
                    [](DamagedInputTest&) { Report::get().RptLoadFile(QStringLiteral("/dev/null"), false); },
                    [] { return true; },
                    {t[Txt::NotPlainFile]}});
    rows.push_back({"report too large",
                    [&](DamagedInputTest& f) {
                        // One byte over the report limit; the message names the limit as 32 MB.
                        f.large(QStringLiteral("huge.rpt"), ReportFile::MaxFileBytes + 1);
                        openReport(QStringLiteral("huge.rpt"))(f);
                    },
                    [] { return true; },
                    {t[Txt::ReportFileTooLarge], QStringLiteral("32 MB")}});
    rows.push_back({"firmware from a pipe",
                    [&](DamagedInputTest& f) {
                        f.fifo(QStringLiteral("pipe.hex"));
                        readFirmware(QStringLiteral("pipe.hex"))(f);
                    },
                    [] { return true; },
                    {t[Txt::NotPlainFile]}});
    rows.push_back({"firmware from a device",
                    [](DamagedInputTest& f) {
                        // /dev/zero is a device; the reason is recorded directly without a helper.
                        f.told.push_back(FirmwareFile::ReadFile(QStringLiteral("/dev/zero")).reason);
                    },
                    [] { return true; },
                    {t[Txt::NotPlainFile]}});
    rows.push_back({"firmware too large",
                    [&](DamagedInputTest& f) {
                        // One byte over the firmware limit, which the reason names as 8 MB.
                        f.large(QStringLiteral("huge.hex"), FirmwareFormat::MaxFileSize + 1);
                        readFirmware(QStringLiteral("huge.hex"))(f);
                    },
                    [] { return true; },
                    {QStringLiteral("8 MB")}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        told.clear();
        boxes.shown.clear();
        // The row acts on this fixture, so the helpers write into this test's temporary folder.
        row.act(*this);
        EXPECT_TRUE(row.refused());
        const QString said = lastTold();
        // ASSERT stops the whole test at the first row where nothing was told; the rows after it
        // do not run.
        ASSERT_FALSE(said.isEmpty()) << "the user is told";
        // Each part is checked on its own, with the full text printed when one is missing.
        for (const QString& part : row.toldParts) EXPECT_TRUE(said.contains(part)) << qPrintable(said);
    }
}

} // namespace
