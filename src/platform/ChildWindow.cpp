#include "platform/ChildWindow.h"

#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int BarHeightPx = 20;

// The roll-up (a chevron) and close (a cross) icons, white lines on the bar.
QPixmap barIcon(bool close) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    if (close) {
        painter.drawLine(4, 4, 12, 12);
        painter.drawLine(12, 4, 4, 12);
    } else {
        painter.drawLine(3, 10, 8, 5);
        painter.drawLine(8, 5, 13, 10);
    }
    return pixmap;
}
} // namespace

// Tells a child window when its sub-window or the main window's area changes size, and when the form
// places its title's icons.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(ChildWindow* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return window_->frameEvent(watched, event); }

private:
    ChildWindow* window_;
};

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

ChildWindow::~ChildWindow() {
    tornDown_ = true;
    // The frame's holder watches this window's events; from here on this is no longer a window it
    // may place or ask, so it stops watching before the widget underneath is torn down.
    if (QWidget* holder = parentWidget()) removeEventFilter(holder);
    // Nor does the frame tell it of its sizes any more: its controls are torn down next.
    if (watch_) {
        for (QWidget* watched : {watchedSub_.data(), watchedArea_.data()})
            if (watched) watched->removeEventFilter(watch_);
        delete watch_;
    }
    Forms::detail::forget(this);
}

bool ChildWindow::isLoaded() const {
    return Forms::detail::lookup(typeid(*this)) == this;
}

