#include "platform/MdiFrame.h"

#include "platform/ChildWindow.h"
#include "platform/PanelWheel.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {
// A row of a window's controls: a box or button and the gap under it, in twips.
constexpr double ControlRow = 480;

QPointer<MdiFrame>& current() {
    static QPointer<MdiFrame> frame;
    return frame;
}
// The holder of a child window in its sub-window: the window fills it, and where the holder is
// smaller than the least size the window's controls need, the window scrolls under two scroll bars
// (scrolled sideways, its title's icons keep to the right edge of the part shown).
// A close of the sub-window is the child window's own close, which may refuse.
class ChildHolder : public QWidget {
public:
    explicit ChildHolder(ChildWindow* child)
        : widget_(child), across_(new QScrollBar(Qt::Horizontal, this)),
          down_(new QScrollBar(Qt::Vertical, this)) {
        child->setParent(this);
        across_->hide();
        down_->hide();
        across_->setFocusPolicy(Qt::NoFocus);
        down_->setFocusPolicy(Qt::NoFocus);
        connect(across_, &QScrollBar::valueChanged, this, [this] { place(); });
        connect(down_, &QScrollBar::valueChanged, this, [this] { place(); });
        child->installEventFilter(this);
        PanelWheel::Scrolls(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) place();
        return QWidget::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window that sets its own least size (or is rolled up) is placed again.
        if (watched == widget_ && event->type() == QEvent::LayoutRequest) place();
        return QWidget::eventFilter(watched, event);
    }
    void wheelEvent(QWheelEvent* event) override {
        // Without a scroll bar the wheel is not this frame's: it goes on to the windows around it.
        QScrollBar* bar = down_->isVisible() ? down_ : across_->isVisible() ? across_ : nullptr;
        if (!bar) {
            event->ignore();
            return;
        }
        // A notch of the wheel moves the window by one row of its controls, as an arrow of the bar
        // does; a finer wheel adds up to notches.
        const QPoint turn = event->angleDelta();
        wheelRest_ += turn.y() != 0 ? turn.y() : turn.x();
        const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
        wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        bar->setValue(bar->value() - notches * bar->singleStep());
        event->accept();
    }
    void closeEvent(QCloseEvent* event) override {
        if (ChildWindow* child = window(); child && !child->close()) event->ignore();
    }

private:
    // The child window while it is one: once its own destructor has run, what is left of it is a
    // plain widget being torn down (its type as the meta-object says, never a cast), and no
    // window to place or ask.
    ChildWindow* window() const {
        auto* child = qobject_cast<ChildWindow*>(widget_.data());
        return child && !child->isTornDown() ? child : nullptr;
    }

    void place() {
        ChildWindow* child = window();
        if (!child || placing_) return;
        placing_ = true;
        child->keepLeastSize();
        QSize least = child->minimumSize();
        if (child->layout()) least = least.expandedTo(child->minimumSizeHint());
        const bool folded = child->isRolledUp();
        const int barWidth = down_->sizeHint().width(), barHeight = across_->sizeHint().height();
        const QSize room = size();
        bool down = !folded && least.height() > room.height();
        // (folded, the window is its title bar only, which no scroll bar covers: its icons keep in view)
        const bool across = !folded && least.width() > room.width() - (down ? barWidth : 0);
        if (across) down = least.height() > room.height() - barHeight;
        const QSize view(room.width() - (down ? barWidth : 0), room.height() - (across ? barHeight : 0));
        const QSize shown = view.expandedTo(least).boundedTo(child->maximumSize());
        across_->setRange(0, std::max(shown.width() - view.width(), 0));
        // The arrows move the window by a row of its controls, never more than half the view.
        const int row = Twips::toPx(ControlRow);
        across_->setSingleStep(std::clamp(row, 1, std::max(view.width() / 2, 1)));
        down_->setSingleStep(std::clamp(row, 1, std::max(view.height() / 2, 1)));
        across_->setPageStep(std::max(view.width(), 1));
        across_->setGeometry(0, room.height() - barHeight, view.width(), barHeight);
        across_->setVisible(across);
        down_->setRange(0, std::max(shown.height() - view.height(), 0));
        down_->setPageStep(std::max(view.height(), 1));
        down_->setGeometry(room.width() - barWidth, 0, barWidth, view.height());
        down_->setVisible(down);
        child->setGeometry(-across_->value(), -down_->value(), shown.width(), shown.height());
        // (its title's icons keep to the right edge of the part shown)
        child->setHiddenRight(shown.width() - view.width() - across_->value());
        across_->raise();
        down_->raise();
        placing_ = false;
    }

