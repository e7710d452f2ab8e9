// The report group's object page: the properties of the selected report object, shown for its kind
// and edited in place. What the page shows and what an edit writes is composed in PropertyPanel;
// here the controls are read and set.
#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "platform/ChildWindow.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/Label.h"
#include "platform/Pictures.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "reports/PageSetupPanel.h"
#include "reports/PropertyPanel.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportFile.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>

using namespace ReportShared;
using PropertyPanel::BackList;

namespace {
constexpr double Row = 255;
constexpr double ListHeight = 300;
constexpr double Circle = 255;
// The captions' column ends where the values' column starts.
constexpr double ValueLeft = 1800;
// The ticks' box across the page, standing on the page's foot.
constexpr double InfoDataWidth = 3375;
constexpr double InfoDataHeight = 1335;
constexpr double InfoDataBottom = 6120 + InfoDataHeight;
// The right edge of the page's controls.
constexpr double RightEdge = 3615;

void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

// The captions of the three lists, each left of its list (its top in twips); a caption wider than its
// column breaks into lines at its spaces, from its list's top downwards.
constexpr double ListTops[3] = {600, 1320, 1680};
void fitListCaption(QLabel* caption, double listTop) {
    const int width = Twips::toPx(ValueLeft - 60);
    const bool wraps = caption->fontMetrics().horizontalAdvance(caption->text()) > width;
    caption->setWordWrap(wraps);
    if (!wraps) {
        place(caption, 60, listTop + 50, ValueLeft - 60, Row);
        return;
    }
    caption->setGeometry(Twips::toPx(60), Twips::toPx(listTop), width,
                         std::max(Twips::toPx(Row), caption->heightForWidth(width)));
}

void showOn(QWidget* control, bool on) {
    control->setVisible(on);
    control->setEnabled(on);
}

// Fills a list without running its selection handler; selects entry `selected` (from 1, 0 none).
void fillList(QComboBox* list, const QStringList& texts, int selected) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(selected - 1);
}

// Selects entry `entry` (from 1; 0 or an entry the list lacks selects none).
void select(QComboBox* list, int entry) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(entry >= 1 && entry <= list->count() ? entry - 1 : -1);
}

// A list whose text may be any name or size, not only one of its entries.
void showText(QComboBox* list, const QString& text) {
    const QSignalBlocker quiet(list);
    list->setEditText(text);
}

void tick(QCheckBox* box, bool on) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void fill(Shape* circle, int32_t color) {
    circle->setFillColor(Colors::FromBgr(color));
}

// The object the object page works on: the one it names, whichever path loaded it. The editor's
// selection reaches the page only through a load, so an edit never goes to an object the page does
// not show.
frmTools::RptSelection Sel(const frmTools& w) {
    return w.rptSelection_;
}

// The page the editor shows, or the page the panel last followed while the editor is closed.
int16_t EditorPage(const frmTools& w) {
    const Report::EditorView& editor = w.report_.editorView;
    return editor.loaded ? editor.page : w.rptSelection_.page;
}

// The selected object's record on the current page; null when the selection names no slot.
RptObject* Selected(frmTools& w) {
    const frmTools::RptSelection sel = Sel(w);
    if (!IsKind(sel.kind) || sel.index < 0 || sel.index > LastIndex(sel.kind)) return nullptr;
    if (sel.page < 0 || sel.page > MaxPage) return nullptr;
    return &w.report_.RptObjs[sel.page][sel.kind + sel.index];
}

bool IsLine(int16_t kind) {
    return kind == KindLineX || kind == KindLineY;
}

// The object the panel names drawn again from its record while the editor shows it; the report
// counts as changed either way.
void Refresh(frmTools& w) {
    w.report_.RptSaved = false;
    emit Notices::get().reportObjectChanged(Sel(w).page, Sel(w).kind, Sel(w).index);
}

