#pragma once
// The data window tests' common start: slot 0, already filled, open in the data window as the file
// "FIRST", with the main window active.
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The data window (grid) showing slot 0 as the one open file "FIRST"; the main window is made the
// active one (a fatal failure when it does not become so).
inline void ShowFirstSlot(QWidget& main, frmGrid*& grid) {
    Workspace& ws = Workspace::get();
    ws.slot(0).FileInfo.Name = QStringLiteral("FIRST");
    ws.OpenGridCount = 1;
    ws.CurGridSlot = 0;
    grid = Forms::get<frmGrid>(ws);
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
}
