// The tools panel's object page beside the editor as a user reaches it: every path that selects an
// object (the mouse, a new object, a paste, a duplicate, a page turn, a deletion pasted back, the
// data window's report button, the template) leaves the page naming the object its next edit changes;
// a pasted text shows in the page's text box; a language change loads the named object again; the
// report button's blocks count the alarm zones whatever the panel showed.
#include "../data/GridStreams.h"
#include "CaptionFit.h"
#include "core/AlarmLimits.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "report_fixture.h"
#include "reports/PageSetupPanel.h"
#include "reports/PropertyPanel.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <ostream>

using namespace ReportShared;
using namespace GridStreams;

namespace {

class ReportPanelPathsTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        folder.copyData(QStringLiteral("r0001"));
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    }

public: // the paths of the table below drive the fixture
    using ReportFixture::answers;
    using ReportFixture::main;
    using ReportFixture::open;
    frmReport* editor() { return Forms::find<frmReport>(); }
    // A file of two lines in the data window's first slot: 10, 20, 45 and 30, 5 (alarm limits 0, 8,
    // 40 and 50 make 45 a warning).
    frmGrid* openFile() {
        SetUnit(0, 1, 1, 0);
        Fill(0, {RS(), V(10), V(20), V(45), RS(), V(30), V(5)});
        FileSlot& fs = Workspace::get().slot(0);
        fs.FileInfo.Name = QStringLiteral("FIRST");
        fs.FileInfo.InUse = true;
        Workspace::get().OpenGridCount = 1;
        Workspace::get().CurGridSlot = 0;
        const GridView::Settings zones = Zones();
        const float limits[4] = {zones.low, zones.high, zones.lowWarn, zones.highWarn};
        for (int k = 0; k < 4; ++k) {
            AlarmLimits::get().set(k, limits[k]);
            AlarmLimits::get().setEnabled(k, true);
        }
        return Forms::get<frmGrid>(Workspace::get());
    }
    // The data window's report button over the first line's three readings.
    void reportFromCells() {
        frmGrid* grid = openFile();
        SelectBlock(grid->MSHGridMain[0], 1, 1, 3, 1);
        grid->imgTools_Click(1);
    }
    // The editor closed as the user closes it, over nothing unsaved.
    void closeEditor() {
        Report::get().RptSaved = true;
        if (frmReport* e = editor()) ASSERT_TRUE(e->unloadAtOnce());
    }
    // The data window, its file and the copy gone again.
    static void forgetFile() {
        if (frmGrid* grid = Forms::find<frmGrid>()) delete grid;
        GridShared::ResetDataModel(Workspace::get());
        Workspace::get().reportCopy.Reset();
    }
    static void choose(QComboBox* list, int entry) {
        list->setCurrentIndex(entry - 1);
        emit list->activated(entry - 1);
    }

    frmTools* tools = nullptr;
};