// An information block's text after an edit of its user text or page offset, on the page at once.
void RecomposeInfo(frmTools& w, RptObject& r) {
    const frmTools::RptSelection sel = Sel(w);
    r.Caption = ReportContent::ComposeInfo(
        w.report_, w.ws_, r, sel.index, ReportContent::CurrentInfoInputs(sel.page, w.report_.RptPageCount));
    if (RptWinState == WinState::NotLoaded) return;
    emit Notices::get().reportObjectTextChanged(sel.page, KindInfo, sel.index);
}

std::optional<int32_t> AskColor(int32_t current) {
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Color;
    request.color = PropertyPanel::CircleColor(current);
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted) return std::nullopt;
    return chosen.color;
}
} // namespace

void frmTools::buildObjectPage(QWidget* p) {
    // A white page with black texts.
    QPalette white = p->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    p->setPalette(white);
    static constexpr double separators[5] = {120, 1080, 2160, 3960, 5040};
    for (int k = 0; k < 5; ++k) {
        lneObjectSep[k] = new Line(p);
        lneObjectSep[k]->setColor(Colors::FromBgr(0xC0C0C0));
        place(lneObjectSep[k], 0, separators[k], 3735, 15);
    }
    // The captions left of their values; the information list's caption stands above it, the list
    // taking the page's width for its longer entries.
    static constexpr double labelAt[6][3] = {{-120, 260, ValueLeft},     {60, 650, ValueLeft - 60},
                                             {60, 1370, ValueLeft - 60}, {60, 1730, ValueLeft - 60},
                                             {60, 5090, 3435},           {120, 5880, 3375}};
    for (int k = 0; k < 6; ++k) {
        lblObjectProp[k] = new QLabel(p);
        lblObjectProp[k]->setTextFormat(Qt::PlainText);
        place(lblObjectProp[k], labelAt[k][0], labelAt[k][1], labelAt[k][2], Row);
    }
    lblObjectProp[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtObjName = new QLineEdit(p);
    place(txtObjName, ValueLeft, 240, 3675 - ValueLeft, 285);
    const auto list = [p](double left, double top, double width) {
        auto* c = new QComboBox(p);
        place(c, left, top, width, ListHeight);
        return c;
    };
    const auto circle = [p](double top) {
        auto* s = new Shape(p);
        place(s, 3420, top, Circle, Circle);
        return s;
    };
    scmbObjGroup = list(ValueLeft, 600, 1560);
    shpGroup = circle(630);
    scmbObjForeColor = list(ValueLeft, 1320, 1560);
    shpForeColor = circle(1350);
    scmbObjBackColor = list(ValueLeft, 1680, 1560);
    shpBackColor = circle(1710);
    txtString = new QPlainTextEdit(p);
    txtString->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtString->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtString, 120, 2400, 3375, 885);
    scmbFont = list(120, 3480, 2175);
    scmbFontSize = list(2520, 3480, 975);
    // The font and size lists show any name or size, not only their entries.
    for (QComboBox* named : {scmbFont, scmbFontSize}) {
        named->setEditable(true);
        named->lineEdit()->setReadOnly(true);
    }
    achkBorder = new QCheckBox(p);
    place(achkBorder, 240, 4200, 2655, Row);
    achkInfoStacked = new QCheckBox(p);
    place(achkInfoStacked, 2280, 4200, 1335, Row);
    achkInfoTitle = new QCheckBox(p);
    place(achkInfoTitle, 240, 4560, 2895, Row);
    scmbInfoType = list(120, 5370, RightEdge - 120);
    scmbInfoType->setMaxVisibleItems(9);
    picInfoData = new QWidget(p);
    place(picInfoData, 120, InfoDataBottom - InfoDataHeight, InfoDataWidth, InfoDataHeight);
    for (int k = 0; k < 6; ++k) {
        achkInfoData[k] = new QCheckBox(picInfoData);
        connect(achkInfoData[k], &QCheckBox::clicked, this, [this, k] { achkInfoData_Click(k); });
    }
    placeInfoChecks();
    txtInitPage = new QLineEdit(picInfoData);
    place(txtInitPage, 1800, 840, 855, 285);
    showOn(txtInitPage, false);

    connect(achkBorder, &QCheckBox::clicked, this, &frmTools::achkBorder_Click);
    connect(achkInfoTitle, &QCheckBox::clicked, this, &frmTools::achkInfoTitle_Click);
    connect(achkInfoStacked, &QCheckBox::clicked, this, &frmTools::achkInfoStacked_Click);
    const std::pair<QComboBox*, void (frmTools::*)(int)> lists[] = {
        {scmbObjGroup, &frmTools::scmbObjGroup_Click},
        {scmbObjForeColor, &frmTools::scmbObjForeColor_Click},
        {scmbObjBackColor, &frmTools::scmbObjBackColor_Click},
        {scmbFont, &frmTools::scmbFont_Click},
        {scmbFontSize, &frmTools::scmbFontSize_Click},
        {scmbInfoType, &frmTools::scmbInfoType_Click}};
    for (const auto& [box, handler] : lists) {
        // Copied under a name of its own: older compilers cannot capture a structured binding.
        const auto call = handler;
        connect(box, &QComboBox::activated, this, [this, call](int row) { (this->*call)(row + 1); });
    }
    // Text boxes answer every change of their text, the program's too.
    connect(txtObjName, &QLineEdit::textChanged, this, &frmTools::txtObjName_Change);
    connect(txtString, &QPlainTextEdit::textChanged, this, &frmTools::txtString_Change);
    connect(txtInitPage, &QLineEdit::textChanged, this, &frmTools::txtInitPage_Change);
}

