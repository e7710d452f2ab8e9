// The installed command's first start (the launcher over an installation of the real program): a
// settings file of nothing but blanks and line breaks starts the program as a missing one does,
// with the settings that come with the program (their colours and window places, no limit set),
// which the program writes back at its close.
#include "ProgramProcess.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace MainWindowTest;

namespace {

// An installation in `prefix` as `cmake --install` makes it, of the program built beside the tests.
void Install(const QString& prefix) {
    const QString build = QCoreApplication::applicationDirPath();
    const QString program = prefix + QStringLiteral("/lib/tarnovista");
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString launcher = build + QStringLiteral("/../install/tarnovista");
    ASSERT_TRUE(QFile::exists(launcher)) << "the build configures the launcher";
    const QString command = prefix + QStringLiteral("/bin/tarnovista");
    ASSERT_TRUE(QFile::copy(launcher, command));
    ASSERT_TRUE(
        QFile::setPermissions(command, QFile::permissions(command) | QFile::ExeOwner | QFile::ExeUser));
    ASSERT_TRUE(QFile::link(build + QStringLiteral("/tarnovista"), program + QStringLiteral("/tarnovista")));
    for (const char* name : {"Lang_00.lng", "basics.uni", "r0001", "Tarnovista.cfg"})
        ASSERT_TRUE(QFile::copy(TestSupport::SourceDataDir() + QLatin1Char('/') + QLatin1String(name),
                                program + QLatin1Char('/') + QLatin1String(name)));
}

// Starts the installed command for a user whose program folder is `home`, ends it as the desktop
// does once it has started, and gives the settings file it left.
QByteArray StartAndClose(const QString& prefix, const QString& user, const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), user);
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("TARNOVISTA_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const int watch = WatchReads(home);
    EXPECT_GE(watch, 0);
    if (watch < 0) return {};
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(prefix + QStringLiteral("/bin/tarnovista"), {});
    EXPECT_TRUE(process.waitForStarted(30000));
    // The units file is read once the signal handlers are in place.
    const bool read = WaitForRead(watch, QStringLiteral("basics.uni"), QDeadlineTimer(60000));
    ::close(watch);
    EXPECT_TRUE(read) << process.readAllStandardError().constData();
    EXPECT_TRUE(Terminate(process));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    QFile settings(home + QStringLiteral("/Tarnovista.cfg"));
    EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
    return settings.readAll();
}

TEST(InstalledStart, AnEmptySettingsFileStartsAsAMissingOne) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString prefix = work.filePath(QStringLiteral("prefix"));
    ASSERT_NO_FATAL_FAILURE(Install(prefix));
    const QString user = work.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(user));

    const QString missing = work.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(QDir().mkpath(missing));
    const QByteArray fromMissing = StartAndClose(prefix, user, missing);
    const QList<QByteArray> fields = fromMissing.split('|');
    ASSERT_GT(fields.size(), 105) << fromMissing.constData();
    QFile shippedFile(TestSupport::SourceDataDir() + QStringLiteral("/Tarnovista.cfg"));
    ASSERT_TRUE(shippedFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> shipped = shippedFile.readAll().split('|');
    for (int field = 0; field <= 3; ++field) {
        EXPECT_EQ(fields[field], shipped[field]) << "zone colour " << field;
        EXPECT_NE(fields[field], "0") << "zone colour " << field;
    }
    for (const auto& [field, notSet] :
         {std::pair{15, "-99999"}, {16, "99999"}, {17, "-99999"}, {18, "99999"}})
        EXPECT_EQ(fields[field], notSet) << "limit field " << field << " not set";
    for (int field = 69; field <= 76; ++field) // the tools panel's and the data window's places
        EXPECT_EQ(fields[field], shipped[field]) << "window place field " << field;

    for (const QByteArray& blank : {QByteArray(), QByteArray(" \r\n\r\n")}) {
        const QString home = work.filePath(QStringLiteral("blank%1").arg(blank.size()));
        ASSERT_TRUE(QDir().mkpath(home));
        QFile empty(home + QStringLiteral("/Tarnovista.cfg"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.write(blank);
        empty.close();
        EXPECT_EQ(StartAndClose(prefix, user, home), fromMissing)
            << "empty file of " << blank.size() << " bytes";
    }
}

} // namespace