    QPointer<QWidget> widget_;
    QScrollBar* across_;
    QScrollBar* down_;
    bool placing_ = false;
    int wheelRest_ = 0;
};

// The holder of a bar above or below the child windows' area: a bar narrower than its least width
// (its controls at a large desktop font in a small main window) scrolls sideways, its scroll bar
// below it, so every control stays reachable.
class BarHolder : public QScrollArea {
public:
    explicit BarHolder(QWidget* bar) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(bar);
        bar->installEventFilter(this);
        PanelWheel::Scrolls(this);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            fit();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void fit() {
        const QWidget* bar = widget();
        if (!bar) return;
        const bool scrolls = bar->minimumWidth() > width();
        const int height = bar->minimumHeight() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
        if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
    }
};
} // namespace

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea) {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    // A window that closes hands the front to the one used before it, not to the oldest window.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    current() = this;
}

MdiFrame::~MdiFrame() {
    if (current() == this) current().clear();
}

MdiFrame* MdiFrame::instance() {
    return current().data();
}

void MdiFrame::setTopBar(QWidget* bar) {
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    if (top_) {
        layout->removeWidget(top_);
        top_->deleteLater();
    }
    top_ = new BarHolder(bar);
    layout->insertWidget(0, top_);
}

void MdiFrame::setBottomBar(QWidget* bar) {
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    if (bottom_) {
        layout->removeWidget(bottom_);
        bottom_->deleteLater();
    }
    bottom_ = new BarHolder(bar);
    layout->addWidget(bottom_);
}

void MdiFrame::setSideWindow(ChildWindow* side) {
    side_ = side;
}

bool MdiFrame::isSideWindow(const ChildWindow* w) const {
    return w && side_.data() == w;
}

void MdiFrame::moveWindowsBesideSideWindow() {
    const ChildWindow* side = side_.data();
    if (!side || side->isTornDown() || !side->subWindow() || !side->outer()->isVisible()) return;
    const QRect column = side->outer()->geometry();
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        auto* w = sub->widget()
                      ? sub->widget()->findChild<ChildWindow*>(QString(), Qt::FindDirectChildrenOnly)
                      : nullptr;
        if (!w || w == side || w->isTornDown() || !sub->isVisible() || !sub->geometry().intersects(column))
            continue;
        // (as it would have opened after the panel, also from a place the user gave it)
        w->setPlacedByUser(false);
        w->placeBesideSideWindow();
        w->fitIntoFrame();
    }
}

QRect MdiFrame::roomBeside(const ChildWindow* asking) const {
    const QRect whole(QPoint(), area_->viewport()->size());
    const ChildWindow* side = side_.data();
    if (!side || side == asking || side->isTornDown() || !side->subWindow() || !side->outer()->isVisible())
        return whole;
    const QRect column = side->outer()->geometry();
    const QRect left(0, 0, std::clamp(column.left(), 0, whole.width()), whole.height());
    const int right = std::clamp(column.right() + 1, 0, whole.width());
    const QRect room =
        whole.width() - right >= left.width() ? QRect(right, 0, whole.width() - right, whole.height()) : left;
    return room.width() * 3 >= whole.width() ? room : whole;
}

QMdiSubWindow* MdiFrame::addChild(ChildWindow* child) {
    auto* sub = new QMdiSubWindow;
    // The window scrolls inside its sub-window where the main window's area is smaller than what it
    // shows (a large desktop font on a small screen); otherwise it fills it.
    sub->setWidget(new ChildHolder(child));
    sub->setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area_->addSubWindow(sub);
    return sub;
}

int MdiFrame::widthTwips() const {
    return static_cast<int>(Twips::fromPx(width()));
}
int MdiFrame::heightTwips() const {
    return static_cast<int>(Twips::fromPx(height()));
}