void ChildWindow::open() {
    Forms::detail::remember(typeid(*this), this);
    bool fresh = false;
    if (!sub_ && !parentWidget()) {
        if (ownWindow_) {
            setWindowFlags(Qt::Window);
            setAttribute(Qt::WA_DeleteOnClose);
        } else if (MdiFrame* frame = MdiFrame::instance()) {
            const QSize before = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
            sub_ = frame->addChild(this);
            if (keptInFront_) sub_->setWindowFlags(sub_->windowFlags() | Qt::WindowStaysOnTopHint);
            // A window that has no size yet takes the one its load gives it.
            if (before.isValid() && !before.isEmpty()) sub_->resize(before);
            fresh = true;
            watch_ = new FrameWatch(this);
            watchedSub_ = sub_;
            watchedArea_ = frame->mdiArea()->viewport();
            sub_->installEventFilter(watch_);
            watchedArea_->installEventFilter(watch_);
        } else {
            setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    Load();
    if (sub_) watchTitleIcons();
    outer()->show();
    show();
    // The size and place the window was given while it loaded are the ones it asks for.
    if (fresh) {
        wanted_ = sub_->size();
        wantedPos_ = sub_->pos();
    }
    placeBesideSideWindow();
    fitIntoFrame();
    // The side window opened after other windows leaves their controls uncovered.
    if (MdiFrame* frame = MdiFrame::instance(); frame && frame->isSideWindow(this))
        frame->moveWindowsBesideSideWindow();
    bringToFront();
    // A dialog opens with the keyboard in it, so Enter and Escape answer it at once.
    if (defaultButton_ || cancelButton_) focusFirstControl();
}

QSize ChildWindow::leastSize() const {
    QSize least = minimumSize();
    if (layout() && !rolledUp_) least = least.expandedTo(minimumSizeHint());
    // Folded, the window is its bar only.
    if (rolledUp_) least.setHeight(0);
    return least;
}

// The room the window keeps to: beside the frame's side window where it was placed there, else the
// whole area (in the area's pixels); empty before the area shows.
QRect ChildWindow::room() const {
    const QWidget* area = sub_ && sub_->mdiArea() ? sub_->mdiArea()->viewport() : nullptr;
    if (!area || !area->isVisible() || area->width() < 1 || area->height() < 1) return {};
    const MdiFrame* frame = beside_ ? MdiFrame::instance() : nullptr;
    return frame ? frame->roomBeside(this) : QRect(QPoint(), area->size());
}

void ChildWindow::placeBesideSideWindow() {
    const MdiFrame* frame = MdiFrame::instance();
    if (!sub_ || !frame || keptInFront_ || placedByUser_ || sub_->isMaximized() || sub_->isMinimized())
        return;
    const QWidget* area = sub_->mdiArea() ? sub_->mdiArea()->viewport() : nullptr;
    if (!area || !area->isVisible()) return;
    const QRect beside = frame->roomBeside(this);
    const QRect r = sub_->geometry();
    if (beside.size() == area->size() || (r.left() >= beside.left() && r.right() <= beside.right())) return;
    // The window narrows to the room, down to what its controls need (a window that says nothing of
    // that keeps its width); where that is wider than the room it stays where it opened (over the side
    // window), unless it keeps beside it and scrolls there.
    const int least = leastSize().width() > 0 ? leastSize().width() : r.width();
    // (a window short of its least width by less than a scroll bar reaches over the side window's edge
    // by that much rather than scroll)
    const int narrowed = std::min(r.width(), beside.width());
    const int bar = sub_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sub_);
    const bool scrolls = keepsBeside_ && least - narrowed >= bar;
    const int width = scrolls ? narrowed : std::max(narrowed, std::min(least, r.width()));
    if (width > beside.width()) return;
    const int left = std::clamp(r.left(), beside.left(), beside.right() + 1 - width);
    beside_ = true;
    keepLeastSize();
    wanted_ = QSize(width, r.height());
    wantedPos_ = QPoint(left, r.top());
    const bool before = fitting_;
    fitting_ = true;
    sub_->setGeometry(left, r.top(), width, r.height());
    fitting_ = before;
}

void ChildWindow::keepLeastSize() {
    if (!sub_) return;
    // The sub-window is never made smaller than the window's controls need, unless the room it keeps
    // to is smaller still (then the window scrolls in it).
    QSize least = leastSize();
    if (const QRect within = room(); within.isValid()) least = least.boundedTo(within.size());
    least = least.boundedTo(sub_->maximumSize());
    if (sub_->minimumSize() != least) sub_->setMinimumSize(least);
}

void ChildWindow::fitIntoFrame() {
    if (!sub_ || !sub_->mdiArea() || sub_->isMaximized() || sub_->isMinimized()) return;
    const QRect area = room();
    if (!area.isValid()) return;
    {
        const bool before = fitting_;
        fitting_ = true;
        keepLeastSize();
        fitting_ = before;
    }
    if (!wanted_.isValid()) wanted_ = sub_->size();
    QSize size = wanted_.boundedTo(area.size());
    // A window that scrolls one way is widened (or heightened) by the scroll bar, where there is room,
    // so it does not scroll the other way too.
    {
        const int bar = sub_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sub_);
        const QSize least = leastSize();
        if (size.height() < least.height() && !rolledUp_ && size.width() <= least.width())
            size.setWidth(std::min(least.width() + bar, area.width()));
        if (size.width() < least.width() && size.height() <= least.height())
            size.setHeight(std::min(least.height() + bar, area.height()));
    }
    // (placed at the size the sub-window takes: never less than its least, which the room bounds)
    size = size.expandedTo(sub_->minimumSize()).boundedTo(sub_->maximumSize());
    // (from the place it was given: where a smaller area moved it, it goes back as the area grows)
    QRect r(wantedPos_.value_or(sub_->pos()), size);
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
    if (r == sub_->geometry()) return;
    const bool before = fitting_;
    fitting_ = true;
    sub_->setGeometry(r);
    fitting_ = before;
}

