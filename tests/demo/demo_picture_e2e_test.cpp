// The demo's picture command, as the docs' pictures are made: the demo started with a fresh program
// folder holding the default settings connects to its simulated instrument, opens the logger's
// first file, saves the picture and ends by itself, with nobody to answer any question; the
// settings it leaves hold its limits.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DemoPicture, WritesThePictureAndEndsWithTheDemosLimitsKept) {
    const QString demo = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnovista-demo");
    ASSERT_TRUE(QFile::exists(demo)) << "the demo is built beside the tests";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir data(TestSupport::SourceDataDir());
    for (const QString& name : data.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(data.filePath(name), home.filePath(name))) << qPrintable(name);
    const QString picture = home.filePath(QStringLiteral("picture.png"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARNOVISTA_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARNOVISTA_SIM_USB"),
               QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/demo.fixture"));
    env.insert(QStringLiteral("TARNOVISTA_DEMO_PICTURE"), picture);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(demo, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    const bool ended = process.waitForFinished(120000);
    if (!ended) process.kill();
    ASSERT_TRUE(ended) << "the demo runs on after its picture";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_FALSE(QImage(picture).isNull());

    // The settings written at the close hold the demo's limits (fields 15 to 18).
    QFile settings(home.filePath(QStringLiteral("Tarnovista.cfg")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = settings.readAll().split('|');
    ASSERT_GT(fields.size(), 18);
    EXPECT_EQ(fields.mid(15, 4), (QList<QByteArray>{"650", "950", "700", "900"}));
}

} // namespace