void frmTools::LoadRptTool(int16_t SelObject, int16_t SelIndex) {
    loadRptObject(SelObject, SelIndex, true);
}

void frmTools::ReloadRptTool() {
    // The editor's selection on the page it shows; with the editor closed, the object last named.
    const Report::EditorView& editor = report_.editorView;
    if (editor.loaded) rptSelection_ = {editor.selKind, editor.selIndex, editor.page};
    const RptObject* r = Selected(*this);
    if (r && r->Used)
        loadRptObject(Sel(*this).kind, Sel(*this).index, false);
    else
        showNoRptObject();
}

void frmTools::RetextRptTool() {
    const RptObject* r = Selected(*this);
    if (rptNamed_ && r && r->Used) loadRptObject(Sel(*this).kind, Sel(*this).index, false);
}

void frmTools::showObjectControls(int16_t kind, bool enabled) {
    const PropertyPanel::KindView v = PropertyPanel::ViewOf(kind);
    const auto put = [enabled](QWidget* w, bool on) {
        w->setVisible(on);
        w->setEnabled(on && enabled);
    };
    for (QWidget* w : {static_cast<QWidget*>(lblObjectProp[1]), static_cast<QWidget*>(scmbObjGroup),
                       static_cast<QWidget*>(shpGroup)})
        put(w, v.group != 0);
    for (QWidget* w : {static_cast<QWidget*>(lblObjectProp[2]), static_cast<QWidget*>(scmbObjForeColor),
                       static_cast<QWidget*>(shpForeColor)})
        put(w, v.fore != 0);
    put(lblObjectProp[3], v.back != 0);
    put(scmbObjBackColor, v.back != 0);
    put(shpBackColor, v.backCircle);
    put(txtString, v.text);
    put(scmbFont, v.font);
    put(scmbFontSize, v.font);
    put(achkBorder, v.border != 0);
    put(achkInfoTitle, v.title != 0);
    put(achkInfoStacked, v.stacked != 0);
    put(lblObjectProp[4], v.type != 0);
    put(scmbInfoType, v.type != 0);
    put(lblObjectProp[5], v.heading != 0);
    put(picInfoData, v.items);
    for (size_t k = 0; k < 6; ++k)
        if (v.checks[k] != PropertyPanel::Untouched)
            put(achkInfoData[k], v.checks[k] != PropertyPanel::Hidden);
}

