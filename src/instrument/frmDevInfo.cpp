/*
 * Builds and fills the instrument information window. A dark title sits above a picture box with a
 * drawn gradient that holds three group titles, each underlined by two lines, and a tag and value
 * label for each row. The auto-show check box and two buttons sit below. Load lays everything out
 * in twips, docks the window against the main frame, applies the language texts and reads the row
 * values once from DevInfoRows. The check box starts from the Options bit, and only xcmdClose
 * writes it back before unloading; resizeEvent pins the window to FormWidth by FormHeight.
 */
#include "instrument/frmDevInfo.h"

#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "core/VisualEffects.h"
#include "instrument/DevInfoRows.h"
#include "instrument/InstrumentTexts.h"
#include "link/MainStatus.h"
#include "platform/Colors.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Colours are BGR integers, turned into QColor by Colors::FromBgr.
constexpr int32_t TitleColor = 0x89C6FD;
constexpr int32_t ButtonColor = 0xB3BFC6;
constexpr int32_t SeparatorColor = 0xD3CFC1;
constexpr double InfoTop = 600;
constexpr double InfoHeight = 4450;
// This is the row pitch in twips. Each row's labels take 60 less, and a left-column separator sits
// 45 above the next row.
constexpr double RowHeight = 450;
// Where each row stands inside the information area: the hardware rows down the left half, the
// software and data-logger rows down the right half.
struct RowPlace {
    double left;
    double top;
};
// Rows 0-7 fill the left column, 8-11 the right column's upper part, and 12 on its lower part. For
// example, row 9 is at (5000, 1010) and row 13 at (5000, 3210); each group starts 500 below its
// title's top in Load.
RowPlace rowPlace(int row) {
    if (row < 8) return {150, 560 + RowHeight * row};
    if (row < 12) return {5000, 560 + RowHeight * (row - 8)};
    return {5000, 2760 + RowHeight * (row - 12)};
}

// Every label's style sets a transparent background so the gradient behind it shows through.
QString textColor(int32_t bgr) {
    return QStringLiteral("color: %1; background: transparent;").arg(Colors::FromBgr(bgr).name());
}
} // namespace

frmDevInfo::frmDevInfo() {
    buildDarkTitle(TitleColor);
    QFont titleFont = lblFormTitle->font();
    // The title is 1.3 times its inherited size; for example, 9 points become 11.7.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblFormTitle->setFont(titleFont);

    picInfo = new PictureBox(this);
    installDragHandle(picInfo);
    for (int g = 0; g < 3; ++g) {
        lblInfoTitle[g] = new QLabel(picInfo);
        lblInfoTitle[g]->setTextFormat(Qt::PlainText);
        lblInfoTitle[g]->setStyleSheet(textColor(TitleColor) + QStringLiteral("font-weight: bold;"));
    }
    for (int k = 0; k < 6; ++k) {
        LneTitle[k] = new Line(picInfo);
        // Even-indexed lines take the title colour and odd ones white. Load puts each pair 30
        // twips apart under one title, so every title has a coloured line above a white one.
        LneTitle[k]->setColor(k % 2 == 0 ? Colors::FromBgr(TitleColor) : QColor(Qt::white));
    }
    for (int i = 0; i < DevInfoRows::RowCount; ++i) {
        lblDevTag[i] = new QLabel(picInfo);
        lblDevInfo[i] = new QLabel(picInfo);
        for (QLabel* label : {lblDevTag[i], lblDevInfo[i]}) {
            label->setTextFormat(Qt::PlainText);
            label->setStyleSheet(textColor(0xFFFFFF));
        }
    }
    // There are only eight separators, one under each left-column row.
    for (Line*& line : LneDevDescript) {
        line = new Line(picInfo);
        line->setColor(Colors::FromBgr(SeparatorColor));
    }
    chkAutoInfo = new QCheckBox(this);
    chkAutoInfo->setStyleSheet(textColor(0xFFFFFF));
    xcmdMakeReport = new QPushButton(this);
    xcmdClose = new QPushButton(this);
    // A disabled button shows its text greyed, as the platform's buttons do.
    for (QPushButton* button : {xcmdMakeReport, xcmdClose})
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; }"
                                             "QPushButton:disabled { color: #7a7a7a; }")
                                  .arg(Colors::FromBgr(ButtonColor).name()));
    connect(xcmdClose, &QPushButton::clicked, this, &frmDevInfo::xcmdClose_Click);
    setDialogButtons(xcmdClose, xcmdClose);
}