// One rule over every path that selects an object: after it, the page names an object of the page
// shown, and a colour chosen on the page changes that object and no other.
TEST_F(ReportPanelPathsTest, ThePageNamesTheObjectItsEditsChangeOnEveryPath) {
    using Path = std::function<void(ReportPanelPathsTest&)>;
    const auto create = [](ReportPanelPathsTest& t, int icon) {
        t.open()->imgTools_Click(static_cast<int16_t>(icon));
    };
    const struct Row {
        const char* name;
        Path path;
    } rows[] = {
        {"left press on another object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
         }},
        {"right press on another object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             PopupMenu::SetHandler([](QMenu*) {});
             t.editor()->Object_MouseDown(KindText, 0, 2, 0, 5, 5);
             PopupMenu::SetHandler({});
         }},
        {"new object", [&](ReportPanelPathsTest& t) { create(t, 5); }},
        {"paste of a copied object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 6);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpCopy->trigger();
             t.editor()->Object_MouseDown(KindInfo, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpPaste->trigger();
         }},
        {"duplicate",
         [&](ReportPanelPathsTest& t) {
             create(t, 4);
             create(t, 0);
             t.editor()->Object_MouseDown(KindGrid, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpDup->trigger();
         }},
        {"deletion pasted back",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->mnuReportPopUpCopy->trigger();
             t.editor()->mnuReportPopUpDel->trigger();
             t.editor()->mnuReportPopUpPaste->trigger();
         }},
        {"page turn",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->xcmdPageAdd_Click();
             create(t, 0);
             create(t, 4);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
             t.editor()->xcmdPageFirst_Click();
         }},
        {"template",
         [&](ReportPanelPathsTest& t) {
             create(t, 4);
             t.editor()->imgTools_Click(9);
         }},
        {"report button over cells", [](ReportPanelPathsTest& t) { t.reportFromCells(); }},
        {"report button over a graph",
         [](ReportPanelPathsTest& t) {
             frmGrid* grid = t.openFile();
             SelectBlock(grid->MSHGridMain[0], 1, 1, 3, 1);
             grid->mnuGridCellPopUpGraph_Click();
             ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
             grid->imgTools_Click(1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeEditor();
        Report::get().ClearPages(0, MaxPage);
        tools->reportObject->ReloadRptTool();
        ASSERT_NO_FATAL_FAILURE(row.path(*this));
        frmReport* shown = editor();
        ASSERT_TRUE(shown);
        Page& page = Report::get().RptObjs[shown->RptCurPage];
        ASSERT_TRUE(tools->reportObject->txtObjName->isEnabled()) << "the page names an object";
        const QString named = tools->reportObject->txtObjName->text();
        ASSERT_TRUE(tools->reportObject->scmbObjForeColor->isEnabled());
        const Page before = page;
        // Grey, or black for an object that is grey already.
        choose(tools->reportObject->scmbObjForeColor,
               tools->reportObject->scmbObjForeColor->currentIndex() == 2 ? 1 : 3);
        std::vector<QString> changed;
        for (int s = 0; s <= MaxSlot; ++s)
            if (page[s].ForeColor != before[s].ForeColor) changed.push_back(page[s].Name);
        ASSERT_EQ(changed.size(), 1u) << "one object changed";
        EXPECT_EQ(changed[0], named) << "the object the page names";
        int sameName = 0;
        for (int s = 0; s <= MaxSlot; ++s) sameName += page[s].Used && page[s].Name == named;
        EXPECT_EQ(sameName, 1) << "the name says which object";
        forgetFile();
    }
}

// The controls of the object page a user could change: shown and enabled.
QStringList LiveControls(QWidget* page) {
    QStringList live;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w);
        if (!control || !w->isVisibleTo(page) || !w->isEnabled()) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        if (auto* list = qobject_cast<QComboBox*>(w)) text = list->currentText();
        live << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
    }
    return live;
}

// With the editor closed the object page names no object, and none of its controls takes an edit,
// whichever way the editor was closed and also when the panel opens after it; a close the user
// refuses leaves the object named.
TEST_F(ReportPanelPathsTest, WithTheEditorClosedThePageNamesNoObject) {
    using Path = std::function<void(ReportPanelPathsTest&)>;
    // The question over unsaved content answered: 2 agrees to lose it, 1 keeps the editor open.
    const auto closeOverUnsaved = [](uint8_t answer) -> Path {
        return [answer](ReportPanelPathsTest& t) {
            Report::get().RptSaved = false;
            t.answers = {answer};
            t.editor()->imgClose_Click();
        };
    };
    const struct Row {
        const char* name;
        Path close;
        bool closes;
    } rows[] = {
        {"its close icon over a saved report",
         [](ReportPanelPathsTest& t) {
             Report::get().RptSaved = true;
             QTest::mousePress(t.editor()->imgClose, Qt::LeftButton);
         },
         true},
        {"its close icon over unsaved content, the loss agreed", closeOverUnsaved(2), true},
        {"its close icon over unsaved content, the loss refused", closeOverUnsaved(1), false},
        {"the panel closed, the editor closed, the panel opened again",
         [](ReportPanelPathsTest& t) {
             t.tools->imgClose_Click();
             t.closeEditor();
             t.tools = Forms::get<frmTools>(Workspace::get(), Report::get());
         },
         true},
        {"the main window's close",
         [](ReportPanelPathsTest& t) {
             Report::get().RptSaved = true;
             t.main->close();
             ASSERT_FALSE(t.main->isVisible());
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeEditor();
        Report::get().ClearPages(0, MaxPage);
        frmReport* e = open();
        e->imgTools_Click(0);
        e->imgTools_Click(5);
        RptObject& graph = Report::get().RptObjs[1][KindGraph];
        graph.Name = QStringLiteral("Graph");
        tools->reportObject->LoadRptTool(KindGraph, 0);
        ASSERT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("Graph"));
        ASSERT_FALSE(LiveControls(tools->picTab3[0]).isEmpty());
        const RptObject before = graph;
        ASSERT_NO_FATAL_FAILURE(row.close(*this));
        ASSERT_EQ(editor() == nullptr, row.closes);
        QWidget* page = tools->picTab3[0];
        if (!row.closes) {
            EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("Graph"));
            EXPECT_TRUE(tools->reportObject->txtObjName->isEnabled());
            continue;
        }
        EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("T88")) << "the no-object text";
        const QStringList live = LiveControls(page);
        EXPECT_TRUE(live.isEmpty()) << "controls that take an edit: "
                                    << live.join(QStringLiteral(", ")).toStdString();
        // A change the program makes to a control meanwhile writes nothing either.
        tools->reportObject->achkBorder_Click();
        tools->reportObject->scmbObjGroup_Click(4);
        tools->reportObject->scmbFontSize_Click(3);
        EXPECT_EQ(graph.Flags, before.Flags);
        EXPECT_EQ(graph.Group, before.Group);
        EXPECT_EQ(graph.FontSize, before.FontSize);
    }
}

