// A report's picture whose bytes cannot be read whole (a failing disk) is not copied over the good
// picture of that name beside the report, and the user is told which and why.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "mainwindow/ResetAll.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace ReportShared;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file never
// equals the expected bytes.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ReportPictureRead, APictureWhoseReadFailsIsNotCopiedOverAGoodOne) {
    ResetAll();
    TestSupport::UseEnglishTexts({Txt::ReportPicturesNotCopied, Txt::ReportPictureNotCopied});
    std::vector<QString> told;
    // Each message's text is recorded and answered with 0, so nothing waits for the user; the
    // presenter is cleared again before the checks so it stops writing into this test's vector.
    General::SetMessagePresenter([&told](const General::MessageRequest& r) {
        told.push_back(r.text);
        return uint8_t{0};
    });
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("failing-disk"));
    QDir().mkpath(dir.filePath("out"));
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString source = dir.filePath("failing-disk/logo.png");
    ASSERT_TRUE(picture.save(source));
    // Bytes unlike any PNG, so a copy over this file would show in the comparison below.
    const QByteArray good = "the good picture beside the report";
    {
        QFile f(dir.filePath("out/logo.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
    }
    RptObject& image = Report::get().RptObjs[1][KindImage];
    SetCreationDefaults(image, KindImage, 0, QImage());
    image.UserText = source;
    image.Caption = "logo.png";
    ReportFile::AllowPicture(Report::get(), source);

    bool saved = false;
    {
        // The failing disk lasts only for the save, inside its own scope; the file read after it
        // works normally.
        const TestSupport::FailingDisk disk;
        saved = Report::get().RptSaveFile(dir.filePath("out/p.rpt"), true);
    }
    General::SetMessagePresenter({});
    EXPECT_TRUE(saved) << "the report file itself is saved";
    EXPECT_EQ(Bytes(dir.filePath("out/logo.png")), good);
    ASSERT_EQ(told.size(), 1u);
    // The one message names the source and the destination in native separators, then the system's
    // text for an I/O error.
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(source) + " could not be copied to " +
                                 QDir::toNativeSeparators(dir.filePath("out/logo.png")) + ": " +
                                 QString::fromLocal8Bit(std::strerror(EIO))))
        << qPrintable(told[0]);
}

} // namespace
