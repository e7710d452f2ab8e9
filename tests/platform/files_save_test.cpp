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

// A second writer on the same folder (another instance of the program) saves the same name while
// the first is writing: each save removes the leftovers of saves that were cut off, never the file
// a running save is writing, so neither fails because of the other.
TEST(FilesSaveTest, TwoWritersOfOneNameNeverSpoilEachOthersSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tarnovista.cfg"));
    // One save inside the other's write: the moment the inner one clears leftovers, the outer one's
    // file is half-written beside it.
    bool inner = false;
    QString error;
    EXPECT_TRUE(Files::WriteFileAtomically(
        path,
        [&](QFileDevice& file) {
            inner = Files::WriteFileAtomically(path, QByteArray("inner"));
            return Files::WriteAll(file, QByteArray("outer"));
        },
        &error))
        << qPrintable(error);
    EXPECT_TRUE(inner);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "outer");
    saved.close();

    // Two processes saving the same name again and again at the same time.
    constexpr int Saves = 300;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        for (int k = 0; k < Saves; ++k)
            failed += Files::WriteFileAtomically(path, QByteArray(512, 'c')) ? 0 : 1;
        ::_exit(failed > 0 ? 1 : 0);
    }
    int failed = 0;
    for (int k = 0; k < Saves; ++k) {
        if (!Files::WriteFileAtomically(path, QByteArray(512, 'p'), &error)) {
            ++failed;
            ADD_FAILURE() << qPrintable(error);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save of the other writer failed";
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray last = saved.readAll();
    EXPECT_TRUE(last == QByteArray(512, 'c') || last == QByteArray(512, 'p')) << "a whole save";
    EXPECT_EQ(Entries(dir.path()), QStringList{"Tarnovista.cfg"});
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
