#include "mainwindow/frmConfigSoft.h"

#include "core/LanguageManager.h"
#include "core/WindowStates.h"
#include "mainwindow/MDIMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr double DialogWidth = 11020;
constexpr double DialogHeight = 7900;
} // namespace

frmConfigSoft::frmConfigSoft() {
    buildStandardChrome(QString());
    auto* layout = new QVBoxLayout(body());
    picMyTab = new QTabWidget;
    for (int k = 0; k < 4; ++k) picMyTab->addTab(new QWidget, QString());
    layout->addWidget(picMyTab, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    xcmdOK = new QPushButton;
    xcmdCancel = new QPushButton;
    buttons->addWidget(xcmdOK);
    buttons->addWidget(xcmdCancel);
    layout->addLayout(buttons);
    connect(xcmdOK, &QPushButton::clicked, this, [this] {
        if (MDIMain* main = MDIMain::instance()) {
            main->UpdateStatusBar();
            main->Repaint();
        }
        unload();
    });
    connect(xcmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmConfigSoft::Load() {
    const auto& t = LanguageManager::LangText;
    lblFormTitle->setText(t[22]);
    for (int k = 0; k < 4; ++k) picMyTab->setTabText(k, t[531 + k]);
    xcmdOK->setText(t[53]);
    xcmdCancel->setText(t[52]);
    setRectTwips(QRectF(CfgDlgLeft, CfgDlgTop, DialogWidth, DialogHeight));
    picMyTab->setCurrentIndex(CfgDlgTab[0] >= 0 && CfgDlgTab[0] < 4 ? CfgDlgTab[0] : 0);
}
