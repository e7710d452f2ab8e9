/*
 * Test helpers that each change a piece of process-wide state for their lifetime and put it back
 * in their destructor: the program folder variable, the message box and file dialog handlers, the
 * default locale, the file size limit and the file layer's read call. Free helpers beside them
 * click tree items, find grid cells, load English texts, decode system-encoded bytes, and open or
 * close a Bluetooth port on a given path. The FIFO trap's watcher thread runs alongside the test
 * and is stopped under its mutex before the FIFO is removed.
 */
#include "TestSupport.h"
#include "FifoTrap.h"
#include "core/LanguageManager.h"
#include "link/Bluetooth.h"
#include "link/DualComm.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/SerialPortControl.h"
#include "platform/Twips.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

FifoTrap::FifoTrap(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
    // When mkfifo fails, for example because the path exists, no thread starts and the destructor
    // removes nothing.
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (!made_) return;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // A reader that looks at the FIFO and lets it go is gone long before this.
        constexpr auto Patience = std::chrono::seconds(3);
        // wait_for returns false on a time-out while done_ is still unset, so the body runs once
        // every three seconds until the destructor stops it.
        while (!wake_.wait_for(lock, Patience, [this] { return done_; })) {
            // A non-blocking open for writing fails when no reader has the FIFO open. Success
            // means a reader is waiting; it now gets its writer, and the close that follows gives
            // it end of file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) continue; // nobody holds it open for reading
            waited_ = true;
            ::close(fd);
        }
    });
}

FifoTrap::~FifoTrap() {
    if (thread_.joinable()) {
        {
            // done_ is set under the mutex so the thread cannot check the predicate and then miss
            // the notification.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        // Joining first stops the thread before the path is unlinked.
        thread_.join();
    }
    if (made_) ::unlink(path_.c_str());
}

ProgramFolderScope::ProgramFolderScope() {
    // An unset variable and an empty one differ, so both the flag and the value are kept for the
    // restore.
    hadPrevious_ = qEnvironmentVariableIsSet("TARNOVISTA_HOME");
    previous_ = qgetenv("TARNOVISTA_HOME");
    qputenv("TARNOVISTA_HOME", dir_.path().toLocal8Bit());
}

ProgramFolderScope::~ProgramFolderScope() {
    if (hadPrevious_) {
        qputenv("TARNOVISTA_HOME", previous_);
    } else {
        qunsetenv("TARNOVISTA_HOME");
    }
}

void ProgramFolderScope::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // Opening write-only truncates an existing file. When the open fails, nothing is written and
    // nothing is reported.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray ProgramFolderScope::read(const QString& name) const {
    QFile f(file(name));
    // A missing file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolderScope::copyData(const QString& name) const {
    // QFile::copy does not overwrite: a file already there under that name is left as it is.
    QFile::copy(SourceDataDir() + '/' + name, file(name));
}

void FailOnUnexpectedMessageBoxes() {
    // The failure is non-fatal and the box is answered OK, so the code under test goes on as
    // though it had been dismissed.
    MessageBox::SetHandler([](const MessageBox::Request& request) {
        ADD_FAILURE() << "unexpected message box \"" << request.title.toStdString()
                      << "\": " << request.text.toStdString();
        return static_cast<int>(MessageBox::OK);
    });
}

