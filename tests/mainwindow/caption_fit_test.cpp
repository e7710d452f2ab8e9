// Every caption of every window the program opens without an instrument, measured against its
// control with the program's own texts, at a 9, 12 and 16 point desktop font: no text is cut.
#include "data/GridTexts.h"
#include "data/Workspace.h"
#include "graph_pane_fixture.h"
#include "graphs/frmGrid.h"
#include "graphs/frmGridImage.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace MainWindowTest;

namespace {

// What of a caption does not fit its control, or nothing.
QString Clipped(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    const auto describe = [w](const QString& text, int need, int has) {
        return QStringLiteral("%1 \"%2\": needs %3 px, has %4")
            .arg(w->metaObject()->className(), text)
            .arg(need)
            .arg(has);
    };
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QString text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull()) return {};
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            return need > label->height() ? describe(text, need, label->height()) : QString();
        }
        const QSize need = fm.size(0, text);
        if (need.width() > box.width()) return describe(text, need.width(), box.width());
        return {};
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        // The room a tab gives its text, as the bar finds it when it cuts a text short.
        for (int k = 0; k < tabs->count(); ++k) {
            QStyleOptionTab option;
            option.initFrom(tabs);
            option.rect = tabs->tabRect(k);
            option.text = tabs->tabText(k);
            option.shape = tabs->shape();
            const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            const int need = tabs->fontMetrics().horizontalAdvance(tabs->tabText(k));
            if (!tabs->rect().contains(option.rect) || room.width() < need)
                return describe(tabs->tabText(k), need,
                                tabs->rect().contains(option.rect) ? room.width() : 0);
        }
        return {};
    }
    if (const auto* table = qobject_cast<const QTableWidget*>(w)) {
        const int columns = table->horizontalHeader()->length();
        if (columns > table->viewport()->width())
            return describe(QStringLiteral("its columns"), columns, table->viewport()->width());
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                if (!item || item->text().isEmpty()) continue;
                const QFont font = item->font();
                const int need = QFontMetrics(font).horizontalAdvance(item->text()) + 8;
                if (need > table->columnWidth(c)) return describe(item->text(), need, table->columnWidth(c));
            }
        }
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = button->text();
        if (text.isEmpty()) return {};
        const bool mark = qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
        const int need = mark ? button->sizeHint().width() : fm.horizontalAdvance(text) + 6;
        return need > button->width() ? describe(text, need, button->width()) : QString();
    }
    return {};
}

QStringList ClippedIn(QWidget* root, const QString& where) {
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) && w != root) continue;
        const QString clipped = Clipped(w);
        if (!clipped.isEmpty()) found << where + QStringLiteral(": ") + clipped;
    }
    return found;
}

class CaptionFitTest : public GraphPaneTest {
protected:
    void SetUp() override {}
    void TearDown() override {}
    // The main window and its data window at a desktop font of that size, with the program's texts.
    void start(double points) {
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        Twips::SetFontPoints(points);
        GraphPaneTest::SetUp();
        folder.copyData(QStringLiteral("Lang_00.lng"));
        LanguageManager::CurLanguage = 0;
        LanguageManager::LoadLanguageFile();
        LanguageManager::ApplyMainTexts();
        LanguageManager::ApplyGridTexts();
    }
    void stop() {
        GraphPaneTest::TearDown();
        QApplication::setFont(desktop);
        Twips::SetFontPoints(desktop.pointSizeF());
    }
    const QFont desktop = QApplication::font();
};

TEST_F(CaptionFitTest, EveryCaptionFitsItsControlAtNineTwelveAndSixteenPoints) {
    for (const double points : {9.0, 12.0, 16.0}) {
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
        frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        const int tabCount[4] = {3, 2, 3, 2};
        for (uint8_t group = 0; group < 4; ++group) {
            for (int16_t tab = 0; tab < tabCount[group]; ++tab) {
                ToolsShared::ToolGroup = group;
                ToolsShared::ToolGroupTab[group] = tab;
                tools->LoadTabContainer(group, tab);
                clipped << ClippedIn(tools, QStringLiteral("tools %1.%2").arg(group).arg(tab));
            }
        }
        // The object properties' ticks of an information block, in each of its kinds.
        tools->LoadTabContainer(1, 0);
        tools->picInfoData->show();
        for (int32_t kind = 1; kind <= 9; ++kind) {
            tools->ShowRptInfoChecks(kind);
            clipped << ClippedIn(tools->picInfoData, QStringLiteral("information block %1").arg(kind));
        }
        tools->unload();
        for (ChildWindow* w :
             std::initializer_list<ChildWindow*>{Forms::get<frmReport>(Workspace::get(), Report::get()),
                                                 Forms::get<frmTextTerminal>(), Forms::get<frmAbout>()}) {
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

} // namespace
