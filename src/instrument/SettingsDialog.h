#pragma once
// The frame the three settings dialogs share: a fixed 11020 x 7900 twips child window without title
// bar, opened at the shared dialog position, with a gradient tool bar whose images open the other
// settings dialogs, a tab strip over a background shape, and OK and Cancel. Dragging the window
// or its title moves it.
#include "platform/ChildWindow.h"
#include "platform/Forms.h"

#include <QPixmap>
#include <array>
#include <functional>

class PictureBox;
class QLabel;
class QPushButton;
class Workspace;
class QTabWidget;
class Shape;

class SettingsDialog : public ChildWindow {
    Q_OBJECT
public:
    static constexpr double DialogWidth = 11020;
    static constexpr double DialogHeight = 7900;

    // Made with the workspace whose notices the dialog gives its changes through and whose linked
    // instrument it shows and sets; it hands the workspace to the dialog it opens.
    explicit SettingsDialog(Workspace& ws);

    // A click of tool image index (0 program settings, 1 lab-mode settings, 2 instrument settings).
    virtual void imgTools_Click(int index) = 0;

    // The picture of tool image k: its drawing over the dark button.
    static QPixmap ToolImage(int k);
    // Opens the program settings dialog, which lives with the main window: the main window gives it
    // when it is made; without it tool image 0 only closes this dialog.
    static void SetProgramSettings(std::function<void()> open);

    PictureBox* picMyToolbar;
    std::array<QLabel*, 5> imgTools{};
    std::array<QPixmap, 5> imLstIcons;
    Shape* shpBack;
    QTabWidget* atabConfig;
    QPushButton* xcmdOk;
    QPushButton* xcmdCancel;

protected:
    Workspace& ws_;
    // A tab page with its caption, in the pages' light colour.
    QWidget* addPage(const QString& caption);
    // Places the frame at the shared position: window, title, tab strip, background, buttons and
    // the pictures of tool images 0..imagesShown - 1.
    void placeFrame(int imagesShown);
    // Keeps this dialog's place as the shared position, opens settings dialog T there and closes
    // this one.
    template <class T> void handOver() {
        keepPlace();
        Forms::get<T>(ws_);
        unload();
    }
    // The same for the program settings dialog.
    void handOverToProgramSettings();
    void keepPlace();
    // Shows tab `tab` (0 for a tab the strip does not have) without reporting a change.
    void showTab(int tab);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // On a main window lower than the dialog the tab strip takes what is missing and its pages scroll
    // under its tabs, so the title, the tabs and OK and Cancel stay in view.
    void layoutParts();
};