void frmDevInfo::Load() {
    // The look: the title, the information area's gradient (kept in the box), the rows and lines.
    placeTwips(lblFormTitle, 300, 60, 9000, 450);
    placeTwips(picInfo, 0, InfoTop, FormWidth, InfoHeight);
    // The box is cleared first, so the gradient is drawn on an empty surface each time Load runs.
    picInfo->clear();
    VisualEffects::DrawGradient(picInfo->surface(), static_cast<int32_t>(FormWidth),
                                static_cast<int32_t>(InfoHeight), 0x1A2123, 0x635B49, 0);
    // These are the group title tops; 60 and 2260 put the titles 500 above their rows' first tops
    // of 560 and 2760.
    const RowPlace titles[3] = {{150, 60}, {5000, 60}, {5000, 2260}};
    for (int g = 0; g < 3; ++g) {
        placeTwips(lblInfoTitle[g], titles[g].left, titles[g].top, 4600, 330);
        placeTwips(LneTitle[2 * g], titles[g].left, titles[g].top + 360, 4600, 15);
        placeTwips(LneTitle[2 * g + 1], titles[g].left, titles[g].top + 390, 4600, 15);
    }
    for (int i = 0; i < DevInfoRows::RowCount; ++i) {
        const RowPlace at = rowPlace(i);
        placeTwips(lblDevTag[i], at.left, at.top, 2200, RowHeight - 60);
        placeTwips(lblDevInfo[i], at.left + 2250, at.top, 2350, RowHeight - 60);
    }
    // Separators are placed only under the first eight rows, each 45 twips above the row's bottom.
    for (int k = 0; k < 8; ++k) {
        const RowPlace at = rowPlace(k);
        placeTwips(LneDevDescript[k], at.left, at.top + RowHeight - 45, 4600, 15);
    }
    placeTwips(chkAutoInfo, 300, 5250, 5200, 400);
    placeTwips(xcmdMakeReport, 5700, 5220, 1850, 450);
    placeTwips(xcmdClose, 7700, 5220, 1850, 450);

    // Against the main window's right edge, a little above its middle.
    setFixedSizeTwips(FormWidth, FormHeight);
    // Without a main frame, the window keeps the position it has.
    if (const MdiFrame* frame = MdiFrame::instance())
        moveTwips(frame->widthTwips() - FormWidth, (frame->heightTwips() - FormHeight) / 2 - 1000);

    InstrumentTexts::ApplyDevInfoTexts(*this);
    // The values are read once here and do not follow later changes while the window stays open.
    const auto values = DevInfoRows::Values(MainStatus::Get().ModelNameSep);
    for (int i = 0; i < DevInfoRows::RowCount; ++i) lblDevInfo[i]->setText(values[i]);
    // The check box shows whether AutoInfoBit is set in the Options bits.
    chkAutoInfo->setChecked(ConfigManager::CfgBits(CfgS::Options) & DevInfoRows::AutoInfoBit);
}

void frmDevInfo::xcmdClose_Click() {
    // WithAutoInfo gives the Options bits with the auto-info bit taken from the check box, and
    // that result is stored before the window unloads.
    ConfigManager::SetCfgBits(CfgS::Options, DevInfoRows::WithAutoInfo(ConfigManager::CfgBits(CfgS::Options),
                                                                       chkAutoInfo->isChecked()));
    unload();
}

void frmDevInfo::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    // The window keeps its size whatever resized it.
    const QSize size(Twips::toPx(FormWidth), Twips::toPx(FormHeight));
    // Comparing first means setFixedSizeTwips runs only when the size differs from the fixed one,
    // not on every resize event.
    if (this->size() != size) setFixedSizeTwips(FormWidth, FormHeight);
}