// A frame that scrolls: the widget that shows a part of what it scrolls, and its scroll bar.
struct ScrollingFrame {
    QWidget* view = nullptr;
    QScrollBar* bar = nullptr;
};

// The nearest frame around `control` that scrolls the way `way` says: a scroll area (its viewport),
// or a window's frame with scroll bars of its own.
ScrollingFrame FrameAround(QWidget* control, Qt::Orientation way) {
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            area && area->viewport() == up) {
            QScrollBar* bar = way == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
            if (bar->maximum() > 0) return {up, bar};
        }
        for (QScrollBar* bar : up->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->orientation() == way && bar->isVisible()) return {up, bar};
    }
    return {};
}

// A notch of the wheel over `control`'s centre as the window system hands it to the program: to the
// window at that point, which gives it to the widget there.
void TurnWheel(QWidget* control, QPoint notch) {
    QWidget* top = control->window();
    const QPoint centre = control->mapTo(top, control->rect().center());
    QWheelEvent wheel(QPointF(centre), QPointF(top->mapToGlobal(centre)), QPoint(), notch, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(top->windowHandle(), &wheel);
    QCoreApplication::processEvents();
}

// A wheel turn over a drop-down list or a number box of each panel that scrolls, the box without
// the focus: the panel scrolls and the value stays, and the box does not take the focus. Once the
// user gives a list the focus (a click, Tab) the wheel steps it.
TEST_F(ReportPanelPathsTest, AWheelTurnOverAScrollingPanelScrollsItAndChangesNoValue) {
    struct Target {
        QWidget* control;
        std::function<QString()> value;
    };
    using Arrange = std::function<Target(ReportPanelPathsTest&)>;
    const auto onTab = [](ReportPanelPathsTest& t, uint8_t group, int16_t tab) {
        ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(group);
        ToolsShared::ToolGroupTab()[group] = tab;
        t.tools->LoadTabContainer(group, tab);
    };
    const struct Row {
        const char* panel;
        Arrange arrange;
        Qt::Orientation way;
        bool stepsWithFocus;
    } rows[] = {
        {"the object page: a text's font list",
         [](ReportPanelPathsTest& t) {
             t.open()->imgTools_Click(0);
             RptObject& text = Report::get().RptObjs[1][KindText];
             QComboBox* list = t.tools->reportObject->scmbFont;
             return Target{list,
                           [list, &text] { return text.FontName + QLatin1Char('/') + list->currentText(); }};
         },
         Qt::Vertical, true},
        {"the object page: an information block's mode list",
         [](ReportPanelPathsTest& t) {
             t.open()->imgTools_Click(6);
             RptObject& block = Report::get().RptObjs[1][KindInfo];
             return Target{t.tools->reportObject->scmbInfoType,
                           [&block] { return QString::number(block.Mode); }};
         },
         Qt::Vertical, false},
        {"the page set-up: the bottom margin's arrows",
         [onTab](ReportPanelPathsTest& t) {
             t.open();
             onTab(t, ToolsShared::GroupReports, ToolsShared::TabPageSetup);
             return Target{t.tools->pageSetup->udMargin[3],
                           [] { return QString::number(double(Report::get().RptMarginBottom)); }};
         },
         Qt::Vertical, false},
        {"the statistics page: the curve's mean",
         [onTab](ReportPanelPathsTest& t) {
             onTab(t, ToolsShared::GroupAnalysis, ToolsShared::TabStatistics);
             QSpinBox* spin = t.tools->UpDnMu;
             return Target{spin, [spin] { return QString::number(spin->value()); }};
         },
         Qt::Vertical, true},
        {"the filter page: the last date",
         [onTab](ReportPanelPathsTest& t) {
             onTab(t, ToolsShared::GroupAlarms, 1); // the filter
             QDateEdit* date = t.tools->DTPickDateTo;
             return Target{date, [date] { return date->date().toString(Qt::ISODate); }};
         },
         Qt::Vertical, false},
        {"the settings dialog's frame: the number boxes' step",
         [](ReportPanelPathsTest& t) {
             t.main->resize(900, 380);
             QCoreApplication::processEvents();
             auto* dialog = Forms::get<frmConfigSoft>(Workspace::get());
             QComboBox* list = dialog->scmbEditStep;
             for (int tab = 0; tab < dialog->atabConfig->count(); ++tab)
                 if (dialog->atabConfig->widget(tab)->isAncestorOf(list))
                     dialog->atabConfig->setCurrentIndex(tab);
             return Target{list, [list] { return QString::number(list->currentIndex()); }};
         },
         Qt::Vertical, false},
        {"the main window's tool strip: the unit list",
         [](ReportPanelPathsTest& t) {
             t.main->resize(420, 700);
             QCoreApplication::processEvents();
             QComboBox* list = t.main->scmbUnit;
             return Target{list, [list] { return QString::number(list->currentIndex()); }};
         },
         Qt::Horizontal, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panel);
        // A main window short enough for the tools panel's pages to scroll.
        main->resize(1200, 380);
        QCoreApplication::processEvents();
        const Target target = row.arrange(*this);
        QCoreApplication::processEvents();
        ASSERT_TRUE(target.control->isVisible() && target.control->isEnabled());
        const ScrollingFrame frame = FrameAround(target.control, row.way);
        ASSERT_TRUE(frame.bar) << "the panel scrolls";
        // The box a third into what the panel shows, the panel not scrolled to its end.
        const QPoint at = target.control->mapTo(frame.view, QPoint(0, 0));
        const int third = (row.way == Qt::Vertical ? frame.view->height() : frame.view->width()) / 3;
        frame.bar->setValue(frame.bar->value() + (row.way == Qt::Vertical ? at.y() : at.x()) - third);
        QCoreApplication::processEvents();
        ASSERT_LT(frame.bar->value(), frame.bar->maximum());
        const QPoint centre = target.control->mapTo(main.get(), target.control->rect().center());
        QWidget* under = main->childAt(centre);
        ASSERT_TRUE(under == target.control || target.control->isAncestorOf(under))
            << "the turn is over the box";
        if (QWidget* focus = main->focusWidget();
            focus == target.control || target.control->isAncestorOf(focus))
            main->setFocus();
        const QString value = target.value();
        const int scrolled = frame.bar->value();
        TurnWheel(target.control, row.way == Qt::Vertical ? QPoint(0, -120) : QPoint(-120, 0));
        EXPECT_EQ(target.value(), value) << "the value stays";
        EXPECT_GT(frame.bar->value(), scrolled) << "the panel scrolls";
        QWidget* focus = main->focusWidget();
        EXPECT_FALSE(focus == target.control || (focus && target.control->isAncestorOf(focus)))
            << "the wheel gives no focus";
        if (row.stepsWithFocus) {
            frame.bar->setValue(scrolled);
            QCoreApplication::processEvents();
            target.control->setFocus(Qt::MouseFocusReason);
            TurnWheel(target.control, QPoint(0, -120));
            EXPECT_NE(target.value(), value) << "a box with the focus takes the turn";
            EXPECT_EQ(frame.bar->value(), scrolled);
        }
        closeEditor();
        if (frmConfigSoft* dialog = Forms::find<frmConfigSoft>()) dialog->unload();
    }
}

// "Paste data" of the clipboard's text into a text object: the page shows it and so does the
// panel's text box, whose next edit changes that text.
TEST_F(ReportPanelPathsTest, APastedTextShowsInTheTextBox) {
    frmReport* e = open();
    e->imgTools_Click(0);
    RptObject& text = Report::get().RptObjs[1][KindText];
    Clipboard::SetText(QStringLiteral("pasted line"));
    e->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(text.Caption, QStringLiteral("pasted line"));
    EXPECT_EQ(e->lblTextRpt[0]->text(), QStringLiteral("pasted line"));
    EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("pasted line"));
    tools->reportObject->txtString->moveCursor(QTextCursor::End);
    tools->reportObject->txtString->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(text.Caption, QStringLiteral("pasted line!"));
}

