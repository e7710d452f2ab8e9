#pragma once
// The program's multiple-document frame: a menu bar, a bar on top, the area of the child windows and
// a bar at the bottom. The last frame created is the one child windows open in.
#include <QMainWindow>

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

    // Size of the whole frame in twips.
    int widthTwips() const;
    int heightTwips() const;

private:
    QMdiArea* area_;
    QWidget* top_ = nullptr;
    QWidget* bottom_ = nullptr;
};
