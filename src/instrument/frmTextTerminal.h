#pragma once
// The text receiver: the text an instrument prints, received on the link's RS-232 port (polled every
// 30 ms, in the paper format at 9600 baud or the PC format at 38400 baud) or handed over by the
// Bluetooth reception, to read, clear, save, export as a table and print.
#include "instrument/TextExport.h"
#include "link/TextReception.h"
#include "platform/ChildWindow.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class Line;
class Workspace;
class PictureBox;

class frmTextTerminal : public ChildWindow {
    Q_OBJECT
public:
    // Made with the workspace whose notices tell it of a language change and whose linked
    // instrument's link it receives over.
    explicit frmTextTerminal(Workspace& ws);
    Workspace& ws_;
    ~frmTextTerminal() override;

    void Load() override;
    // Received text not saved since it came is asked about: saved, discarded, or kept open.
    bool QueryUnload() override;
    void Unload() override;
    // Takes the link type of the moment: over RS-232 the window polls the port and offers the two
    // receive formats; over any other link it polls nothing and offers none. The settings dialog
    // calls it when the user changes the link while the window is open.
    void ShowLinkType();

    // The received text, exactly as it came (its line ends are carriage return and line feed).
    QString ScreenText() const { return screenText_; }
    // Replaces the whole text.
    void SetScreenText(const QString& text);
    // Adds a print-out handed over whole (a Bluetooth burst) after the text the window holds, on a
    // line of its own: an earlier print-out, saved or not, is never replaced by a later one.
    void AddPrintout(const QString& text);
    // The window holds text that came and was not saved since.
    bool HoldsUnsavedText() const;
    // Where the text marks bytes the port lost, each a line of its own (ascending).
    const std::vector<TextExport::Span>& LossMarks() const { return marks_; }
    // The most text the window keeps: far more than a day of print-outs, so only an endless stream
    // reaches it; the oldest text then goes, and the user is told once.
    static constexpr qsizetype KeptCharsDefault = 4 * 1024 * 1024;
    // For tests: another bound (0: the default).
    void SetKeptChars(qsizetype chars);

    // Save as a text file, export as a table, print: false when the text is too short for it (no
    // dialog; the user is told why), true otherwise, also after a cancel or a failure (which the
    // user is told).
    bool SaveText();
    bool ExportTextTable();
    bool PrintText();

    // The reception poll (TimerForRecv).
    void TimerForRecv_Timer();
    // The two receive formats chosen by the user.
    void aoptRecvPaper_Click();
    void aoptRecvPC_Click();

    PictureBox* picMyToolbar;
    std::array<QLabel*, 5> imgTools{};
    QPlainTextEdit* txtScreen;
    PictureBox* picMySbar;
    QRadioButton* aoptRecvPaper;
    QRadioButton* aoptRecvPC;
    std::array<QLabel*, 1> lblPanel{};
    std::array<Line*, 5> lnePanel{};
    QTimer* TimerForRecv;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseFormat(bool pcFormat);
    // What a reception handed over, added to the text; at its end the panel and options shown anew.
    void showReceived(const TextReception::Outcome& outcome);
    // What the running reception took so far is shown (saved, printed, asked about with the rest);
    // the reception goes on.
    void showSoFar();
    void markFormat(bool pcFormat);
    // The panel: the port, and what it does now (receiving, idle at its rate, or not open).
    void showPortState(bool receiving);
    // The panel's text whole where it fits, else cut and whole in its tip.
    void fitPanel();
    QString panelText_;
    void imgTools_MouseDown(int index);
    // The save dialog for the proposed name: the chosen path with the ending of the type chosen (`ending`
    // when the type names none) added to a name without one, once a file of that name may be replaced;
    // nothing when cancelled.
    std::optional<QString> askFile(int title, int filter, const QString& defaultName, const QString& ending);
    void paintToolbar();

    // The text and its loss marks, the oldest text going past the bound.
    void setText(const QString& text, std::vector<TextExport::Span> marks);
    // Adds what a reception took (its losses marked) at the end of the text and of the box, the
    // oldest text going past the bound.
    void appendReceived(const QString& received, const TextExport::Losses& losses);
    // The marks after the first `cut` characters went.
    void dropMarksBefore(qsizetype cut);
    void dropOldest();
    qsizetype keptChars_ = KeptCharsDefault;
    void tellDropped();
    void showNewest();

    QString screenText_;
    std::vector<TextExport::Span> marks_;
    // The print-out now received lost bytes of each kind (TextReception::LossKind), and the user was
    // told.
    std::array<bool, 3> lossTold_{};
    uint64_t textChanges_ = 0;  // counts the changes of the text
    uint64_t savedChanges_ = 0; // the count when the text was last saved whole
    // The link the window was last set up for: an unchanged one leaves the reception alone.
    struct LinkShown {
        int16_t transport = -1;
        int16_t port = -1;
        bool operator==(const LinkShown&) const = default;
    };
    LinkShown linkShown_;
    bool droppedTold_ = false; // the user was told that older text went
    bool loaded_ = false;      // between Load and Unload
};