MessageBoxRecorder::MessageBoxRecorder() {
    MessageBox::SetHandler([this](const MessageBox::Request& request) {
        shown.push_back(request);
        // Answers are used first in, first out, one per box. With two queued and three boxes, the
        // third box gets OK.
        if (answers.empty()) return static_cast<int>(MessageBox::OK);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    // Puts the failing handler back rather than any earlier one, so a box shown after the recorder
    // is gone fails the test.
    FailOnUnexpectedMessageBoxes();
}

FileDialogAnswers::FileDialogAnswers() {
    CommonDialog::SetHandler([this](const CommonDialog::Request& request) {
        requests.push_back(request);
        CommonDialog::Result result;
        // The dialog counts as cancelled when no file name is queued. A type is taken only
        // together with a name, so a short type queue leaves chosenType at its default.
        result.accepted = !answers.empty();
        if (result.accepted) {
            result.fileName = answers.front();
            answers.pop_front();
            if (!types.empty()) {
                result.chosenType = types.front();
                types.pop_front();
            }
        }
        return result;
    });
}

FileDialogAnswers::~FileDialogAnswers() {
    // Clears the handler rather than restoring an earlier one.
    CommonDialog::SetHandler({});
}

// QLocale() is the default locale at construction time, which the destructor restores.
LocaleScope::LocaleScope(const QLocale& locale) : previous_(QLocale()) {
    QLocale::setDefault(locale);
}
LocaleScope::~LocaleScope() {
    QLocale::setDefault(previous_);
}

FileSizeLimitScope::FileSizeLimitScope(unsigned long bytes) {
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    previous_ = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    // Only the soft limit is changed.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimitScope::~FileSizeLimitScope() {
    struct rlimit limit {};
    // Reads the hard limit again so that only the soft value is restored.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previous_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

void DoubleClick(QTreeWidget& list, QTreeWidgetItem& item) {
    QWidget* surface = list.viewport();
    // visualItemRect is in viewport coordinates, so the events go to the viewport, a single click
    // first and then the double click.
    const QPoint at = list.visualItemRect(&item).center();
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, at);
}

QString SourceDataDir() {
    return QStringLiteral(TARNOVISTA_SOURCE_DIR "/data");
}

void UseEnglishTexts(std::initializer_list<int> numbers) {
    QFile file(SourceDataDir() + QStringLiteral("/Lang_00.lng"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the English language file cannot be read";
        return;
    }
    const auto parse = LanguageManager::ParseLanguageBytes(file.readAll());
    // An empty list loads every text. {12, 40} loads only those two indices, leaving the rest as
    // they were.
    for (const auto& text : parse.texts)
        if (numbers.size() == 0 || std::find(numbers.begin(), numbers.end(), text.index) != numbers.end())
            LanguageManager::LangText()[static_cast<size_t>(text.index)] = text.text;
}

QPoint CellCentre(const FlexGrid& grid, int row, int col) {
    const QRect area = grid.viewport()->geometry();
    int x = area.left(), y = area.top();
    // Rows and columns are summed from 1, so the width of column 0 and the height of row 0 are
    // never added. Column 3 adds columns 1 and 2 whole and half of column 3. Scrolling is not
    // taken into account.
    for (int c = 1; c < col; ++c) x += Twips::toPx(grid.ColWidth(c));
    for (int r = 1; r < row; ++r) y += Twips::toPx(grid.RowHeight(r));
    return {x + Twips::toPx(grid.ColWidth(col)) / 2, y + Twips::toPx(grid.RowHeight(row)) / 2};
}

QString SystemText(const QByteArray& bytes, bool* valid) {
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(bytes);
    // valid may be null, in which case the decoding error state is not reported.
    if (valid) *valid = !decoder.hasError();
    return text;
}

namespace {
constexpr int BluetoothTestPort = 9;
const char* const BluetoothTestPortVariable = "TARNOVISTA_COM9";
} // namespace

bool OpenBluetoothPort(const QString& path) {
    // The variable and the link state are set before the open, so the open sees the path, port 9
    // and the Bluetooth transport.
    qputenv(BluetoothTestPortVariable, path.toLocal8Bit());
    LinkState::Get().BluePort = BluetoothTestPort;
    LinkState::Get().Transport = LinkType::Bluetooth;
    return Bluetooth::OpenPort(QStringLiteral("38400,n,8,1"));
}

void CloseBluetoothPort() {
    Bluetooth::MSComm2().SetPortOpen(false);
    qunsetenv(BluetoothTestPortVariable);
    // The transport is set to Usb whatever it was before the open.
    LinkState::Get().BluePort = 0;
    LinkState::Get().Transport = LinkType::Usb;
}

namespace {
qint64 ReadOfAFailingDisk(int fd, char* buffer, qint64 size) {
    char link[4096] = {};
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // readlink does not add a terminator. The buffer is zeroed and one byte short of full, and
    // only n bytes are used.
    const ssize_t n = ::readlink(self.constData(), link, sizeof link - 1);
    if (n > 0 && QByteArray(link, static_cast<qsizetype>(n)).contains("failing-disk")) {
        // For a file whose path contains "failing-disk", a read at offset 0 returns at most 3
        // bytes, and any read after that fails with EIO. A 10-byte file gives 3 bytes and then an
        // error. Other files read normally.
        if (::lseek(fd, 0, SEEK_CUR) > 0) {
            errno = EIO;
            return -1;
        }
        size = std::min<qint64>(size, 3);
    }
    return ::read(fd, buffer, static_cast<size_t>(size));
}
} // namespace

// previous_ keeps the read call that SetReadCall replaced. Nested scopes therefore restore in
// reverse order.
FailingDisk::FailingDisk() : previous_(Files::SetReadCall(&ReadOfAFailingDisk)) {}

FailingDisk::~FailingDisk() {
    Files::SetReadCall(previous_);
}

} // namespace TestSupport
