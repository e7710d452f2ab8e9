#pragma once
// The main window with the data window open on a slot filled from a stream, for the tests of the
// cell-extras strip and the cell-picture window: clicks on keys and panels, the current cell and the
// look of a grid cell.
#include "FirstSlotShown.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "data/GridStreams.h"
#include "datawindow/frmGrid.h"
#include "mainwindow/MDIMain.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ExtrasWindow {

class DataWindowTest : public ::testing::Test {
protected:
    // The main window with the data window open on slot 0 filled with stream, named "FIRST"; texts
    // read "T<number>".
    void Open(const std::vector<GridShared::CellRec>& stream) {
        using namespace GridShared;
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{0};
        });
        main->resize(1200, 900);
        main->show();
        GridStreams::Fill(0, stream);
        ShowFirstSlot(*main, grid);
        cells = grid->MSHGridMain[0];
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        main.reset();
        General::SetMessagePresenter({});
    }

    void clickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void key(int k) { clickOn(grid->imgGridKeys[k]); }
    void panel(int k) { clickOn(grid->lblPanel[k]); }
    // Makes (row, col) the current cell of the current slot's grid, as a click on it does.
    void go(int row, int col) {
        grid->MSHGridMain[Workspace::get().CurGridSlot]->SetRow(row);
        grid->MSHGridMain[Workspace::get().CurGridSlot]->SetCol(col);
        // The press of a click names the cell even when it is the grid's current one already.
        Workspace::get().CurRow = static_cast<int16_t>(row);
        Workspace::get().CurCol = static_cast<int16_t>(col);
    }
    QString strip() const { return grid->ExtraInfoText(); }
    // What the strip shows: its text, or when it is empty the hint it shows instead.
    QString shown() const { return strip().isEmpty() ? grid->txtExtraInfo->placeholderText() : strip(); }
    const GridShared::CellRec& record(int row, int col) const {
        return Workspace::get()
            .slot(0)
            .Cells[GridShared::CellMapOf(Workspace::get().slot(0)).AtGrid(col, row)];
    }
    struct Look {
        bool bold, italic;
        int32_t back;
    };
    // The look of a cell of the current slot's grid.
    Look look(int row, int col) const {
        FlexGrid* g = grid->MSHGridMain[Workspace::get().CurGridSlot];
        const QSignalBlocker quiet(g);
        const int keepRow = g->Row(), keepCol = g->Col(), keepRowSel = g->RowSel(), keepColSel = g->ColSel(),
                  keepMarkRow = g->MarkRow(), keepMarkCol = g->MarkCol();
        g->SetRow(row);
        g->SetCol(col);
        const Look l{g->CellFontBold(), g->CellFontItalic(), g->CellBackColor()};
        // The selection and its marked cell as they were.
        g->SetRow(keepRow);
        g->SetCol(keepCol);
        g->SetRowSel(keepRowSel);
        g->SetColSel(keepColSel);
        g->MakeCurrent(keepMarkRow, keepMarkCol);
        return l;
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
    std::vector<General::MessageRequest> messages;
};

} // namespace ExtrasWindow
