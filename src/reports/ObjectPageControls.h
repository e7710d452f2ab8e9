#pragma once
// How the report object page (ReportObjectPanel) sets its controls: the program's values go in
// with the controls' signals held, so that no edit handler runs on what the page itself shows.
#include "platform/ChildWindow.h"
#include "platform/Colors.h"
#include "platform/Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace ObjectPageControls {

inline void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

inline void showOn(QWidget* control, bool on) {
    control->setVisible(on);
    control->setEnabled(on);
}

// Fills a list without running its selection handler; selects entry `selected` (from 1, 0 none).
inline void fillList(QComboBox* list, const QStringList& texts, int selected) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(selected - 1);
}

// Selects entry `entry` (from 1; 0 or an entry the list lacks selects none).
inline void select(QComboBox* list, int entry) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(entry >= 1 && entry <= list->count() ? entry - 1 : -1);
}

// A list whose text may be any name or size, not only one of its entries.
inline void showText(QComboBox* list, const QString& text) {
    const QSignalBlocker quiet(list);
    list->setEditText(text);
}

inline void tick(QCheckBox* box, bool on) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

inline void fill(Shape* circle, int32_t color) {
    circle->setFillColor(Colors::FromBgr(color));
}

} // namespace ObjectPageControls
