#pragma once
// The report in memory: up to 50 pages of typed objects, each object one record in a table of pages
// and slots (slot = kind code + index), the values behind its grids, graphs and information blocks,
// its page set-up, its file's name, the object clipboard of the object menu and the pictures a save
// copies. One object: the program holds one, handed out where the program is assembled, and every
// window, file function and printing is given the report it works on. The report tells what it read
// or asks for through the notices it is made with, which also serve the panels given only the report.
#include "core/Notices.h"
#include "reports/ReportShared.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Workspace;

// The values the copy-object command keeps with the object clipboard.
struct ClipValues {
    std::array<std::array<float, 31>, 3> info{};
    std::array<std::array<float, 51>, 121> cells{};
    std::array<std::array<float, 1001>, 2> points{};
};

class Report {
    // The value tables: megabytes of plain numbers, held apart so that a report never filled takes
    // none of their memory.
    struct Values {
        ReportShared::InfoArray infoVals;
        ReportShared::InfoArray infoStats;
        ReportShared::InfoArray infoAlarms;
        ReportShared::GridArray gridData;
        ReportShared::GraphArray graphData;
    };
    struct FreeValues {
        void operator()(Values* v) const;
    };
    Notices& notices_;
    std::unique_ptr<Values, FreeValues> values_;
    static Values* ZeroedValues();

public:
    explicit Report(Notices& notices);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The program's report: taken only where the program is assembled (the main window, start-up,
    // the module resets) and by tests' fixtures; everything else is given its report.
    static Report& get();

    // The notices the report and the panels given it tell their changes through.
    Notices& notices() const { return notices_; }

    // The object records of pages 0..50 (page 0 is never shown, saved or printed).
    ReportShared::PageTable RptObjs;
    // The values behind the objects, first index the page.
    ReportShared::InfoArray& RptInfoVals;   // items 0..4: alarm and warning thresholds, reference
    ReportShared::InfoArray& RptInfoStats;  // items 0..5: minimum, maximum, mean, range, std. dev., count
    ReportShared::InfoArray& RptInfoAlarms; // items 0..6 zone counts, 10..15 zone percentages
    ReportShared::GridArray& RptGridData;
    ReportShared::GraphArray& RptGraphData;

    // The report object last copied with the object menu, the number of its next paste and the
    // values copied with it.
    ReportShared::RptObject ReportObjectClipboard;
    int16_t RptPasteCount = 0;
    ClipValues Clip;

    int16_t RptPageCount = 1;   // 1..50
    bool RptSaved = true;       // the report counts as saved
    QString RptFolder;          // folder of the report file, ending in the separator
    QString RptFileTitle;       // file name without folder; empty: unnamed
    int16_t RptPageFormat = 0;  // 0 A4, 1 216 x 279 mm, 2 216 x 330 mm
    int16_t RptPageWidth = 210; // millimetres
    int16_t RptPageHeight = 297;
    float RptMarginTop = 0.7f; // centimetres
    float RptMarginBottom = 0.7f;
    float RptMarginLeft = 0.7f;
    float RptMarginRight = 0.7f;
    bool RptGlobFlag = false;   // page-unit flag of the last report file read, written into the next one
    bool RptGroupColor = false; // draw objects in their group's colour
    int16_t RptPageGrid = 100;  // snap step in twips
    // The page set-up was chosen while the editor was closed: the editor's next load keeps it.
    bool RptPageSetupChosen = false;
    QString RptHistoryFile; // data file whose cell history a block in history mode shows
    // The file the print dialog last printed into in this run; the dialog offers it again.
    QString RptPrintFile;

    // The report editor's view of the report: whether an editor is loaded, the page it shows
    // (1..RptPageCount) and its selected object (slot selKind + selIndex of that page). The editor
    // keeps them here (its RptCurPage, RptSelKind, RptSelIndex), and the tools panel's object page
    // follows them; a reset leaves them to the editor.
    struct EditorView {
        bool loaded = false;
        int16_t page = 1;
        int16_t selKind = 0;
        int16_t selIndex = 0;
    };
    EditorView editorView;

    // Pictures a save may copy: chosen by the user in this run, or read with the last report (by the
    // name the report gives them).
    QSet<QString> ChosenPictures;
    QHash<QString, QString> ReadPictures;

    // The first free index of a kind on a page, 100 when every index is used. A code that is no kind
    // looks at its slot kind + 0 only.
    int16_t RptGetFreeObject(int16_t page, int16_t kind);
    // The report has content: more than one page, or any object on page 1.
    bool HasContent();
    // Used cleared on pages first..last.
    void ClearPages(int first, int last);

    // Deletes a page: the later pages and their values move down one place, the freed last page is
    // emptied. Gives the page to show: the page before it (the new first page after deleting page
    // 1). Nothing happens to a one-page report or a page it does not have, and the page stays.
    int16_t DeletePage(int16_t page);
    // Copies the kept objects (FlagKeep) of seedPage onto the last page; gives the slots copied.
    std::array<bool, ReportShared::MaxSlot + 1> CopyKeptObjects(int16_t seedPage);

    // The editor's title: its name, and " : " and the file title when the report has one.
    QString WindowTitle() const;
    // The page counter's text on a page: "3/7".
    QString PageCounterText(int16_t page) const;
    // The margin frame in twips on a page picture of that height, from the margins and page size.
    QRectF MarginFrame(double pageHeightTwips) const;

    // Reads a report file into the report; false when it could not be read, and then nothing changed.
    bool RptLoadFile(const QString& path, bool layoutOnly);
    // Writes the report into a file; false when it could not be written.
    bool RptSaveFile(const QString& path, bool layoutOnly);

    // The settings history that information blocks in history mode show: that of the first cell of
    // the first data line of the file shown in the data window (asked of the data window through the
    // notices), and that file's name in RptHistoryFile. The data window's current cell stays.
    void BuildCellHistory(Workspace& ws);

    // The start state: every record free and empty, the values zero, the clipboard empty, the page
    // set-up and file name as before the editor's first load.
    void Reset();
};
