#pragma once
// Helpers shared by the tests: a private program folder, recorded message boxes and dialogs,
// and a way to run a test under another locale.
#include "platform/CommonDialog.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <initializer_list>
#include <vector>

class FlexGrid;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

namespace TestSupport {

// A fresh, empty program folder for the life of the object (TARNOVISTA_HOME points at it).
class ProgramFolderScope {
public:
    ProgramFolderScope();
    ~ProgramFolderScope();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Copies a file of the source tree's data/ folder into the program folder.
    void copyData(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Records every message box and answers with the queued answers (OK when none is left).
// A test that meets a message box it did not ask for fails at once, naming the box, instead of
// waiting for an answer that never comes. Every test starts with it; a recorder puts it back.
void FailOnUnexpectedMessageBoxes();

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    std::vector<MessageBox::Request> shown;
    std::deque<int> answers;
};

// Answers the file dialogs with the queued full paths (a cancel when none is left) and records what
// they asked, for the life of the object.
class FileDialogAnswers {
public:
    FileDialogAnswers();
    ~FileDialogAnswers();
    std::vector<CommonDialog::Request> requests;
    std::deque<QString> answers;
    std::deque<QString> types; // the type chosen with each answer (none when empty)
};

// Sets the default locale for the life of the object.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale);
    ~LocaleScope();

private:
    QLocale previous_;
};

// Writes to files fail beyond `bytes` for the life of the object, whatever the user's rights (the
// signal of a too large file is ignored meanwhile, so the write reports the failure).
class FileSizeLimitScope {
public:
    explicit FileSizeLimitScope(unsigned long bytes);
    ~FileSizeLimitScope();

private:
    unsigned long previous_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

// A user's double click on an item of a list: press and release, then the second press.
void DoubleClick(QTreeWidget& list, QTreeWidgetItem& item);

// The centre of a scrolling cell of a grid whose view stands at its top-left, in the grid's own
// coordinates, from the row heights and column widths alone.
QPoint CellCentre(const FlexGrid& grid, int row, int col);

// The source tree's data/ folder.
QString SourceDataDir();

// Bytes read as the system's other programs read them (its locale's encoding); valid is false when
// they do not decode.
QString SystemText(const QByteArray& bytes, bool* valid = nullptr);

// Puts these texts of the program's English language file into the text table (every text of the
// file when none are named), for tests that read what a message says.
void UseEnglishTexts(std::initializer_list<int> numbers = {});

// The Bluetooth link over the terminal at path (port 9), opened as the program opens it for
// reception, with the link type Bluetooth. False when the port does not open.
bool OpenBluetoothPort(const QString& path);
// Closes the program's Bluetooth port and forgets it; the link type goes back to USB.
void CloseBluetoothPort();

// A failing disk, for as long as the object lives: a file whose path holds "failing-disk" gives its
// first bytes, and every later read of it fails with an I/O error (EIO).
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    qint64 (*previous_)(int, char*, qint64);
};

} // namespace TestSupport