void frmTools::showNoRptObject() {
    rptNamed_ = false;
    showObjectControls(-1, false);
    {
        const QSignalBlocker quiet(txtObjName);
        txtObjName->setText(LanguageManager::LangText[Txt::GridNone]);
    }
    txtObjName->setEnabled(false);
    // The group stays in sight, as after the panel's load, but takes no choice.
    for (QWidget* w : {static_cast<QWidget*>(lblObjectProp[1]), static_cast<QWidget*>(scmbObjGroup),
                       static_cast<QWidget*>(shpGroup)})
        w->setVisible(true);
    for (QCheckBox* box : achkInfoData) box->setEnabled(false);
    txtInitPage->setEnabled(false);
}

void frmTools::loadRptObject(int16_t kind, int16_t index, bool toFront) {
    if (!IsKind(kind) || index < 0 || index > LastIndex(kind)) return;
    // From here on the page names this object, and its edits change it.
    rptSelection_ = {kind, index, EditorPage(*this)};
    rptNamed_ = true;
    RptObject& r = report_.RptObjs[Sel(*this).page][kind + index];
    const auto& t = LanguageManager::LangText;
    const PropertyPanel::KindView v = PropertyPanel::ViewOf(kind);
    // 1. and 2. The name (its handler finds the same name and changes nothing) and the keep mark.
    txtObjName->setEnabled(true);
    txtObjName->setText(r.Name);
    emit Notices::get().reportObjectLoaded(Sel(*this).page, kind, index);
    // 3. and 4. The base captions that the kinds change (the back colour list is filled with the
    // colours below).
    const BackList backList = PropertyPanel::BackListOf(kind);
    lblObjectProp[1]->setText(t[v.group != 0 ? v.group : Txt::PropGroup]);
    lblObjectProp[2]->setText(t[v.fore != 0 ? v.fore : Txt::PropTextColour]);
    lblObjectProp[3]->setText(t[v.back != 0 ? v.back : Txt::PropBackgroundColour]);
    for (int k = 1; k <= 3; ++k) fitListCaption(lblObjectProp[k], ListTops[k - 1]);
    lblObjectProp[4]->setText(t[v.type != 0 ? v.type : Txt::PropInformation]);
    lblObjectProp[5]->setText(v.heading > 0 ? t[v.heading] : QString());
    lblObjectProp[5]->setFrameShape(QFrame::NoFrame);
    achkBorder->setText(t[Txt::PropBorder]);
    achkInfoTitle->setText(t[v.title != 0 ? v.title : Txt::PropItemTitles]);
    achkInfoStacked->setText(t[v.stacked != 0 ? v.stacked : Txt::PropStacked]);
    // The right tick of the border's row as wide as its caption, its right edge kept on the page.
    const double stackedWidth = std::max(1335.0, Twips::fromPx(achkInfoStacked->sizeHint().width()));
    place(achkInfoStacked, std::min(2280.0, RightEdge - stackedWidth), 4200, stackedWidth, Row);
    showOn(txtInitPage, false);
    // 5. The page to the front, unless the statistics are.
    using ToolsShared::ToolGroup;
    using ToolsShared::ToolGroupTab;
    if (toFront && !(ToolGroup == ToolsShared::GroupAnalysis &&
                     ToolGroupTab[ToolsShared::GroupAnalysis] == ToolsShared::TabStatistics)) {
        ToolGroup = ToolsShared::GroupReports;
        ToolGroupTab[ToolsShared::GroupReports] = ToolsShared::TabObject;
        LoadTabContainer(ToolGroup, ToolGroupTab[ToolsShared::GroupReports]);
    }
    // 6. and 7. The group, then what the kind shows and holds.
    fill(shpGroup, GroupColor(r.Group));
    showObjectControls(kind, true);
    if (v.group != 0) ShowRptGroup(kind, index);
    if (v.border != 0) tick(achkBorder, (r.Flags & FlagBorder) != 0);
    if (v.font) {
        showText(scmbFont, r.FontName);
        showText(scmbFontSize, QString::number(r.FontSize));
    }
    for (size_t k = 0; k < 6; ++k)
        if (v.checks[k] > 0) achkInfoData[k]->setText(t[v.checks[k]]);
    placeInfoChecks();
    switch (kind) {
    case KindText:
        fillList(scmbInfoType, PropertyPanel::AlignmentTexts(), r.Mode);
        txtString->setPlainText(BoxLineBreaks(r.Caption));
        for (size_t k = 0; k < 4; ++k) tick(achkInfoData[k], (r.Flags & PropertyPanel::StyleBits[k]) != 0);
        break;
    case KindGrid:
        tick(achkInfoTitle, (r.Flags & FlagGridHeaders) != 0);
        tick(achkInfoStacked, (r.Flags & FlagCountFromOne) != 0);
        break;
    case KindGraph:
        for (size_t k = 0; k < 6; ++k)
            tick(achkInfoData[k], (r.GraphFlags & PropertyPanel::GraphCheckBits[k]) != 0);
        tick(achkInfoTitle, (r.GraphFlags & PropertyPanel::GraphOutlineBit) != 0);
        break;
    case KindImage:
        fillList(scmbInfoType, PropertyPanel::SourceTexts(), r.Mode);
        tick(achkInfoTitle, (r.Flags & FlagBold) != 0);
        if (scmbInfoType->currentIndex() + 1 == 2) {
            lblObjectProp[5]->setFrameShape(QFrame::Box);
            lblObjectProp[5]->setText(PropertyPanel::PictureFileLine(r.Caption));
        }
        break;
    case KindInfo:
        fillList(scmbInfoType, PropertyPanel::InfoModeTexts(), r.Mode);
        ShowRptInfoChecks(scmbInfoType->currentIndex() + 1);
        tick(achkInfoTitle, (r.Flags & FlagInfoTitles) != 0);
        tick(achkInfoStacked, (r.Flags & FlagInfoStacked) != 0);
        txtString->setPlainText(BoxLineBreaks(r.UserText));
        for (size_t k = 0; k < 6; ++k) tick(achkInfoData[k], (r.Items & (1u << k)) != 0);
        txtInitPage->setText(QString::number(r.RowFrom));
        break;
    default:
        break;
    }
    // 8. and 9. The colours, by their exact values.
    fill(shpForeColor, r.ForeColor);
    select(scmbObjForeColor, PropertyPanel::ForeEntry(r.ForeColor));
    if (backList == BackList::Thickness) {
        fillList(scmbObjBackColor, PropertyPanel::BackListTexts(backList),
                 PropertyPanel::BackEntry(backList, r.FontSize));
    } else {
        fillList(scmbObjBackColor, PropertyPanel::BackListTexts(backList),
                 PropertyPanel::BackEntry(backList, r.BackColor));
        fill(shpBackColor, PropertyPanel::CircleColor(r.BackColor));
    }
}

