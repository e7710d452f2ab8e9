#pragma once
// The platform's common dialogs: open, save, colour, font and printer. Tests install a handler.
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

class QDialog;
class QFontDialog;
class QLabel;
class QPrinter;
class QPushButton;

namespace CommonDialog {

enum class Kind { Open, Save, Color, Font, Printer };

struct Request {
    Kind kind = Kind::Open;
    QString title;
    QString initDir;   // folder the file dialogs start in
    QString fileName;  // proposed file name
    QString filter;    // Qt filter text, e.g. "Data files (*.wxx);;All files (*)"
    int32_t color = 0; // colour in blue-green-red order (the font dialog's colour too)
    QFont font;
    // For Kind::Font: the caption of the colour control; none when empty (the caller takes no colour).
    QString colorCaption;
    QPrinter* printer = nullptr; // for Kind::Printer
    // For Kind::Printer: a document of this many pages offers the current page and a range of
    // them in place of a selection; 0 offers a selection.
    int pages = 0;
};

struct Result {
    bool accepted = false; // false: the user cancelled
    QString fileName;      // full path for Open and Save
    QString chosenType;    // the entry of the filter chosen in the Open and Save dialogs
    int32_t color = 0;
    QFont font;
};

using Handler = std::function<Result(const Request&)>;

// The font dialog's content, built into a dialog: the system's font chooser opened on the asked font
// (family, size and style), the colour control with its caption below it when the request names one,
// and OK and Cancel. Enter in the chooser's lists accepts the dialog, Escape cancels it.
class FontChooser {
public:
    FontChooser(const Request& request, QDialog& dialog);
    // The font chosen; the family shown for the asked one keeps the asked name. Nothing changed in the
    // chooser gives the asked font as it was (name, size and styles).
    QFont chosenFont() const;
    int32_t chosenColor() const { return color_; }
    QFontDialog* chooser() const { return fonts_; }
    QPushButton* colorButton() const { return colorButton_; }
    // The font the chooser shows for the asked one: the family the system gives for it, in the style
    // the system gives for the asked weight and slant, named as that family names it (DejaVu Sans
    // calls its upright style "Book").
    static QFont ShownFont(const QFont& asked);

private:
    void showColor();

    // Whether the chooser shows what it showed when it opened: family, style, size, effects.
    bool unchanged() const;

    QFont asked_;
    QFont shown_;
    QFont opened_;
    int32_t color_ = 0;
    QFontDialog* fonts_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QLabel* colorSwatch_ = nullptr;
};

Result Show(const Request& request);
// The chosen full path, with the extension of the chosen type added when the name was typed
// without one and the type names one ("CSV table (*.csv)" adds ".csv"): a type picked in the
// dialog's list is the type written. A type that names none ("*" or "*.*") adds `fallback` (no dot;
// nothing when empty).
QString PathOfChosenType(const Result& result, const QString& fallback = QString());
void SetHandler(Handler handler);

} // namespace CommonDialog
