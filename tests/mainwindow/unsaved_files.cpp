// Files changed since they were read or saved: what marks them, and the question before the
// program's exit, the tab menu's close and the data window's close icon drop them.
#include "core/General.h"
#include "core/LinkState.h"
#include "data/CellExtras.h"
#include "data/DataFileTestSupport.h"
#include "data/GridSelect.h"
#include "data/GridStreams.h"
#include "datawindow/frmGrid.h"
#include "instrument/frmTextTerminal.h"
#include "link/DlogTable.h"
#include "menus_fixture.h"
#include "platform/Forms.h"
#include "platform/QuitSignals.h"
#include "reports/Report.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <ostream>
#include <tuple>

using namespace DataFileTest;

namespace {

// Answers the message presenter hands back as the user's choice; Cancel is also what an unexpected
// question gets, so the code under test stops instead of going on.
enum Reply : uint8_t { Cancel = 1, Discard = 2, Save = 3 };

// Types text into the cell editor at grid column 1, row 2 of slot 0 and presses Enter.
void TypeIntoCell(frmGrid* grid, const QString& text) {
    // The editor's key handler works on the workspace's current cell, so the column and row are
    // set before the text and the key reach it.
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 2;
    grid->txtEditCell[0]->setText(text);
    // 13 is the carriage-return key code, which the handler takes as Enter.
    int16_t enter = 13;
    grid->txtEditCell_KeyPress(0, enter);
}

class UnsavedFilesTest : public MainWindowTest::StartedMainWindow {
protected:
    // Only the open and save services are swapped for the real ones, so files are really read from
    // and written to the temporary folder; the other services stay as the base fixture sets them.
    void adjust(MDIMain::Services& s) override {
        const MDIMain::Services real = MDIMain::DefaultServices();
        s.openDataFile = real.openDataFile;
        s.saveDataFile = real.saveDataFile;
    }
    void SetUp() override {
        StartedMainWindow::SetUp();
        // Every file the tests make or save lives in this folder, so the tests stop here if it
        // could not be made.
        ASSERT_TRUE(dir.isValid());
        // The user answers each question with the next reply.
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            // Every message is recorded, waiting or not, so tests can check both what was asked
            // and what was only shown.
            asked.push_back(r);
            // A message that does not wait gets 0 and uses up no reply; questionTitles leaves
            // these out.
            if (!r.wait) return uint8_t{0};
            // What the user does while the question counted waits, before answering it.
            if (meanwhile && --questionsUntilMeanwhile == 0) std::exchange(meanwhile, {})();
            if (replies.empty()) {
                ADD_FAILURE() << "a question nobody expected: " << qPrintable(r.title);
                return uint8_t{Cancel};
            }
            const uint8_t reply = replies.front();
            replies.pop_front();
            return reply;
        });
        // Every test starts with run.wxx on disk, built through slot 4 and then freed.
        ASSERT_NO_FATAL_FAILURE(MakeFile("run.wxx"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void MakeFile(const QString& name) {
        FillSmallSlot(4, QString());
        // Cell 7's picture mark is cleared before writing, so the written file carries no picture
        // mark.
        Workspace::get().slot(4).Cells[7].Flags &= ~MarkPicture;
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(4), dir.path(), name).ok);
        // The slot's file record is reset and the slot freed, so the tests find slot 4 empty and
        // run.wxx not open.
        Workspace::get().slot(4).FileInfo = FileInfoRec();
        FreeSlot(Workspace::get().slot(4));
    }
    // Opens the file through File > Open; gives its slot.
    uint8_t Open(const QString& name) {
        // The slot is foreseen as the first free one before opening; if that slot is still not in
        // use afterwards, the open failed and NoSlot is returned.
        const uint8_t slot = FindFreeSlot(Workspace::get());
        // The open dialog takes its answer from this queue, so no real dialog is shown.
        dialogs.answers.push_back(path(name));
        window->mnuFileDataOpen->trigger();
        return Workspace::get().slot(slot).FileInfo.InUse ? slot : NoSlot;
    }
    // Strikes out the cell at grid column 1, row 2 of the current file through the cell menu.
    void StrikeOut() {
        Workspace::get().CurCol = 1;
        Workspace::get().CurRow = 2;
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpDel->trigger();
    }
    // Only questions that waited for an answer count; plain notices are left out.
    QStringList questionTitles() const {
        QStringList titles;
        for (const General::MessageRequest& r : asked)
            if (r.wait) titles << r.title;
        return titles;
    }