bool ChildWindow::frameEvent(QObject* watched, QEvent* event) {
    if (!sub_) return false;
    // (a title icon's events: only where the form puts it counts)
    if (watched != sub_ && watched != watchedArea_) {
        if (event->type() == QEvent::Move) titleIconMoved(watched);
        return false;
    }
    // A window dragged (or moved) past the area's edges comes back inside them, into the room the
    // placement rule gives it, where every part of it is in reach (later: not inside this move).
    if (event->type() == QEvent::Move && watched == sub_ && !fitting_) {
        // Moved by the user (or the code) since it was placed beside the side window: the whole area
        // is its room again.
        beside_ = false;
        wantedPos_ = sub_->pos();
        const QWidget* area = sub_->mdiArea() ? sub_->mdiArea()->viewport() : nullptr;
        if (area && !QRect(QPoint(), area->size()).contains(sub_->geometry()))
            QMetaObject::invokeMethod(
                this,
                [self = QPointer<ChildWindow>(this)] {
                    if (!self || self->tornDown_ || !self->sub_) return;
                    const QWidget* room = self->sub_->mdiArea() ? self->sub_->mdiArea()->viewport() : nullptr;
                    // (a move since has put it inside: it stays where it was left)
                    if (room && !QRect(QPoint(), room->size()).contains(self->sub_->geometry())) {
                        // Beside the side window where it lies over it or past the area's edge beside
                        // it, as it opens: a place the user gave it at the start keeps it there no more.
                        self->placedByUser_ = false;
                        self->placeBesideSideWindow();
                    }
                    self->fitIntoFrame();
                    // (dropped past the edges: where it came back is its place now)
                    self->wantedPos_ = self->sub_->pos();
                },
                Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::Resize) return false;
    if (watched == sub_) {
        if (fitting_) return false;
        // A window of a fixed width (or height) keeps it, whatever size its frame is given.
        if (minimumWidth() == maximumWidth() && sub_->width() < minimumWidth())
            sub_->resize(minimumWidth(), sub_->height());
        // (wider only by a scroll bar beside it)
        const int bar = sub_->height() < minimumHeight()
                            ? sub_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sub_)
                            : 0;
        if (minimumWidth() == maximumWidth() && sub_->width() > maximumWidth() + bar)
            sub_->resize(maximumWidth() + bar, sub_->height());
        wanted_ = sub_->size();
        const QWidget* area = sub_->mdiArea() ? sub_->mdiArea()->viewport() : nullptr;
        // Only a size that passes the area is taken back (later: not inside this resize).
        if (area && !QRect(QPoint(), area->size()).contains(sub_->geometry())) fitLater();
        return false;
    }
    fitIntoFrame();
    return false;
}

void ChildWindow::watchTitleIcons() {
    for (QLabel* icon : {imgResize, imgClose}) {
        if (!icon || std::any_of(titleIcons_.begin(), titleIcons_.end(),
                                 [icon](const TitleIcon& t) { return t.icon == icon; }))
            continue;
        icon->installEventFilter(watch_);
        titleIcons_.push_back({icon, icon->pos(), icon->pos()});
    }
    keepTitleIcons();
}

void ChildWindow::titleIconMoved(QObject* icon) {
    if (movingIcons_ || tornDown_) return;
    for (TitleIcon& t : titleIcons_) {
        if (t.icon != icon) continue;
        // (a move of a hidden icon is told as it shows: the one this window made is no place of the form's)
        if (!t.icon->isVisible() && t.icon->pos() == t.placed) return;
        t.own = t.icon->pos();
    }
    // Not inside the form's layout, which may go on from where it put the icon.
    if (iconsLater_) return;
    iconsLater_ = true;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<ChildWindow>(this)] {
            if (!self || self->tornDown_) return;
            self->iconsLater_ = false;
            self->keepTitleIcons();
        },
        Qt::QueuedConnection);
}

void ChildWindow::setHiddenRight(int pixels) {
    const int before = hiddenRight_;
    hiddenRight_ = std::max(pixels, 0);
    keepTitleIcons();
    if (hiddenRight_ != before) ShownPartChanged();
}

void ChildWindow::keepTitleIcons() {
    for (TitleIcon& t : titleIcons_) {
        if (!t.icon) continue;
        // (placed by the form where no move was told: while hidden)
        if (t.icon->pos() != t.placed) t.own = t.icon->pos();
        t.placed = t.own - QPoint(hiddenRight_, 0);
        if (t.icon->pos() == t.placed) continue;
        movingIcons_ = true;
        t.icon->move(t.placed);
        movingIcons_ = false;
        // Over the title label, which stays where it is.
        if (hiddenRight_ > 0) t.icon->raise();
    }
}

void ChildWindow::fitLater() {
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<ChildWindow>(this)] {
            if (self) self->fitIntoFrame();
        },
        Qt::QueuedConnection);
}

void ChildWindow::setOwnWindow(const QString& caption) {
    ownWindow_ = true;
    setWindowTitle(caption);
}

bool ChildWindow::unload() {
    return outer()->close();
}

