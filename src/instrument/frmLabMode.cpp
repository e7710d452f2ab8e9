#include "instrument/frmLabMode.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "link/DevCommands.h"
#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int RectElement = 16; // CfgWinRect(16..19)
}

frmLabMode::frmLabMode() {
    buildStandardChrome(QString());
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    lblDevModel = new QLabel;
    lblDevModel->setTextFormat(Qt::PlainText);
    layout->addWidget(lblDevModel);
    picLabDisplay = new PictureBox;
    picLabDisplay->setFixedHeight(Twips::toPx(2150));
    layout->addWidget(picLabDisplay);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        txtModoLabSet[i] = new QLineEdit;
        txtModoLabSet[i]->setEnabled(false);
        boxes->addWidget(txtModoLabSet[i], i / 3, i % 3);
    }
    layout->addLayout(boxes);
    xcmdLabExit = new QPushButton;
    layout->addWidget(xcmdLabExit);
    layout->addStretch(1);
    connect(xcmdLabExit, &QPushButton::clicked, this, [this] { unload(); });
    connect(&Notices::get(), &Notices::instrumentTakenOver, this, [this] {
        if (LabWinState != 0) DoFusion();
    });
}

frmLabMode::~frmLabMode() {
    SavedRects::Forget(RectElement);
}

void frmLabMode::Load() {
    LabWinState = 1;
    lblFormTitle->setText(LanguageManager::LangText[19]);
    xcmdLabExit->setText(LanguageManager::LangText[10]);
    SavedRects::Restore(*this, RectElement, 6000, 2820);
    // The first paint uses a fixed grey gradient; only a repaint takes the configured colour.
    picLabDisplay->clear();
    VisualEffects::DrawGradient(picLabDisplay->surface(),
                                static_cast<int32_t>(Twips::fromPx(picLabDisplay->width())), 2150, 0xC0C0C0,
                                0xFFFFFF, 1);
    SavedRects::KeepLive(*this, RectElement);
    if (DualComm::Connected) DoFusion();
}

void frmLabMode::Unload() {
    LabWinState = 0;
    SavedRects::Forget(RectElement);
}

void frmLabMode::DoFusion() {
    lblDevModel->setText(DevCommands::GetModelName());
}

void frmLabMode::Repaint() {
    picLabDisplay->clear();
    VisualEffects::DrawGradient(picLabDisplay->surface(),
                                static_cast<int32_t>(Twips::fromPx(picLabDisplay->width())),
                                static_cast<int32_t>(Twips::fromPx(picLabDisplay->height())),
                                ConfigManager::CfgColor[12], 0xFFFFFF, 1);
    picLabDisplay->update();
    for (QLineEdit* box : txtModoLabSet)
        box->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(Colors::FromBgr(ConfigManager::CfgColor[10]).name()));
}