void frmTools::ShowRptGroup(int16_t SelObject, int16_t SelIndex) {
    if (!IsKind(SelObject) || SelIndex < 0 || SelIndex > LastIndex(SelObject)) return;
    const RptObject& r = report_.RptObjs[Sel(*this).page][SelObject + SelIndex];
    shpGroup->setBorderColor(Qt::black);
    fill(shpGroup, GroupColor(r.Group));
    select(scmbObjGroup, r.Group + 1);
}

void frmTools::placeInfoChecks() {
    // Two ticks a row, 1575 wide from 120 and 1800; a caption longer than that widens its tick and
    // moves the right one along. A pair of shown ticks too wide for the box takes a row each, the
    // rows then closer together.
    const auto widthOf = [](QCheckBox* box) {
        return std::max(1575.0, Twips::fromPx(box->sizeHint().width()));
    };
    struct Placed {
        QCheckBox* box;
        double left;
    };
    std::vector<std::vector<Placed>> rows;
    for (int pair = 0; pair < 3; ++pair) {
        QCheckBox* left = achkInfoData[pair * 2];
        QCheckBox* right = achkInfoData[pair * 2 + 1];
        const double rightLeft = std::max(1800.0, 120 + widthOf(left) + 60);
        if (left->isHidden() || right->isHidden() || rightLeft + widthOf(right) <= InfoDataWidth) {
            rows.push_back({{left, 120}, {right, rightLeft}});
        } else {
            rows.push_back({{left, 120}});
            rows.push_back({{right, 120}});
        }
    }
    const double pitch = rows.size() > 3 ? 300 : 360;
    for (size_t row = 0; row < rows.size(); ++row)
        for (const Placed& p : rows[row])
            place(p.box, p.left, 120 + pitch * static_cast<double>(row), widthOf(p.box), Row);
    // More rows than the box holds: it grows upward (into the room of the list a graph does not
    // show), its heading above it, so that every tick stays on the page.
    const double height =
        std::max(InfoDataHeight, 120 + pitch * static_cast<double>(rows.size() - 1) + Row + 60);
    place(picInfoData, 120, InfoDataBottom - height, InfoDataWidth, height);
    place(lblObjectProp[5], 120, InfoDataBottom - height - 240, 3375, Row);
}