bool ChildWindow::unloadAtOnce() {
    const bool before = closingAtOnce_;
    closingAtOnce_ = true;
    const QPointer<ChildWindow> self(this);
    const bool closed = outer()->close();
    if (self) closingAtOnce_ = before;
    return closed;
}

void ChildWindow::bringToFront() {
    QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr;
    if (area) area->setActiveSubWindow(sub_);
    outer()->raise();
    // A window kept in front stays over this one (the frame does the same when a window is clicked).
    if (!area || (sub_->windowFlags() & Qt::WindowStaysOnTopHint)) return;
    for (QMdiSubWindow* other : area->subWindowList())
        if (other->isVisible() && (other->windowFlags() & Qt::WindowStaysOnTopHint)) other->raise();
}

QWidget* ChildWindow::outer() const {
    return sub_ ? static_cast<QWidget*>(sub_) : const_cast<ChildWindow*>(this);
}

QRectF ChildWindow::rectTwips() const {
    const QRect r = outer()->geometry();
    return QRectF(Twips::fromPx(r.x()), Twips::fromPx(r.y()), Twips::fromPx(r.width()),
                  Twips::fromPx(r.height()));
}

void ChildWindow::setRectTwips(const QRectF& rect) {
    // Never smaller or larger than the window can be.
    const QSizeF ruled = RuledSize(rect.size());
    const QSize size = QSize(Twips::toPx(ruled.width()), Twips::toPx(ruled.height()))
                           .expandedTo(minimumSize())
                           .boundedTo(maximumSize());
    outer()->setGeometry(Twips::toPx(rect.x()), Twips::toPx(rect.y()), size.width(), size.height());
}

void ChildWindow::moveTwips(double left, double top) {
    outer()->move(Twips::toPx(left), Twips::toPx(top));
}

void ChildWindow::setFixedSizeTwips(double width, double height) {
    const QSize size(Twips::toPx(width), Twips::toPx(height));
    setFixedSize(size);
    if (sub_) {
        // The sub-window is never larger than the window; smaller (in a smaller main window) it
        // scrolls it.
        sub_->setMinimumSize(0, 0);
        sub_->setMaximumSize(size);
        keepLeastSize();
        sub_->resize(size);
        fitIntoFrame();
    }
}

void ChildWindow::setContentSizeTwips(double width, double height) {
    setMinimumSize(Twips::toPx(width), Twips::toPx(height));
    // At once, so that a size set next may be smaller than the one before.
    keepLeastSize();
}

void ChildWindow::placeTwips(QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(Twips::toPx(left), Twips::toPx(top), Twips::toPx(width), Twips::toPx(height));
}

bool ChildWindow::IconClicked(QLabel* icon, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        icon->setFrameShape(QFrame::Box);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        icon->setFrameShape(QFrame::NoFrame);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && icon->rect().contains(mouse->position().toPoint());
    }
    return false;
}

void ChildWindow::installDragHandle(QWidget* handle) {
    handle->installEventFilter(this);
    dragHandles_.push_back(handle);
}

void ChildWindow::buildDarkTitle(int32_t titleBgr) {
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);
    lblFormTitle = new QLabel(this);
    lblFormTitle->setTextFormat(Qt::PlainText);
    QFont bold = lblFormTitle->font();
    bold.setBold(true);
    lblFormTitle->setFont(bold);
    lblFormTitle->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Colors::FromBgr(titleBgr).name()));
    installDragHandle(lblFormTitle);
    installDragHandle(this);
}

void ChildWindow::buildStandardChrome(const QString& title) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picToolBar = new PictureBox;
    auto* barLayout = new QHBoxLayout(picToolBar);
    barLayout->setContentsMargins(6, 0, 2, 0);
    lblFormTitle = new QLabel(title);
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setStyleSheet(QStringLiteral("color:#FDC689;font-weight:bold;background:transparent"));
    // The bar grows with a larger desktop font, so its bold title shows its letters whole.
    QFont bold = lblFormTitle->font();
    bold.setBold(true);
    picToolBar->setFixedHeight(std::max(BarHeightPx, QFontMetrics(bold).height() + 2));
    imgResize = new QLabel;
    imgResize->setPixmap(barIcon(false));
    imgClose = new QLabel;
    imgClose->setPixmap(barIcon(true));
    barLayout->addWidget(lblFormTitle, 1);
    barLayout->addWidget(imgResize);
    barLayout->addWidget(imgClose);
    body_ = new QWidget;
    layout->addWidget(picToolBar);
    layout->addWidget(body_, 1);
    installDragHandle(picToolBar);
    installDragHandle(lblFormTitle);
    imgResize->installEventFilter(this);
    imgClose->installEventFilter(this);
    connect(picToolBar, &PictureBox::resized, this, &ChildWindow::paintBar);
}

