#pragma once
// Puts the current language's texts on a window's controls: one row per control, the property the
// text goes to and the text's number. The window-text routines of every window are tables of rows.
#include <QString>
#include <initializer_list>

class QObject;

namespace WindowTexts {

// Unavailable: a command the program does not carry out, shown disabled (greyed) with the text as
// its tip saying why; no other code enables it.
enum class Property { Caption, ToolTip, Unavailable };

struct Row {
    QObject* control;
    Property property;
    int number;
};

// Writes LangText[number] onto each control in the rows' order; a number the language file left
// unset writes an empty text. A missing control (null) is passed over.
void Apply(std::initializer_list<Row> rows);

// A caption as the user reads it: labels show it as plain text, and menus, menu entries and buttons
// show an "&" as itself, never as a shortcut mark.
void SetCaption(QObject* control, const QString& text);
// What SetCaption wrote, as the user reads it.
QString Caption(const QObject* control);

// Enables and shows each control (widgets and menu entries).
void EnableAndShow(std::initializer_list<QObject*> controls);

} // namespace WindowTexts