void frmTools::ShowRptInfoChecks(int32_t SelectedItemIndex) {
    RptObject* r = Selected(*this);
    if (r) r->Mode = static_cast<uint8_t>(SelectedItemIndex);
    for (QCheckBox* box : achkInfoData) showOn(box, true);
    showOn(txtInitPage, false);
    std::array<QString, 6> history;
    for (size_t k = 0; k < 6; ++k) history[k] = ws_.HistoryPairs[k].Label;
    const PropertyPanel::InfoChecks c =
        PropertyPanel::ChecksForMode(SelectedItemIndex, r ? r->Flags : 0, history);
    if (!c.known) return;
    for (size_t k = 0; k < 6; ++k) {
        achkInfoData[k]->setText(c.captions[k]);
        showOn(achkInfoData[k], c.shown[k]);
    }
    placeInfoChecks();
    if (c.fourthTick) tick(achkInfoData[4], *c.fourthTick);
    if (c.pageBox) showOn(txtInitPage, true);
}

void frmTools::achkBorder_Click() {
    RptObject* r = Selected(*this);
    if (!r) return;
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagBorder, achkBorder->isChecked());
    Refresh(*this);
}

void frmTools::achkInfoTitle_Click() {
    RptObject* r = Selected(*this);
    if (!r) return;
    const bool on = achkInfoTitle->isChecked();
    switch (Sel(*this).kind) {
    case KindInfo:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagInfoTitles, on);
        break;
    case KindGraph:
        r->GraphFlags = PropertyPanel::WithBit(r->GraphFlags, PropertyPanel::GraphOutlineBit, on);
        break;
    case KindGrid:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagGridHeaders, on);
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagCountFromOne, achkInfoStacked->isChecked());
        break;
    case KindImage:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagBold, on);
        break;
    default:
        return;
    }
    Refresh(*this);
}

void frmTools::achkInfoStacked_Click() {
    RptObject* r = Selected(*this);
    if (!r) return;
    const int32_t bit = Sel(*this).kind == KindGrid ? FlagCountFromOne : FlagInfoStacked;
    r->Flags = PropertyPanel::WithBit(r->Flags, bit, achkInfoStacked->isChecked());
    Refresh(*this);
}

void frmTools::achkInfoData_Click(int Index) {
    RptObject* r = Selected(*this);
    if (!r) return;
    std::array<bool, 6> ticked{};
    for (size_t k = 0; k < 6; ++k) ticked[k] = achkInfoData[k]->isChecked();
    switch (Sel(*this).kind) {
    case KindText:
        for (size_t k = 0; k < 4; ++k)
            r->Flags = PropertyPanel::WithBit(r->Flags, PropertyPanel::StyleBits[k], ticked[k]);
        break;
    case KindGraph:
        for (size_t k = 0; k < 6; ++k)
            r->GraphFlags =
                PropertyPanel::WithBit(r->GraphFlags, PropertyPanel::GraphCheckBits[k], ticked[k]);
        break;
    case KindInfo:
        r->Items = PropertyPanel::ItemsFromChecks(ticked);
        if (r->Mode == 1 && Index == 4) txtInitPage->setEnabled(ticked[4]);
        break;
    default:
        break;
    }
    Refresh(*this);
}