// The tool bar: a dark two-colour gradient from top to bottom.
void ChildWindow::paintBar() {
    if (!picToolBar) return;
    {
        QPainter painter(&picToolBar->surface());
        QLinearGradient gradient(0, 0, 0, picToolBar->height());
        gradient.setColorAt(0, QColor(0x49, 0x5B, 0x63));
        gradient.setColorAt(1, Qt::black);
        painter.fillRect(picToolBar->surface().rect(), gradient);
    }
    picToolBar->update();
}

void ChildWindow::setRolledUp(bool rolledUp) {
    if (rolledUp == rolledUp_) return;
    rolledUp_ = rolledUp;
    QWidget* w = outer();
    // Folded, the window shows its bar only, without a scroll bar beside it.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    if (rolledUp) {
        unfoldedHeight_ = w->height();
        const int barHeight = picToolBar ? picToolBar->height() : BarHeightPx;
        w->setMinimumHeight(0);
        w->resize(w->width(), barHeight);
    } else {
        w->resize(w->width(), unfoldedHeight_);
    }
    RollChanged(rolledUp);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (!closesInsideWaits_ && !closingAtOnce_ && DeferWhileWaiting(this, [this] { unload(); })) {
        event->ignore();
        return;
    }
    if (QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    Forms::detail::forget(this);
    event->accept();
}

void ChildWindow::setDialogButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    if (auto* old = qobject_cast<QPushButton*>(defaultButton_.data())) old->setDefault(false);
    defaultButton_ = defaultButton;
    cancelButton_ = cancelButton;
    if (auto* button = qobject_cast<QPushButton*>(defaultButton)) button->setDefault(true);
}

QAbstractButton* ChildWindow::defaultButton() const {
    return defaultButton_;
}

QAbstractButton* ChildWindow::cancelButton() const {
    return cancelButton_;
}

namespace {
bool takesKeys(const QAbstractButton* button) {
    return button && button->isVisible() && button->isEnabled();
}
} // namespace

void ChildWindow::focusFirstControl() {
    QWidget* focus = focusWidget();
    if (focus && isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()) return;
    for (QWidget* next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
        if (!isAncestorOf(next) || !next->isVisible() || !next->isEnabled() ||
            !(next->focusPolicy() & Qt::TabFocus))
            continue;
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

void ChildWindow::keyPressEvent(QKeyEvent* event) {
    // Only a plain key (the keypad's Enter is plain too): Ctrl+Enter and the like stay free.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    QAbstractButton* target = nullptr;
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The push button that has the focus answers to Enter as to Space.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        target = focused && isAncestorOf(focused) && takesKeys(focused) ? focused : defaultButton_.data();
    } else if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        target = cancelButton_;
    }
    if (takesKeys(target)) {
        event->accept();
        target->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ChildWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == imgClose) {
                unload();
                return true;
            }
            if (watched == imgResize) {
                setRolledUp(!rolledUp_);
                return true;
            }
            if (std::find(dragHandles_.begin(), dragHandles_.end(), watched) != dragHandles_.end()) {
                dragStart_ = mouse->globalPosition().toPoint();
                dragging_ = true;
            }
        }
    } else if (event->type() == QEvent::MouseMove && dragging_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->buttons() & Qt::LeftButton) && !outer()->isMaximized()) {
            const QPoint now = mouse->globalPosition().toPoint();
            outer()->move(outer()->pos() + now - dragStart_);
            dragStart_ = now;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        dragging_ = false;
    }
    return QWidget::eventFilter(watched, event);
}