// After a language change the page names the object it names before, with the lists and captions
// of its kind in the new language.
TEST_F(ReportPanelPathsTest, ALanguageChangeLoadsTheNamedObjectAgain) {
    frmReport* e = open();
    e->imgTools_Click(0);
    RptObject& text = Report::get().RptObjs[1][KindText];
    text.BackColor = 0xFFFFFF;
    text.Mode = 3;
    tools->reportObject->LoadRptTool(KindText, 0);
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("L%1").arg(n);
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    EXPECT_EQ(tools->reportObject->txtObjName->text(), text.Name);
    EXPECT_TRUE(tools->reportObject->txtObjName->isEnabled());
    ASSERT_EQ(tools->reportObject->scmbObjBackColor->count(), 5) << "the list with the transparent entry";
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentText(), QStringLiteral("L266")) << "white";
    ASSERT_EQ(tools->reportObject->scmbInfoType->count(), 3) << "the alignments";
    EXPECT_EQ(tools->reportObject->scmbInfoType->currentText(), QStringLiteral("L272"));
    EXPECT_EQ(tools->reportObject->lblObjectProp[4]->text(), QStringLiteral("L254"));
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), QStringLiteral("L255"));
    EXPECT_EQ(tools->reportObject->achkInfoData[1]->text(), QStringLiteral("L257"));
    // A page that names no object keeps the no-object text.
    e->mnuReportPopUpDel->trigger();
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("L88"));
    EXPECT_FALSE(tools->reportObject->txtObjName->isEnabled());
}

