// The captions of the windows and panel pages that show only with a linked instrument or a report
// object, with the program's own texts at a 9, 12 and 16 point desktop font: the tools panel's
// pages over the simulated instrument, its object page for every kind of report object and every
// mode of an information block, the instrument's own windows, and the file list once the link is
// lost.
#include "../link/ConnectTestSupport.h"
#include "CaptionFit.h"
#include "core/Notices.h"
#include "data/Workspace.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "instrument/frmDevInfo.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QComboBox>
#include <QTreeWidget>
#include <optional>

using namespace ConnectTest;
using CaptionFit::ClippedIn;

namespace {

class CaptionFitSimTest : public ConnectSimFixture<double> {
protected:
    void SetUp() override {
        font.emplace(GetParam());
        ConnectSimFixture<double>::SetUp();
        UseProgramSettingsAndTexts(folder);
    }
    void TearDown() override {
        for (ChildWindow* w :
             std::initializer_list<ChildWindow*>{Forms::find<frmReport>(), Forms::find<frmDevInfo>(),
                                                 Forms::find<frmConfigDev>(), Forms::find<frmConfigLab>()})
            if (w) w->unloadAtOnce();
        ConnectSimFixture<double>::TearDown();
        font.reset();
    }
    // The program on screen, linked to a simulated instrument with three logger files.
    frmTools* connect() {
        start(QStringLiteral("model = 0x0105\n"
                             "file = RUN-1\nline = 100 200 300\n"
                             "file = RUN-2\nline = 5 6\n"
                             "file = NORTH-PANEL\nline = 7\n"));
        if (HasFatalFailure()) return nullptr;
        useRealWindows();
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        main->resize(1400, 1000);
        main->show();
        return ConnectInstrument();
    }
    void pages(frmTools* tools, ToolsShared::ToolGroupId group, const QString& where) {
        for (int16_t tab = 0; tab < ToolsShared::TabCount(group); ++tab) {
            ToolsShared::ToolGroup() = group;
            ToolsShared::ToolGroupTab()[group] = tab;
            tools->LoadTabContainer(group, tab);
            clipped << ClippedIn(tools, QStringLiteral("%1, tab %2").arg(where).arg(tab));
        }
    }

    TestSupport::ProgramFolderScope folder;
    std::optional<CaptionFit::FontScope> font;
    QStringList clipped;
};

TEST_P(CaptionFitSimTest, TheInstrumentsPagesAndWindows) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 3);
    pages(tools, ToolsShared::GroupInstrument, QStringLiteral("instrument group"));
    main->mnuHelpDevInfo->trigger();
    main->mnuConfigDev->trigger();
    main->mnuConfigLab->trigger();
    for (ChildWindow* w : std::initializer_list<ChildWindow*>{
             Forms::find<frmDevInfo>(), Forms::find<frmConfigDev>(), Forms::find<frmConfigLab>()}) {
        ASSERT_TRUE(w);
        clipped << ClippedIn(w, QString::fromLatin1(w->metaObject()->className()));
        w->unloadAtOnce();
    }
    // The link lost: the file list tells so in a line of its own.
    LinkState::Get().Connected = false;
    emit Notices::get().instrumentLost();
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0),
              LanguageManager::LangText()[Txt::NoInstrumentConnected]);
    pages(tools, ToolsShared::GroupInstrument, QStringLiteral("instrument group, link lost"));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CaptionFitSimTest, TheObjectPageOfEveryReportObject) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    Report& report = Report::get();
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), report);
    // Every kind of object (the tool icons: text, two lines, box, grid, graph, information block,
    // image) in colours of the user's own, then every mode of the information block.
    for (int16_t icon = 0; icon <= 7; ++icon) {
        editor->imgTools_Click(icon);
        ReportShared::RptObject& r =
            report.RptObjs[editor->RptCurPage][editor->RptSelKind + editor->RptSelIndex];
        r.ForeColor = 0xC00000;
        r.BackColor = 0x123456;
        tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
        clipped << ClippedIn(tools, QStringLiteral("object of tool %1").arg(icon));
    }
    editor->imgTools_Click(6);
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    for (int mode = 1; mode <= tools->reportObject->scmbInfoType->count(); ++mode) {
        tools->reportObject->scmbInfoType->setCurrentIndex(mode - 1);
        emit tools->reportObject->scmbInfoType->activated(mode - 1);
        clipped << ClippedIn(tools, QStringLiteral("information block, mode %1").arg(mode));
    }
    pages(tools, ToolsShared::GroupReports, QStringLiteral("report group"));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Points, CaptionFitSimTest, ::testing::ValuesIn(CaptionFit::Sizes),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "pt";
                         });

} // namespace