void frmTools::scmbObjGroup_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r) return;
    r->Group = static_cast<uint8_t>(entry - 1);
    ShowRptGroup(Sel(*this).kind, Sel(*this).index);
    Refresh(*this);
}

void frmTools::scmbObjForeColor_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r) return;
    std::optional<int32_t> color = PropertyPanel::ForeColorOf(entry);
    if (!color) color = AskColor(r->ForeColor);
    if (!color) {
        // Cancelled: the list shows the colour the object keeps.
        select(scmbObjForeColor, PropertyPanel::ForeEntry(r->ForeColor));
        return;
    }
    r->ForeColor = *color;
    fill(shpForeColor, r->ForeColor);
    Refresh(*this);
}

void frmTools::scmbObjBackColor_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r) return;
    // A line's list holds its thickness, whatever a language change put into it since.
    if (IsLine(Sel(*this).kind)) {
        r->FontSize = static_cast<int16_t>(entry);
        shpBackColor->hide();
        Refresh(*this);
        return;
    }
    const BackList list = PropertyPanel::BackListOf(Sel(*this).kind);
    std::optional<int32_t> color = PropertyPanel::BackColorOf(list, entry);
    if (!color) color = AskColor(r->BackColor);
    if (!color) {
        select(scmbObjBackColor, PropertyPanel::BackEntry(list, r->BackColor));
        return;
    }
    r->BackColor = *color;
    fill(shpBackColor, PropertyPanel::CircleColor(r->BackColor));
    Refresh(*this);
}

void frmTools::scmbFont_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r) return;
    if (entry >= 1 && entry <= 4) {
        r->FontName = scmbFont->itemText(entry - 1);
        Refresh(*this);
        return;
    }
    const bool graph = Sel(*this).kind == KindGraph;
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Font;
    request.font = QFont(r->FontName);
    if (r->FontSize > 0) request.font.setPointSizeF(r->FontSize);
    request.font.setBold((r->Flags & FlagBold) != 0);
    request.font.setItalic((r->Flags & FlagItalic) != 0);
    request.font.setUnderline((r->Flags & FlagUnderline) != 0);
    request.font.setStrikeOut((r->Flags & FlagStrike) != 0);
    request.color = graph ? 0 : r->ForeColor;
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted) {
        showText(scmbFont, r->FontName);
        return;
    }
    if (!graph) {
        r->ForeColor = chosen.color;
        fill(shpForeColor, r->ForeColor);
        select(scmbObjForeColor, PropertyPanel::ForeEntry(r->ForeColor));
    }
    const double points = chosen.font.pointSizeF();
    r->FontSize = PropertyPanel::FontSizeOf(points);
    r->FontName = chosen.font.family();
    showText(scmbFontSize, PropertyPanel::FontSizeText(points));
    select(scmbFont, scmbFont->count());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagBold, chosen.font.bold());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagItalic, chosen.font.italic());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagUnderline, chosen.font.underline());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagStrike, chosen.font.strikeOut());
    if (Sel(*this).kind == KindText)
        for (size_t k = 0; k < 4; ++k) tick(achkInfoData[k], (r->Flags & PropertyPanel::StyleBits[k]) != 0);
    Refresh(*this);
}

void frmTools::scmbFontSize_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r || entry < 1 || entry > scmbFontSize->count()) return;
    r->FontSize = static_cast<int16_t>(scmbFontSize->itemText(entry - 1).trimmed().toInt());
    Refresh(*this);
}