// The report button's statistics block switched to alarm-zone counts counts the copied readings in
// their zones, whichever tab the tools panel showed at the selection, and whether it was open.
TEST_F(ReportPanelPathsTest, TheReportButtonsBlocksCountTheZonesOfTheCopiedCells) {
    for (const bool panelOpen : {true, false}) {
        SCOPED_TRACE(panelOpen ? "panel open on its report group" : "panel closed");
        if (!panelOpen && Forms::find<frmTools>()) Forms::find<frmTools>()->unload();
        reportFromCells();
        ASSERT_TRUE(editor());
        const auto& zones = Workspace::get().reportCopy.InfoAlarms;
        EXPECT_EQ(zones[0], 2) << "normal";
        EXPECT_EQ(zones[1], 1) << "warning";
        EXPECT_EQ(zones[6], 3) << "total";
        // The template's statistics block, in the grid's group, in the mode of the zone counts.
        int16_t block = -1;
        for (int16_t i = 0; i <= LastIndex(KindInfo); ++i)
            if (Report::get().RptObjs[1][KindInfo + i].Name == QStringLiteral("Statistics")) block = i;
        ASSERT_GE(block, 0);
        EXPECT_EQ(Report::get().RptInfoAlarms[1][block][0], 2);
        EXPECT_EQ(Report::get().RptInfoAlarms[1][block][6], 3);
        EXPECT_EQ(Report::get().RptInfoStats[1][block][5], 3) << "the count beside them";
        // The slot's own zone figures, which the panel's zone page shows, stay as they were.
        EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[6], 0);
        closeEditor();
        forgetFile();
    }
}

// Colouring by group stays in force from one opening of the editor to the next; its box says so,
// and its first click turns it off.
TEST_F(ReportPanelPathsTest, TheColourByGroupBoxShowsWhatIsInForce) {
    frmReport* e = open();
    e->achkGroupColor->click();
    ASSERT_TRUE(Report::get().RptGroupColor);
    e->imgClose_Click();
    ASSERT_FALSE(editor());
    e = open();
    EXPECT_TRUE(Report::get().RptGroupColor);
    EXPECT_TRUE(e->achkGroupColor->isChecked());
    e->achkGroupColor->click();
    EXPECT_FALSE(Report::get().RptGroupColor);
}

} // namespace

