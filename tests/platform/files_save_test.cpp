// Whole-file saves: a save cut off by the end of the program leaves nothing at the next save, the
// old file's mode and a link to it stay, and a failure says why.
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(FilesSaveTest, SaveKilledHalfWayLeavesNothingAfterTheNextSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("LARGEST.tvd"));
    ASSERT_TRUE(Files::WriteFileAtomically(path, QByteArray("old")));
    // A user's own file whose name looks alike stays.
    QFile own(dir.filePath(QStringLiteral("LARGEST.tvd.backup")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    // The program ends (kill -9) in the middle of writing the new file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::WriteFileAtomically(path, [](QFileDevice& file) {
            Files::WriteAll(file, QByteArray(4096, 'n'));
            ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    kept.close();

    ASSERT_TRUE(Files::WriteFileAtomically(path, QByteArray("new")));
    EXPECT_EQ(Entries(dir.path()), (QStringList{"LARGEST.tvd", "LARGEST.tvd.backup"}));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "new");
}

TEST(FilesSaveTest, KeepsModeAndLinkAndSaysWhyItFailed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.rpd"));
    ASSERT_TRUE(Files::WriteFileAtomically(real, QByteArray("old")));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, mode));
    const QString link = dir.filePath(QStringLiteral("link.rpd"));
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(Files::WriteFileAtomically(link, QByteArray("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFile::permissions(real) & QFileDevice::Permissions(0x7077), mode); // owner, group, others
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");

    QString why;
    QDir().mkdir(dir.filePath(QStringLiteral("folder")));
    EXPECT_FALSE(Files::WriteFileAtomically(dir.filePath(QStringLiteral("folder")), QByteArray("x"), &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(
        Files::WriteFileAtomically(dir.filePath(QStringLiteral("no/such/x.rpd")), QByteArray("x"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Entries(dir.path()), (QStringList{"link.rpd", "real.rpd"}));
}

} // namespace
