// The window-text routines: after a language change every control a routine writes shows the new
// language's text, once; twice gives the same state; an unset text number writes an empty text.
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "data/Workspace.h"
#include "datawindow/GridTexts.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmConfigSoft.h"
#include "menus_fixture.h"
#include "platform/PictureBox.h"
#include "reports/Report.h"
#include "reports/ReportTexts.h"
#include "reports/frmReport.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>

using namespace MainWindowTest;

namespace {

// Fills text numbers 0 through 1000 with the prefix followed by the number, so number 17 reads
// "A17" under prefix "A". An empty prefix sets every one of them to a null QString, which is how
// an unset text is made. Numbers above 1000 keep whatever they held.
void Language(const QString& prefix) {
    for (int n = 0; n <= 1000; ++n)
        LanguageManager::LangText()[n] = prefix.isEmpty() ? QString() : prefix + QString::number(n);
}

// Every caption, tool tip, tab caption and table cell the user can read under the roots.
QStringList ShownTexts(const std::vector<QObject*>& roots) {
    QStringList texts;
    for (QObject* root : roots) {
        QList<QObject*> objects = root->findChildren<QObject*>();
        // findChildren returns only descendants, so the root is put in front to read its own
        // caption and tool tip as well.
        objects.prepend(root);
        for (QObject* object : objects) {
            texts << WindowTexts::Caption(object);
            if (const auto* widget = qobject_cast<QWidget*>(object)) texts << widget->toolTip();
            // A tab caption keeps a literal ampersand as "&&". Folding it back to "&" lets the tab
            // compare equal to the language text it was given.
            if (const auto* tabs = qobject_cast<QTabWidget*>(object))
                for (int k = 0; k < tabs->count(); ++k) texts << tabs->tabText(k).replace("&&", "&");
            // item() is null for a cell that was never filled, and such cells are skipped.
            if (const auto* table = qobject_cast<QTableWidget*>(object))
                for (int r = 0; r < table->rowCount(); ++r)
                    for (int c = 0; c < table->columnCount(); ++c)
                        if (table->item(r, c)) texts << table->item(r, c)->text();
        }
    }
    return texts;
}

int CountOf(const QStringList& texts, const QString& prefix) {
    // Only texts that are exactly the prefix followed by digits count. "A12" counts for "A", but
    // "A12 x", "B12" and an empty text do not. The prefix goes into the pattern unescaped, which
    // works here because single letters are used.
    const QRegularExpression own(QStringLiteral("^%1\\d+$").arg(prefix));
    return static_cast<int>(texts.filter(own).size());
}

// One routine under test. open shows its window and returns the objects whose texts are read.
// apply reruns the routine on that window. least is the fewest controls that must show a language
// text after one apply.
struct Routine {
    const char* name;
    std::function<std::vector<QObject*>(MDIMain&)> open; // opens the window, gives what to read
    std::function<void()> apply;
    int least; // controls the routine writes at least
};

class WindowTextsTest : public StartedMainWindow {};

TEST_F(WindowTextsTest, EveryRoutineWritesTheNewLanguageOnceAndUnsetTextsEmpty) {
    // Each least is a lower bound, written as a sum where it is counted in groups. For example,
    // the tools panel needs 8 + 6 + 3 + 6 + 8 + 10 = 41.
    const Routine routines[] = {
        {"main",
         [](MDIMain& m) {
             return std::vector<QObject*>{m.menuBar(), m.picMyMenu};
         },
         [] { MainTexts::ApplyMainTexts(); }, 35},
        {"settings dialog",
         [](MDIMain& m) {
             // The settings dialog is opened through its menu action, and apply then looks it up
             // with Forms::find.
             m.mnuConfigSoft->trigger();
             return std::vector<QObject*>{Forms::find<frmConfigSoft>()};
         },
         [] { MainTexts::ApplyConfigSoftTexts(*Forms::find<frmConfigSoft>()); }, 60},
        {"data window",
         [](MDIMain&) {
             frmGrid* g = Forms::get<frmGrid>(Workspace::get());
             const GraphPane* p = g->graphPane;
             // The popup menus are read as roots of their own next to the window.
             return std::vector<QObject*>{g,
                                          g->mnuGridFilePopUp,
                                          g->mnuGridCellPopUp,
                                          p->mnuGraphPopUp,
                                          p->mnuGraphPopUpType,
                                          p->mnuGraphGridPopUp};
         },
         [] {
             // Each apply looks its window up again and does nothing when the window is not open.
             if (frmGrid* open = Forms::find<frmGrid>()) GridTexts::ApplyGridTexts(*open);
         },
         19 + 35},
        {"tools panel",
         [](MDIMain&) {
             return std::vector<QObject*>{Forms::get<frmTools>(Workspace::get(), Report::get())};
         },
         [] {
             if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
         },
         8 + 6 + 3 + 6 + 8 + 10},
        {"report editor",
         [](MDIMain&) {
             return std::vector<QObject*>{Forms::get<frmReport>(Workspace::get(), Report::get())};
         },
         [] {
             if (frmReport* open = Forms::find<frmReport>()) ReportTexts::ApplyReportTexts(*open);
         },
         2},
        {"text receiver",
         [](MDIMain&) { return std::vector<QObject*>{Forms::get<frmTextTerminal>(Workspace::get())}; },
         [] {
             if (frmTextTerminal* open = Forms::find<frmTextTerminal>())
                 InstrumentTexts::ApplyTerminalTexts(*open);
         },
         5},
        {"instrument information", [](MDIMain&) { return std::vector<QObject*>{Forms::get<frmDevInfo>()}; },
         [] {
             if (frmDevInfo* open = Forms::find<frmDevInfo>()) InstrumentTexts::ApplyDevInfoTexts(*open);
         },
         1},
    };
    // Each routine runs the same steps: open; language A, apply and count; language B, apply and
    // check; apply again; unset texts, apply; then close.
    for (const Routine& r : routines) {
        SCOPED_TRACE(r.name);
        const std::vector<QObject*> roots = r.open(*window);
        Language(QStringLiteral("A"));
        r.apply();
        // The B count must match this count exactly. A control written under one language but not
        // under the other therefore fails.
        const int written = CountOf(ShownTexts(roots), QStringLiteral("A"));
        EXPECT_GE(written, r.least);

        Language(QStringLiteral("B"));
        r.apply();
        const QStringList once = ShownTexts(roots);
        EXPECT_EQ(CountOf(once, QStringLiteral("A")), 0) << "a control kept the earlier language";
        EXPECT_EQ(CountOf(once, QStringLiteral("B")), written);
        // QStringList equality compares element by element. A second apply must leave every text
        // in place and in the same order.
        r.apply();
        EXPECT_EQ(ShownTexts(roots), once) << "twice gives the same state";

        // With every text null, no control may keep its B text. A routine that skips empty texts
        // fails here.
        Language(QString());
        r.apply();
        EXPECT_EQ(CountOf(ShownTexts(roots), QStringLiteral("B")), 0) << "an unset text writes an empty text";
        // Roots that are child windows are unloaded after each routine. Menus and other roots are
        // left as they are.
        for (QObject* root : roots)
            if (auto* child = qobject_cast<ChildWindow*>(root)) child->unload();
    }
}

TEST_F(WindowTextsTest, TextsStayPlain) {
    // These texts hold tags and ampersands. A rich-text label would drop the tags, and a caption
    // might treat "&" as a mnemonic; both must read back unchanged.
    LanguageManager::LangText()[Txt::SetLowAlarm] = QStringLiteral("<b>Low</b> & high");
    LanguageManager::LangText()[Txt::MenuProgramSettings] = QStringLiteral("Settings & more");
    window->mnuConfigSoft->trigger();
    frmConfigSoft* d = Forms::find<frmConfigSoft>();
    EXPECT_EQ(d->lblAlarmColorTitle[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(d->lblAlarmColorTitle[0]->text(), QStringLiteral("<b>Low</b> & high"));
    MainTexts::ApplyMainTexts();
    EXPECT_EQ(WindowTexts::Caption(window->mnuConfigSoft), QStringLiteral("Settings & more"));
}

// With the program's own language file, the statistics titles name their rows: row 0 the
// minimum, row 1 the maximum, in the data window and in the tools panel.
TEST_F(WindowTextsTest, StatisticsTitlesOnTheirRows) {
    // The language file is copied into the test folder and loaded as language 0, before the two
    // windows are got.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    EXPECT_EQ(grid->lblStats[0]->text(), QStringLiteral("Minimum"));
    EXPECT_EQ(grid->lblStats[1]->text(), QStringLiteral("Maximum"));
    EXPECT_EQ(tools->lblStatTitle[0]->text(), QStringLiteral("Minimum"));
    EXPECT_EQ(tools->lblStatTitle[1]->text(), QStringLiteral("Maximum"));
    // The normal curve's two boxes carry their symbols on their left.
    EXPECT_EQ(tools->lblMu->text(), QString::fromUtf8("µ"));
    EXPECT_EQ(tools->lblSigma->text(), QStringLiteral("s"));
    // Each symbol's right edge must not pass its box's left edge, and µ stands at the same height
    // as its box.
    EXPECT_LE(tools->lblMu->geometry().right(), tools->txtMu->geometry().left());
    EXPECT_LE(tools->lblSigma->geometry().right(), tools->txtSigma->geometry().left());
    EXPECT_EQ(tools->lblMu->y(), tools->txtMu->y());
}

} // namespace