    QTemporaryDir dir;
    // Queued answers for the open and save dialogs, used in the order they were pushed.
    TestSupport::FileDialogAnswers dialogs;
    std::vector<General::MessageRequest> asked;
    // Replies taken from the front, one for each waiting question; an empty queue when a question
    // comes fails the test.
    std::deque<uint8_t> replies;
    // Run while the question of that number (from 1) waits.
    std::function<void()> meanwhile;
    // Waiting questions still to come before meanwhile runs; only read while meanwhile is set.
    int questionsUntilMeanwhile = 0;
};

TEST_F(UnsavedFilesTest, EveryChangeOfAFileMarksItAndLookingDoesNot) {
    struct Case {
        const char* name;
        std::function<void(frmGrid*)> act;
        bool changes;
    };
    // The last three cases only read the file or leave it as it was: a filter that hides nothing,
    // a cell read with its history, and text that is no number, which the editor does not store.
    const Case cases[] = {
        {"strike-out", [this](frmGrid*) { StrikeOut(); }, true},
        {"comment stored",
         [](frmGrid*) { CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("note")); },
         true},
        {"comment deleted",
         [](frmGrid*) { EXPECT_TRUE(CellExtras::DelComment(Workspace::get().slot(0), 1, 2)); }, true},
        {"typed value", [](frmGrid* grid) { TypeIntoCell(grid, QStringLiteral("7")); }, true},
        {"picture attached",
         [](frmGrid*) {
             CellExtras::AttachPicture(Workspace::get().slot(0), 1, 1, QStringLiteral("/tmp/a.png"));
         },
         true},
        {"unit conversion",
         [](frmGrid*) {
             UnitManager::CurUnit() = 0;
             ConvertSelectionUnits(Workspace::get().slot(0), 2, 1, 2, 1);
         },
         true},
        {"filter hiding a scan",
         [](frmGrid*) { ApplyFilter(Workspace::get().slot(0), 1, 1, 4, 1, FilterScans, 0, {}); }, true},
        {"filter hiding nothing",
         [](frmGrid*) { ApplyFilter(Workspace::get().slot(0), 1, 1, 4, 1, 0, 0, {}); }, false},
        {"cell read with its history", [](frmGrid*) { FetchCellInfo(Workspace::get().slot(0), 1, 2, true); },
         false},
        {"typed text that is no number", [](frmGrid* grid) { TypeIntoCell(grid, QStringLiteral("abc")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens run.wxx in slot 0, which the previous case's close has freed.
        ASSERT_EQ(Open("run.wxx"), 0);
        frmGrid* grid = Forms::find<frmGrid>();
        ASSERT_TRUE(grid);
        EXPECT_FALSE(Workspace::get().slot(0).FileChanged) << "a file just read";
        c.act(grid);
        EXPECT_EQ(Workspace::get().slot(0).FileChanged, c.changes);
        // A changed file's close asks and gets Discard; an unchanged one asks nothing, so the
        // unused reply is cleared at the end of the case and cannot reach the next one.
        replies = {Discard};
        Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose->trigger();
        ASSERT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
        EXPECT_FALSE(Workspace::get().slot(0).FileChanged) << "the freed slot keeps nothing of the file";
        replies.clear();
    }
}

TEST_F(UnsavedFilesTest, ADownloadIsChangedUntilSavedAsADataFile) {
    DevScript::DlogDecoded download;
    // A download of one record is stored into a free slot without any file behind it, so it starts
    // out changed.
    download.Cells = {GridStreams::RS(), GridStreams::V(4), GridStreams::Rec(ItemEmpty, EndValue)};
    download.LineCount = 1;
    download.MaxLineLen = 1;
    FileInfoRec entry;
    entry.Name = QStringLiteral("LOG7");
    const uint8_t slot = OpenInFreeSlot(Workspace::get(), [&](FileSlot& free) {
        DevScript::StoreDlogFile(download, free, entry);
        return true;
    });
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(Workspace::get().slot(0).FileChanged) << "never saved";

    // Each save takes its file name from the next queued dialog answer.
    dialogs.answers.push_back(path("log7.csv"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    EXPECT_FALSE(ReadBytes(path("log7.csv")).isEmpty());
    // Saving only the CSV table leaves the file marked changed.
    EXPECT_TRUE(Workspace::get().slot(0).FileChanged) << "a CSV table keeps only the texts";

    dialogs.answers.push_back(path("log7.wxx"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    EXPECT_FALSE(ReadBytes(path("log7.wxx")).isEmpty());
    // Only the full data file clears the mark.
    EXPECT_FALSE(Workspace::get().slot(0).FileChanged);
}

// Every save of the program: a name typed without an ending takes the ending of the type chosen in
// the dialog (the data file, its CSV table, the report with data or its layout, the receiver's text
// and table); the dialog asked only about the bare name, so a file of the full name is asked about
// before it is replaced: Cancel keeps it, the extra button replaces it.
TEST_F(UnsavedFilesTest, EverySaveAddsTheChosenTypesEndingAndAsksBeforeReplacingAFile) {
    ASSERT_EQ(Open("run.wxx"), 0);
    // The receiver's window is needed for the two receiver cases.
    LinkState::Get().Transport = LinkType::Bluetooth; // the receiver opens without a port
    frmTextTerminal* receiver = Forms::get<frmTextTerminal>(Workspace::get());
    QString printout = QStringLiteral("\r\nTarnovista TV-1 printed data\r\n  RUN0042\r\n");
    for (int row = 1; row <= 8; ++row) printout += QStringLiteral("%1 23.5 C\r\n").arg(row);
    receiver->SetScreenText(printout);
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    editor->imgTools_Click(0);
    const auto saveData = [] { Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger(); };
    const struct {
        const char* name;
        QString type;
        QString ending;
        std::function<void()> save;
    } cases[] = {
        {"data file", QStringLiteral("Data file (*.wxx)"), QStringLiteral("wxx"), saveData},
        {"CSV table", QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), saveData},
        {"report with data", QStringLiteral("Reports with data (*.rpd *.RPD)"), QStringLiteral("rpd"),
         [editor] { editor->imgTools_Click(13); }},
        {"report layout", QStringLiteral("Report layouts (*.rpt *.RPT)"), QStringLiteral("rpt"),
         [editor] { editor->imgTools_Click(13); }},
        {"receiver text", QStringLiteral("Text files (*.txt)"), QStringLiteral("txt"),
         [receiver] { receiver->SaveText(); }},
        {"receiver table", QStringLiteral("Tables (*.csv *.txt)"), QStringLiteral("csv"),
         [receiver] { receiver->ExportTextTable(); }},
    };
    // Each case saves under its own name, week1 to week6, so a file from an earlier case never
    // raises the replace question.
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = path(QStringLiteral("week%1").arg(++k));
        const QString file = typed + QLatin1Char('.') + c.ending;
        // Clears the record, queues this save's replies, dialog name and type, runs the save, and
        // checks that every queued reply was used.
        const auto saveAs = [&](std::deque<uint8_t> answers) {
            asked.clear();
            replies = std::move(answers);
            dialogs.answers.push_back(typed);
            dialogs.types.push_back(c.type);
            c.save();
            EXPECT_TRUE(replies.empty()) << "every answer was asked for";
        };
        // With no replies queued, any question here would fail through the presenter.
        saveAs({});
        EXPECT_TRUE(questionTitles().isEmpty()) << "a new name asks nothing";
        EXPECT_FALSE(ReadBytes(file).isEmpty()) << "saved under the name with the type's ending";
        EXPECT_FALSE(QFileInfo::exists(typed)) << "no file of the bare name";

        // A known content is written so the test can tell whether the next save kept or replaced
        // the file.
        WriteBytes(file, "kept\r\n");
        saveAs({Cancel});
        EXPECT_EQ(questionTitles().size(), 1) << "asked before the file is replaced";
        EXPECT_EQ(ReadBytes(file), "kept\r\n") << "Cancel keeps the file as it was";
        // Discard is the answer returned for the replace question's extra button.
        saveAs({Discard}); // the extra button: replace
        EXPECT_NE(ReadBytes(file), "kept\r\n") << "replaced when the user agrees";
        EXPECT_FALSE(QFileInfo::exists(typed));
    }
}

// A comment with characters the data file's code page lacks would come back with "?" in their place:
// the save names them and asks first; Cancel writes nothing and the file stays changed.
TEST_F(UnsavedFilesTest, ASaveAsksBeforeACommentLosesCharacters) {
    ASSERT_EQ(Open("run.wxx"), 0);
    ASSERT_EQ(CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QString::fromUtf8("\u0394 0.5 mm ok")),
              CellExtras::PutResult::Done);
    const QByteArray before = ReadBytes(path("run.wxx"));
    // Cancel runs first and leaves the file as it was, so the Discard round still finds a comment
    // to ask about.
    for (const uint8_t reply : {uint8_t{Cancel}, uint8_t{Discard}}) {
        SCOPED_TRACE(reply == Cancel ? "Cancel" : "save so");
        asked.clear();
        replies = {Discard, reply}; // the file exists: replace it; then the characters
        // The bare name run gets the .wxx ending, which is the existing file, so the replace
        // question comes first.
        dialogs.answers.push_back(path("run"));
        dialogs.types.push_back(QStringLiteral("Data file (*.wxx)"));
        Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
        ASSERT_EQ(questionTitles().size(), 2) << "the characters are asked about";
        EXPECT_TRUE(asked.back().text.contains(QString::fromUtf8("\u0394")))
            << asked.back().text.toStdString();
        // The file is rewritten only when the loss of characters is agreed to.
        EXPECT_EQ(ReadBytes(path("run.wxx")) == before, reply == Cancel);
        // After Cancel the file stays changed; after agreeing, the save clears the mark.
        EXPECT_EQ(Workspace::get().slot(0).FileChanged, reply == Cancel);
    }
}

// A save's questions wait: the file closed meanwhile through its tab's menu (its changes discarded)
// is not written when the question is then agreed to.
TEST_F(UnsavedFilesTest, AFileClosedWhileASaveAsksIsNotWritten) {
    const struct {
        const char* name;
        bool comment; // a comment the code page lacks: the characters are asked about second
    } cases[] = {{"the replace question", false}, {"the characters question", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open("run.wxx"), 0);
        if (c.comment)
            ASSERT_EQ(
                CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QString::fromUtf8("\u0394 ok")),
                CellExtras::PutResult::Done);
        else
            StrikeOut();
        // The change is made in memory only, so the file on disk still holds its state as read.
        const QByteArray before = ReadBytes(path("run.wxx"));
        frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
        asked.clear();
        // Replace (first question); the file closed while the last save question waits, the close's
        // own question answered "discard"; then the save's question agreed to.
        replies = c.comment ? std::deque<uint8_t>{Discard, Discard, Discard}
                            : std::deque<uint8_t>{Discard, Discard};
        // Comment case: question 1 (replace) takes Discard; while question 2 (characters) waits,
        // the close runs, and its own question takes the second Discard; question 2 then takes the
        // third. Without a comment the close runs while question 1 waits, so two replies are used.
        questionsUntilMeanwhile = c.comment ? 2 : 1;
        meanwhile = [grid] { grid->mnuGridFilePopUpClose->trigger(); };
        dialogs.answers.push_back(path("run"));
        dialogs.types.push_back(QStringLiteral("Data file (*.wxx)"));
        grid->mnuGridFilePopUpSave->trigger();
        EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse) << "closed while asked";
        // Even after the waiting question was agreed to, the closed file's bytes are the ones read
        // before the save.
        EXPECT_EQ(ReadBytes(path("run.wxx")), before) << "nothing written for a file no longer open";
        EXPECT_TRUE(replies.empty());
    }
}

// One answer to the question, as the exit and the tab's close get it.
struct AnswerCase {
    const char* name;
    // The reply given to the single question asked.
    uint8_t reply;
    QString saveAs; // the save dialog's answer; empty: the dialog is cancelled
    // Whether the file leaves the workspace: the program ends on exit, or the tab goes on close.
    bool closes;
    bool written; // the data file exists afterwards
};
// Googletest prints each parameter by its case name instead of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

// Saving as a CSV table keeps the file open and changed, as a full data file is needed to clear
// the mark; SaveFails names a folder the test never makes, so the write fails.
const AnswerCase answerCases[] = {
    {"Cancel", Cancel, QString(), false, false},
    {"Discard", Discard, QString(), true, false},
    {"Save", Save, QStringLiteral("kept.wxx"), true, true},
    {"SaveDialogCancelled", Save, QString(), false, false},
    {"SaveAsCsvTable", Save, QStringLiteral("kept.csv"), false, false},
    {"SaveFails", Save, QStringLiteral("missing/folder/kept.wxx"), false, false},
};

// Each answer, on the program's exit (true) and on the tab menu's close (false).
class UnsavedAnswerTest : public UnsavedFilesTest,
                          public ::testing::WithParamInterface<std::tuple<AnswerCase, bool>> {};

TEST_P(UnsavedAnswerTest, TheQuestionAndWhatItsAnswerDoes) {
    // exit chooses File > Exit; otherwise the tab menu's close.
    const auto& [c, exit] = GetParam();
    ASSERT_EQ(Open("run.wxx"), 0);
    StrikeOut();
    replies = {c.reply};
    // With no queued name the save dialog is cancelled.
    if (!c.saveAs.isEmpty()) dialogs.answers.push_back(path(c.saveAs));
    (exit ? window->mnuFileExit : Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose)->trigger();

    // The changed file is asked about exactly once, whatever the answer.
    ASSERT_EQ(questionTitles(), QStringList{"T920 (run)"});
    const General::MessageRequest& q = asked[0];
    // The question offers two extra buttons besides its close button.
    EXPECT_EQ(q.kind, General::MessageKind::Question | General::MessageKind::ExtraButton |
                          General::MessageKind::SecondExtraButton);
    EXPECT_EQ(q.text, "T921\r\nT922");
    EXPECT_EQ(q.secondCaption, "T923");
    EXPECT_EQ(q.extraCaption, "T924");
    EXPECT_EQ(q.closeCaption, "T52");

    // The tab's close never hides the main window.
    EXPECT_EQ(window->isVisible(), !(exit && c.closes)) << "only the exit ends the program";
    if (!exit) {
        // Only the tab's close can be checked here, since after a finished exit the slot no longer
        // matters.
        EXPECT_EQ(Workspace::get().slot(0).FileInfo.InUse, !c.closes);
    }
    // Only a save under a .wxx name leaves kept.wxx on disk.
    EXPECT_EQ(QFileInfo::exists(path("kept.wxx")), c.written);
    // Whatever stops the close leaves the one data window open and the file still changed.
    if (!c.closes) {
        EXPECT_EQ(Workspace::get().OpenGridCount, 1);
        EXPECT_TRUE(Workspace::get().slot(0).FileChanged);
    }
}

// Six answers times exit or tab close gives twelve tests, named for example SaveOnExit and
// SaveOnTabClose.
INSTANTIATE_TEST_SUITE_P(Answers, UnsavedAnswerTest,
                         ::testing::Combine(::testing::ValuesIn(answerCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "OnExit" : "OnTabClose");
                         });

TEST_F(UnsavedFilesTest, EachChangedFileIsAskedInTurnAndCancelKeepsThemAll) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("second.wxx"));
    ASSERT_NO_FATAL_FAILURE(MakeFile("third.wxx"));
    ASSERT_EQ(Open("run.wxx"), 0);
    // run and third are changed, second is not, so only two files are asked about.
    StrikeOut();
    ASSERT_EQ(Open("second.wxx"), 1);
    ASSERT_EQ(Open("third.wxx"), 2);
    StrikeOut();
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);
    // A tab other than the one asked about is shown first, so the check on the current slot proves
    // the exit switches to the file it asks about.
    grid->atabGrids->setCurrentIndex(1);

    // Discard for run, then Cancel for third stops the exit: nothing closes, and run keeps its
    // changes.
    replies = {Discard, Cancel};
    window->mnuFileExit->trigger();
    EXPECT_EQ(questionTitles(), QStringList({"T920 (run)", "T920 (third)"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Workspace::get().OpenGridCount, 3) << "a file discarded before the cancel stays open";
    EXPECT_TRUE(Workspace::get().slot(0).FileChanged);
    EXPECT_EQ(Workspace::get().CurGridSlot, 2) << "the file asked about is shown";

    asked.clear();
    // The second exit asks about both changed files again, as the earlier Discard closed nothing.
    replies = {Discard, Discard};
    window->mnuFileExit->trigger();
    EXPECT_EQ(questionTitles().size(), 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UnsavedFilesTest, AFileUnchangedSinceReadOrSavedClosesWithoutAQuestion) {
    ASSERT_EQ(Open("run.wxx"), 0);
    // An unchanged file closes without any question and with no reply queued.
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpClose->trigger();
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);

    ASSERT_EQ(Open("run.wxx"), 0);
    StrikeOut();
    // The save under a new name clears the changed mark, so the exit after it asks nothing.
    dialogs.answers.push_back(path("struck.wxx"));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    ASSERT_FALSE(Workspace::get().slot(0).FileChanged);
    window->mnuFileExit->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(asked.empty());
}

TEST_F(UnsavedFilesTest, TheDataWindowsCloseIconAsksFirst) {
    ASSERT_EQ(Open("run.wxx"), 0);
    StrikeOut();
    replies = {Cancel};
    // With Cancel the data window stays and the file stays open.
    Forms::find<frmGrid>()->imgClose_Click();
    ASSERT_TRUE(Forms::find<frmGrid>());
    EXPECT_TRUE(Workspace::get().slot(0).FileInfo.InUse);

    replies = {Discard};
    // With Discard the window and the file both go; both clicks asked once.
    Forms::find<frmGrid>()->imgClose_Click();
    EXPECT_FALSE(Forms::find<frmGrid>());
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_EQ(questionTitles().size(), 2);
}

TEST_F(UnsavedFilesTest, AClosingSignalWaitsForNoAnswer) {
    ASSERT_EQ(Open("run.wxx"), 0);
    StrikeOut();
    // The signal watcher belongs to the main window and must be installed before the signal is
    // raised.
    QuitSignals quit(window.get());
    ASSERT_TRUE(quit.installed());
    std::raise(SIGTERM);
    // The close happens through the event loop, so the test waits up to 5000 ms for it while
    // events run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_TRUE(asked.empty());
    // Once the close is done, the closing state is no longer set.
    EXPECT_FALSE(QuitSignals::Closing());
}

} // namespace
