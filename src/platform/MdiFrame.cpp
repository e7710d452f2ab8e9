#include "platform/MdiFrame.h"

#include "platform/ChildWindow.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<MdiFrame>& current() {
    static QPointer<MdiFrame> frame;
    return frame;
}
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
    top_ = bar;
    layout->insertWidget(0, bar);
}

void MdiFrame::setBottomBar(QWidget* bar) {
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    if (bottom_) {
        layout->removeWidget(bottom_);
        bottom_->deleteLater();
    }
    bottom_ = bar;
    layout->addWidget(bar);
}

QMdiSubWindow* MdiFrame::addChild(ChildWindow* child) {
    auto* sub = new QMdiSubWindow;
    sub->setWidget(child);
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
