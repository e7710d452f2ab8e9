#pragma once
// A child window of the program's main frame: borderless, with its own title label that drags it,
// an optional gradient tool bar with roll-up and close icons, and its rectangle kept in twips.
// Windows derive from it and fill Load, QueryUnload and Unload like the events they are.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QMdiSubWindow;
class PictureBox;

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);
    ~ChildWindow() override;

    // Load event: runs once when the window is opened while closed, before it is shown.
    virtual void Load() {}
    // Query-unload event: true keeps the window open.
    virtual bool QueryUnload() { return false; }
    // Unload event: the window closes for good.
    virtual void Unload() {}
    // The roll-up icon folded (true) or unfolded the window.
    virtual void RollChanged(bool) {}
    // The frame scrolled the window sideways: another part of it is shown (hiddenRight).
    virtual void ShownPartChanged() {}

    // Puts the window into the main frame (or on its own when there is none, or when it is a
    // window of its own), runs Load and shows it.
    void open();
    // Makes the window a top-level window of its own with the platform's frame; before open().
    void setOwnWindow(const QString& caption);
    // Closes the window from the code, through QueryUnload; false when it refused.
    bool unload();
    // Closes the window at once, also inside a wait: for a handler of the window that ends by closing
    // it and touches nothing of it afterwards (a close from elsewhere inside a wait is deferred).
    bool unloadAtOnce();
    void bringToFront();
    // Opened and not closed since: the window a notice it connected to in its constructor may act on
    // (from its close to its deletion it hears the notices still, and leaves them alone).
    bool isLoaded() const;

    // The widget that is moved and sized on screen: the frame's sub-window, or this window.
    QWidget* outer() const;
    QMdiSubWindow* subWindow() const { return sub_; }

    // The size a window takes when it is asked for one (its own resize rule); the asked size here.
    virtual QSizeF RuledSize(QSizeF asked) const { return asked; }

    QRectF rectTwips() const;
    void setRectTwips(const QRectF& rect);
    void moveTwips(double left, double top);
    // Fixed size in twips (the window cannot be resized by the user).
    void setFixedSizeTwips(double width, double height);
    // The least size in twips the window's controls need; where the main window's area is smaller,
    // the window scrolls.
    void setContentSizeTwips(double width, double height);
    // Keeps the window inside the main window's area: no larger than the area (it scrolls what does
    // not fit) and not past its edges. Runs by itself when the window opens, changes size, is moved
    // or dragged past the area's edges (it then comes back into the room it opens in: beside the
    // side window, placeBesideSideWindow) or the area changes size; the size asked for comes back
    // when the area grows again, and so does the place it was given, where the smaller area moved it.
    void fitIntoFrame();
    // A window that opens over the frame's side window (the tools panel) moves beside it, into the
    // wider room left or right of it, and narrows to that room (scrolling what it cannot show there);
    // it keeps to that room as the area changes size until it is moved. A window the user placed stays
    // where it was left. Runs by itself when the window opens.
    void placeBesideSideWindow();
    // The window keeps beside the side window also where the room there is narrower than its controls
    // need, and scrolls sideways in it (a document window beside the panel it is worked with).
    void setKeptBesideSideWindow(bool kept) { keepsBeside_ = kept; }
    // The window opens at a place the user gave it (kept from an earlier run): it stays there.
    void setPlacedByUser(bool placed) { placedByUser_ = placed; }
    // The least size of the window's sub-window: what its controls need (its bar only when rolled
    // up), no more than the main window's area.
    void keepLeastSize();
    // The frame scrolls the window sideways with `pixels` of its right side out of view (0: shown
    // whole, or scrolled to its right end). The title's roll-up and close icons then keep their
    // distance from the right edge of the part shown, over the title, so they stay in reach; the
    // places the form gives them (also when it places them again) are the ones they go back to.
    void setHiddenRight(int pixels);
    // How many pixels of the window's right side its frame keeps out of view (setHiddenRight).
    int hiddenRight() const { return hiddenRight_; }
    // Places a control by twips inside this window (or inside parent, which is a child of it).
    static void placeTwips(QWidget* control, double left, double top, double width, double height);

    // Pressing on handle and moving with the left button held moves the window.
    void installDragHandle(QWidget* handle);
    // A tool icon's part of an event filter: a single border while the mouse is pressed on it; true
    // when the left button is released over it (a click).
    static bool IconClicked(QLabel* icon, QEvent* event);

    // The standard look: a title label across a gradient tool bar with the roll-up and close
    // icons on the right; the window's own controls go on body().
    void buildStandardChrome(const QString& title);
    // The look of a window that draws its own frame: a black background, and a bold title label in
    // a colour (BGR) that, like the background, drags the window.
    void buildDarkTitle(int32_t titleBgr);
    QLabel* lblFormTitle = nullptr;
    PictureBox* picToolBar = nullptr;
    QLabel* imgResize = nullptr;
    QLabel* imgClose = nullptr;
    QWidget* body() const { return body_; }

    bool isRolledUp() const { return rolledUp_; }
    // The window is being destroyed: nothing may place, size or ask it any more.
    bool isTornDown() const { return tornDown_; }

    // The keys of a dialog: Enter clicks the push button that has the focus, else the default
    // button; Escape clicks the cancel button. A control that uses the key itself (a text box of
    // several lines, an open list) keeps it, and a hidden or disabled button takes no key. Either
    // may be null (the key then does nothing). The default button is drawn as the default.
    void setDialogButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton);
    QAbstractButton* defaultButton() const;
    QAbstractButton* cancelButton() const;
    // Gives the keyboard focus to the first control that takes it, unless a control of the window
    // has it already.
    void focusFirstControl();

    // A window closed while a handler waits is closed once the wait is over (the handler may be its
    // own). A window that is itself part of a wait (the message window) closes at once.
    void setClosesInsideWaits(bool closes) { closesInsideWaits_ = closes; }
    // The window stays over the other child windows of the frame, also when one of them is clicked
    // or brought to the front (the message window); before open().
    void setKeptInFront(bool kept) { keptInFront_ = kept; }
    void setRolledUp(bool rolledUp);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintBar();
    bool frameEvent(QObject* watched, QEvent* event);
    // fitIntoFrame once the event being handled is over.
    void fitLater();
    // Starts watching where the form places the title's icons (once they are there).
    void watchTitleIcons();
    // A title icon moved: by the form, its own place (kept to once the form's layout is over).
    void titleIconMoved(QObject* icon);
    // Puts the title's icons at their own places, less the part of the window hidden on the right.
    void keepTitleIcons();
    QSize leastSize() const;
    QRect room() const;
    friend class FrameWatch;

    QMdiSubWindow* sub_ = nullptr;
    // Tells this window of its sub-window's and the frame's area's sizes (both watched by it).
    QPointer<QObject> watch_;
    QPointer<QWidget> watchedSub_;
    QPointer<QWidget> watchedArea_;
    QWidget* body_ = nullptr;
    // A title icon, the place its form gave it and the place this window put it.
    struct TitleIcon {
        QPointer<QLabel> icon;
        QPoint own;
        QPoint placed;
    };
    std::vector<TitleIcon> titleIcons_;
    int hiddenRight_ = 0;
    bool movingIcons_ = false;
    bool iconsLater_ = false;
    // Only these widgets drag the window: a subclass's filter on its other controls falls through
    // to this one, and a press there must stay the control's own.
    std::vector<const QObject*> dragHandles_;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
    QPoint dragStart_;
    bool dragging_ = false;
    bool ownWindow_ = false;
    bool rolledUp_ = false;
    bool closesInsideWaits_ = false;
    bool keptInFront_ = false;
    bool closingAtOnce_ = false;
    bool tornDown_ = false;
    int unfoldedHeight_ = 0;
    QSize wanted_;                    // the sub-window's size as last asked for by the code or the user
    std::optional<QPoint> wantedPos_; // its place as last given by the code or the user
    bool fitting_ = false;            // the size being set is the fitted one
    bool beside_ = false;             // placed beside the frame's side window, and not moved since
    bool keepsBeside_ = false;        // setKeptBesideSideWindow
    bool placedByUser_ = false;       // setPlacedByUser
};
