#pragma once
// The program's multiple-document frame: a menu bar, a bar on top, the area of the child windows and
// a bar at the bottom. The last frame created is the one child windows open in.
#include <QMainWindow>
#include <QPointer>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;
class ChildWindow;

class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiFrame(QWidget* parent = nullptr);
    ~MdiFrame() override;

    static MdiFrame* instance();

    QMdiArea* mdiArea() const { return area_; }
    void setTopBar(QWidget* bar);
    void setBottomBar(QWidget* bar);
    // Adds a child window as a borderless sub-window.
    QMdiSubWindow* addChild(ChildWindow* child);

    // The child window that keeps a column of the area to itself (the tools panel), or none. The other
    // child windows open beside it (ChildWindow::open), so it and they hide nothing of each other.
    void setSideWindow(ChildWindow* side);
    // The room of the area beside the side window, in the area's pixels: the wider part left or right
    // of its column. The whole area while no side window is shown, for the side window itself, and
    // where the column leaves less than a third of the area beside it.
    QRect roomBeside(const ChildWindow* asking) const;
    // The side window shown over windows opened before it: each it would cover moves beside it, as a
    // window opened after it does (ChildWindow::placeBesideSideWindow).
    void moveWindowsBesideSideWindow();
    bool isSideWindow(const ChildWindow* w) const;

    // Size of the whole frame in twips.
    int widthTwips() const;
    int heightTwips() const;

private:
    QMdiArea* area_;
    QWidget* top_ = nullptr;
    QWidget* bottom_ = nullptr;
    QPointer<ChildWindow> side_;
};
