#pragma once
// The decisions behind the main window's data-file commands (open, save, the refusal and failure
// messages, taking the instrument description from a file), apart from the window.
#include "core/MessageRequest.h"
#include "core/UnitManager.h"

#include <QString>
#include <optional>

struct FileSlot;
class Workspace;

namespace DataFileCommands {

// The extension of a chosen file title: everything after its first ".", in capitals; a title
// without "." is taken whole, as typed.
QString OpenExtension(const QString& title);
// Whether a file of that extension may open beside the files open now ("*" or nothing: no file
// open, any extension).
bool ExtensionAllowed(const QString& extension, const QString& openFileExt);
// The open dialog's filter: Txt::DataFilesFilter and Txt::AllFilesFilter.
QString OpenFilter();
// A file of the linked instrument, written by the program: it opens beside any other file, for the
// instrument's files are the ones the data window shows while it is linked.
bool OfLinkedInstrument(const QString& path);
// The extension the save dialog offers for the instrument's data files: its letters and digits;
// "wxx" when none is left.
QString OfferedExtension(const QString& deviceExtension);
// The save dialog's filter: the instrument's data files (the offered extension), then Txt::GridCsvFilter.
QString SaveFilter(const QString& deviceExtension);
// The title a data file is saved under: a title typed without "." gets the offered extension.
QString SavedTitle(const QString& title, const QString& deviceExtension);
// A title whose last three characters are "CSV" in any case is saved as CSV.
bool IsCsvTitle(const QString& title);
// The folder of a chosen full path, with its trailing separator, and the file title.
QString FolderOf(const QString& path);
QString TitleOf(const QString& path);

// The instrument description of the workspace's last data file read becomes the program's (no
// instrument is linked).
void TakeOverFileInstrument(const Workspace& ws);
// The unit the readings of the file in slot were taken in becomes the instrument's and the
// display's unit (no instrument is linked), when they all carry one; otherwise both stay. The limits
// follow into the new display unit from the unit they were kept in.
void TakeOverFileUnit(FileSlot& fs);
// A linked instrument whose model is not that of the workspace's last data file read.
bool LinkedModelDiffers(const Workspace& ws);

// Kind 5 under Txt::OtherInstrumentTitle: Txt::OtherInstrumentFile and Txt::OtherInstrumentAdvice.
General::MessageRequest RefusalMessage();
// Kind 4 under the command's title, saying what failed.
General::MessageRequest FailureMessage(int titleText, const QString& failure);

} // namespace DataFileCommands
