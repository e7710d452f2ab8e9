#include "reports/frmReport.h"

#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SavedRects.h"
#include "core/WindowStates.h"
#include "reports/ReportShared.h"

#include <QLabel>

namespace {
constexpr int RectElement = 20; // CfgWinRect(20..23)
}

frmReport::frmReport() {
    buildStandardChrome(QString());
    resize(640, 480);
}

frmReport::~frmReport() {
    SavedRects::Forget(RectElement);
}

void frmReport::Load() {
    RptWinState = 2;
    lblFormTitle->setText(LanguageManager::LangText[360]);
    SavedRects::Restore(*this, RectElement, 9600, 7200);
    SavedRects::KeepLive(*this, RectElement);
}

bool frmReport::QueryUnload() {
    if (UnsavedContent) {
        const auto& t = LanguageManager::LangText;
        General::MessageRequest ask;
        ask.kind = General::MessageKind::Warning | General::MessageKind::ExtraButton;
        ask.title = t[509];
        ask.text = t[507];
        ask.extraCaption = t[53];
        ask.closeCaption = t[52];
        ask.wait = true;
        if (General::ShowMessage(ask) == 1) {
            ReportShared::RptCloseCancel = 1;
            return true;
        }
    }
    ReportShared::RptCloseCancel = 0;
    return false;
}

void frmReport::Unload() {
    RptWinState = 0;
    SavedRects::Forget(RectElement);
}
