// Every caption of every window the program opens without an instrument, measured against its
// control with the program's own texts, at a 9, 12 and 16 point desktop font: no text is cut.
#include "CaptionFit.h"
#include "core/TextNumbers.h"
#include "core/frmError.h"
#include "data/ShownStatistics.h"
#include "data/Workspace.h"
#include "datawindow/GridTexts.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGridImage.h"
#include "graph_pane_fixture.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <utility>

using namespace MainWindowTest;

namespace {

using CaptionFit::ClippedIn;

class CaptionFitTest : public GraphPaneTest {
protected:
    void SetUp() override {}
    void TearDown() override {}
    // The main window and its data window at a desktop font of that size, with the program's texts.
    void start(double points) {
        font.emplace(points);
        GraphPaneTest::SetUp();
        folder.copyData(QStringLiteral("Lang_00.lng"));
        LanguageManager::CurLanguage() = 0;
        LanguageManager::LoadLanguageFile();
        MainTexts::ApplyMainTexts();
        if (frmGrid* open = Forms::find<frmGrid>()) GridTexts::ApplyGridTexts(*open);
    }
    void stop() {
        GraphPaneTest::TearDown();
        font.reset();
    }
    std::optional<CaptionFit::FontScope> font;
};

TEST_F(CaptionFitTest, EveryCaptionFitsItsControlAtNineTwelveAndSixteenPoints) {
    for (const double points : CaptionFit::Sizes) {
        SCOPED_TRACE(points);
        ASSERT_NO_FATAL_FAILURE(start(points));
        QStringList clipped;
        window->mnuConfigSoft->trigger();
        if (frmConfigSoft* d = Forms::find<frmConfigSoft>()) {
            for (int k = 0; k < d->atabConfig->count(); ++k) {
                d->atabConfig->setCurrentIndex(k);
                clipped << ClippedIn(d, QStringLiteral("settings tab %1").arg(k));
            }
            d->xcmdCancel_Click();
        }
        clipped << ClippedIn(window.get(), QStringLiteral("main window"));
        select(1, 1, 4, 5);
        rightClickAndNewTrace(2, 2);
        clipped << ClippedIn(grid, QStringLiteral("data window"));
        // A selection that mixes units shows the mixed-units text whole in every statistics box.
        UnitManager::MixedUnitsText() = LanguageManager::LangText()[Txt::GridMixedUnits];
        StatFigures mixed;
        mixed.kind = StatFigures::Kind::Mixed;
        Workspace::get().statistics().setSelection(mixed);
        for (const QLineEdit* box : grid->txtStats)
            if (box->fontMetrics().horizontalAdvance(box->text()) + 6 > box->width())
                clipped << QStringLiteral("statistics box \"%1\" is cut").arg(box->text());
        frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        const int tabCount[4] = {3, 2, 3, 2};
        for (uint8_t group = 0; group < 4; ++group) {
            for (int16_t tab = 0; tab < tabCount[group]; ++tab) {
                ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(group);
                ToolsShared::ToolGroupTab()[group] = tab;
                tools->LoadTabContainer(group, tab);
                clipped << ClippedIn(tools, QStringLiteral("tools %1.%2").arg(group).arg(tab));
            }
        }
        // The object properties' ticks of an information block, in each of its kinds.
        tools->LoadTabContainer(1, 0);
        tools->reportObject->picInfoData->show();
        for (int32_t kind = 1; kind <= 9; ++kind) {
            tools->reportObject->ShowRptInfoChecks(kind);
            clipped << ClippedIn(tools->reportObject->picInfoData,
                                 QStringLiteral("information block %1").arg(kind));
        }
        tools->unload();
        for (ChildWindow* w : std::initializer_list<ChildWindow*>{
                 Forms::get<frmReport>(Workspace::get(), Report::get()),
                 Forms::get<frmTextTerminal>(Workspace::get()), Forms::get<frmAbout>()}) {
            clipped << ClippedIn(w, QString::fromLatin1(w->metaObject()->className()));
            w->unload();
        }
        Workspace::get().CurRow = 2;
        Workspace::get().CurCol = 2;
        grid->mnuGridCellPopUpAddImage->trigger();
        frmGridImage* picture = Forms::find<frmGridImage>();
        ASSERT_TRUE(picture);
        clipped << ClippedIn(picture, QStringLiteral("picture window"));
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        stop();
    }
}

// The message window's buttons with the captions the program's questions give them.
TEST_F(CaptionFitTest, MessageButtonsShowTheirCaptionsWhole) {
    using namespace General::MessageKind;
    struct Asked {
        int16_t kind;
        int close, extra, second; // text numbers (0: the window's own caption)
    };
    const Asked questions[] = {
        {Warning | ExtraButton, Txt::Cancel, Txt::ToolsStartUpgradeButton, 0},
        {Question | ExtraButton | SecondExtraButton, Txt::Cancel, Txt::UnsavedDiscard, Txt::UnsavedSave},
        {Question | ExtraButton, Txt::Cancel, Txt::SaveWithout, 0},
        {Question | ExtraButton, Txt::Cancel, Txt::Replace, 0},
        {Error | ExtraButton, Txt::SerialSearchPortsButton, Txt::SerialUseUsbButton, 0},
        {Error | ExtraButton, 0, Txt::Understood, 0},
        {Notice | ExtraButton, 0, 0, 0},
    };
    for (const double points : CaptionFit::Sizes) {
        SCOPED_TRACE(points);
        ASSERT_NO_FATAL_FAILURE(start(points));
        frmError::InstallPresenter();
        QStringList clipped;
        const auto& t = LanguageManager::LangText();
        for (const Asked& q : questions) {
            General::MessageRequest request;
            request.kind = q.kind;
            request.title = QStringLiteral("Title");
            request.text = QStringLiteral("Text");
            if (q.close) request.closeCaption = t[q.close];
            if (q.extra) request.extraCaption = t[q.extra];
            if (q.second) request.secondCaption = t[q.second];
            const General::MessageId id = General::OpenMessage(request);
            frmError* shown = Forms::find<frmError>();
            ASSERT_TRUE(shown);
            clipped << ClippedIn(shown, QStringLiteral("message %1").arg(q.extra));
            // The buttons stay inside the window and apart.
            QRect taken;
            for (QPushButton* b : {shown->xcmdExtraKey2, shown->xcmdExtraKey, shown->xcmdClose}) {
                if (b->isHidden()) continue;
                EXPECT_TRUE(shown->rect().contains(b->geometry())) << b->text().toStdString();
                EXPECT_FALSE(taken.intersects(b->geometry())) << b->text().toStdString();
                taken = taken.united(b->geometry());
            }
            General::CloseMessage(id);
            ASSERT_TRUE(QTest::qWaitFor([] { return !Forms::find<frmError>(); }));
        }
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        frmError::RemovePresenter();
        stop();
    }
}

// A second language whose words are longer than the first's (a copy of the program's texts with some
// written long, in capitals): the report object page and the report editor grow or wrap their
// captions so each shows whole, at the usual font where the room is least.
TEST_F(CaptionFitTest, ALanguageOfLongerWordsShowsItsCaptionsWhole) {
    ASSERT_NO_FATAL_FAILURE(start(CaptionFit::Sizes[0]));
    QByteArray texts = folder.read(QStringLiteral("Lang_00.lng"));
    const std::pair<const char*, const char*> longer[] = {{"Background colour", "BACKGROUND COLOUR"},
                                                          {"Colour by group", "COLOUR BY GROUP"}};
    for (const auto& [from, to] : longer) {
        const QByteArray line = QByteArray("\r\n") + from + "\r\n";
        ASSERT_TRUE(texts.contains(line)) << from;
        texts.replace(line, QByteArray("\r\n") + to + "\r\n");
    }
    folder.write(QStringLiteral("Lang_01.lng"), texts);
    LanguageManager::CurLanguage() = 1;
    LanguageManager::LoadLanguageFile();
    ASSERT_EQ(LanguageManager::LangText()[Txt::ReportColourGroup], QStringLiteral("COLOUR BY GROUP"));
    // A text put on a report page shows its properties on the tools panel.
    auto* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    editor->imgTools_Click(0);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    ASSERT_TRUE(tools->reportObject->lblObjectProp[3]->isVisibleTo(tools));
    QStringList clipped = ClippedIn(tools, QStringLiteral("report object page"));
    clipped << ClippedIn(editor, QStringLiteral("report editor"));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    // The wrapped captions stay clear of each other and of the lists they name.
    for (int k = 1; k <= 3; ++k)
        for (int other = k + 1; other <= 3; ++other)
            EXPECT_FALSE(tools->reportObject->lblObjectProp[k]->geometry().intersects(
                tools->reportObject->lblObjectProp[other]->geometry()))
                << k << " " << other;
    for (const QWidget* list : {tools->reportObject->scmbObjGroup, tools->reportObject->scmbObjForeColor,
                                tools->reportObject->scmbObjBackColor})
        for (int k = 1; k <= 3; ++k)
            EXPECT_FALSE(tools->reportObject->lblObjectProp[k]->geometry().intersects(list->geometry())) << k;
    EXPECT_TRUE(editor->achkGroupColor->geometry().bottom() < editor->height());
    editor->unload();
    tools->unload();
    LanguageManager::CurLanguage() = 0;
    stop();
}

// About's subtitle lies clear of the program's name drawn in its picture: no light pixel of the
// picture's lettering under it.
TEST_F(CaptionFitTest, AboutsSubtitleLiesClearOfItsTitle) {
    for (const double points : CaptionFit::Sizes) {
        SCOPED_TRACE(points);
        ASSERT_NO_FATAL_FAILURE(start(points));
        window->mnuHelpAboutSoft->trigger();
        frmAbout* about = Forms::find<frmAbout>();
        ASSERT_TRUE(about);
        const QImage picture = about->imgAbout->pixmap().toImage();
        const QRect under = about->lblCaption->geometry().intersected(about->imgAbout->geometry());
        int light = 0;
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x)
                light += qGray(picture.pixel(x - about->imgAbout->x(), y - about->imgAbout->y())) > 160;
        EXPECT_EQ(light, 0);
        EXPECT_TRUE(about->rect().contains(about->lblCaption->geometry()));
        const QStringList clipped = ClippedIn(about, QStringLiteral("about"));
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        about->unload();
        stop();
    }
}

} // namespace