void frmTools::scmbInfoType_Click(int entry) {
    RptObject* r = Selected(*this);
    if (!r) return;
    switch (Sel(*this).kind) {
    case KindText:
        r->Mode = static_cast<uint8_t>(entry);
        break;
    case KindInfo:
        if (entry == 9) report_.BuildCellHistory(ws_);
        ShowRptInfoChecks(entry);
        // The ticks show the block's items in its new mode, none of the last mode's ticks: a click
        // on one of them then changes that item alone.
        for (size_t k = 0; k < 6; ++k) tick(achkInfoData[k], (r->Items & (1u << k)) != 0);
        break;
    case KindImage:
        if (!choosePictureSource(entry)) {
            select(scmbInfoType, r->Mode);
            return;
        }
        r->Mode = static_cast<uint8_t>(entry);
        break;
    default:
        break;
    }
    Refresh(*this);
}

bool frmTools::choosePictureSource(int entry) {
    RptObject& r = *Selected(*this);
    const auto& t = LanguageManager::LangText;
    const auto fileLine = [this](const QString& text) {
        lblObjectProp[5]->setFrameShape(text.isEmpty() ? QFrame::NoFrame : QFrame::Box);
        lblObjectProp[5]->setText(text);
    };
    switch (entry) {
    case 1:
        r.Picture = ImageLists::ReportPicture();
        r.Caption = QStringLiteral("!");
        r.UserText.clear();
        fileLine(QString());
        return true;
    case 2: {
        CommonDialog::Request request;
        request.kind = CommonDialog::Kind::Open;
        request.title = t[Txt::GridChoosePicture];
        request.filter = t[Txt::GridPicturesFilter] + t[Txt::GridBitmapFilter] + t[Txt::GridJpegFilter] +
                         t[Txt::AllFilesFilter];
        request.initDir = ConfigManager::CfgText[CfgT::PictureFolder];
        const CommonDialog::Result chosen = CommonDialog::Show(request);
        if (!chosen.accepted || chosen.fileName.isEmpty()) return false;
        const QString name = QFileInfo(chosen.fileName).fileName();
        const QImage picture = Pictures::Read(chosen.fileName); // within the pictures' memory bound
        if (picture.isNull()) {
            General::ShowNotice(General::MessageKind::Warning, t[Txt::ReportEditor],
                                t[Txt::PictureCannotBeShown] + QStringLiteral(" ") + name);
            return false;
        }
        fileLine(PropertyPanel::PictureFileLine(name));
        r.Caption = name;
        r.UserText = chosen.fileName;
        r.Picture = picture;
        // The report file copies this picture beside the report.
        ReportFile::AllowPicture(report_, chosen.fileName);
        return true;
    }
    case 3:
        r.Picture = QImage();
        r.Caption.clear();
        r.UserText.clear();
        fileLine(QString());
        return true;
    default:
        return true;
    }
}

void frmTools::txtObjName_Change() {
    RptObject* r = Selected(*this);
    if (!r || RptWinState != WinState::Open || txtObjName->text() == r->Name) return;
    r->Name = txtObjName->text();
    Refresh(*this);
}

void frmTools::txtString_Change() {
    RptObject* r = Selected(*this);
    if (!r) return;
    // The box shows line breaks as line feeds; the report holds them as CR LF.
    const QString text = ReportLineBreaks(txtString->toPlainText());
    if (Sel(*this).kind == KindText) {
        if (text == r->Caption) return;
        r->Caption = text;
        report_.RptSaved = false;
        emit Notices::get().reportObjectTextChanged(Sel(*this).page, KindText, Sel(*this).index);
    } else if (Sel(*this).kind == KindInfo) {
        if (text == r->UserText) return;
        r->UserText = text;
        report_.RptSaved = false;
        RecomposeInfo(*this, *r);
    }
}

void frmTools::txtInitPage_Change() {
    RptObject* r = Selected(*this);
    if (!r || Sel(*this).kind != KindInfo) return;
    const PropertyPanel::OffsetTyped typed = PropertyPanel::PageOffsetTyped(txtInitPage->text());
    if (typed.cut) {
        txtInitPage->setText(*typed.cut); // runs this handler on the cut text
        return;
    }
    PageSetupPanel::SetTextColor(txtInitPage, !typed.value);
    if (!typed.value || *typed.value == r->RowFrom) return;
    r->RowFrom = *typed.value;
    report_.RptSaved = false;
    RecomposeInfo(*this, *r);
}