namespace {

// A desktop as the object page meets it: its font and a main window as large as its screen.
struct Desktop {
    double points;
    QSize screen;
};

void PrintTo(const Desktop& d, std::ostream* os) {
    *os << d.points << " pt on " << d.screen.width() << "x" << d.screen.height();
}

std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
    return std::to_string(static_cast<int>(info.param.points)) + "pt_" +
           std::to_string(info.param.screen.width());
}

// The windows made at the desktop's font, in a main window as large as its screen.
class PanelOnDesktops : public ReportTest::ReportFixture, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        font.emplace(GetParam().points);
        ReportFixture::SetUp();
        main->resize(GetParam().screen);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        ReportFixture::TearDown();
        font.reset();
    }
    std::optional<CaptionFit::FontScope> font;
};

// The graph's six checks (Bottom labels among them): each shown and, scrolled into view, reached by a
// click on its centre, and the click changes its bit.
TEST_P(PanelOnDesktops, EveryGraphCheckIsReachable) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    frmReport* e = open();
    e->imgTools_Click(5);
    RptObject& graph = Report::get().RptObjs[1][KindGraph];
    QWidget* top = tools->window();
    for (int k = 0; k < 6; ++k) {
        QCheckBox* box = tools->reportObject->achkInfoData[k];
        SCOPED_TRACE(box->text().toStdString());
        ASSERT_FALSE(box->isHidden());
        // Scrolled into view as the user scrolls the page to it.
        static_cast<QScrollArea*>(tools->picTab3[0])->ensureWidgetVisible(box);
        const QPoint centre = box->mapTo(top, box->rect().center());
        ASSERT_EQ(top->childAt(centre), box) << "a click on its centre reaches it";
        const int32_t before = graph.GraphFlags;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(graph.GraphFlags ^ before, PropertyPanel::GraphCheckBits[static_cast<size_t>(k)]);
    }
}

// The object page and the page set-up with the panel in front of the editor: the panel takes no more
// than the main window's height, its title, icons and tabs in sight, and each page scrolls under a
// scroll bar of its own where it is taller than its room; so every control of every kind of object,
// and of the page set-up, is reached by a click and shows whole.
TEST_P(PanelOnDesktops, EveryControlIsReachedWithTheFrameInSight) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    frmReport* e = open();
    const QRect screen(main->mapToGlobal(QPoint(0, 0)), main->size());
    CaptionFit::Walk walk(screen);
    QStringList faults;
    const auto frameInSight = [&](const QString& where) {
        SCOPED_TRACE(where.toStdString());
        for (QScrollBar* bar :
             tools->parentWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(bar->isVisible()) << "the panel's frame scrolls away with its page";
        const QRect area = main->mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(tools->outer()->geometry())) << "the panel lies within the main window";
        for (QWidget* part :
             {static_cast<QWidget*>(tools->imgClose), static_cast<QWidget*>(tools->atabTools)}) {
            const QPoint centre = part->mapTo(main.get(), QPoint(part->width() / 2, Twips::toPx(150)));
            EXPECT_TRUE(part == main->childAt(centre) || part->isAncestorOf(main->childAt(centre)));
        }
    };
    for (int icon = 0; icon <= 7; ++icon) {
        e->imgTools_Click(static_cast<int16_t>(icon));
        // The panel brought forward, as by a click on it.
        tools->bringToFront();
        const QString where = QStringLiteral("object page, tool %1").arg(icon);
        faults << walk.over(tools->picTab3[0], where);
        frameInSight(where);
    }
    ToolsShared::ToolGroupTab()[ToolsShared::GroupReports] = ToolsShared::TabPageSetup;
    tools->LoadTabContainer(ToolsShared::GroupReports, ToolsShared::TabPageSetup);
    faults << walk.over(tools->picTab3[1], QStringLiteral("page set-up"));
    frameInSight(QStringLiteral("page set-up"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(walk.clicks(), 40);
}

// The usual font and 12 points in a common main window; 12 and 16 points in main windows as large
// as screens of 1366 x 768 and 1600 x 1000, where the pages are taller than their room.
INSTANTIATE_TEST_SUITE_P(Desktops, PanelOnDesktops,
                         ::testing::Values(Desktop{9.0, {1200, 900}}, Desktop{12.0, {1200, 900}},
                                           Desktop{12.0, {1366, 768}}, Desktop{16.0, {1366, 768}},
                                           Desktop{16.0, {1600, 1000}}),
                         DesktopName);

} // namespace
