// The report object page: its controls on the tools panel's object page, the loading of an object
// for its kind, the information block's ticks and the page's texts. What the page shows is composed
// in PropertyPanel; here the controls are set.
#include "reports/ReportObjectPanel.h"

#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "data/Workspace.h"
#include "platform/Twips.h"
#include "reports/ObjectPageControls.h"
#include "reports/PropertyPanel.h"
#include "reports/Report.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>

using namespace ReportShared;
using namespace ObjectPageControls;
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
} // namespace

RptObject* ReportObjectPanel::record(const RptSelection& sel) {
    if (!IsKind(sel.kind) || sel.index < 0 || sel.index > LastIndex(sel.kind)) return nullptr;
    if (sel.page < 0 || sel.page > MaxPage) return nullptr;
    return &report_.RptObjs[sel.page][sel.kind + sel.index];
}

// The object the object page works on: the one it names, whichever path loaded it, and none while it
// names none. The editor's selection reaches the page only through a load, so an edit never goes to
// an object the page does not show.
RptObject* ReportObjectPanel::selected() {
    return rptNamed_ ? record(rptSelection_) : nullptr;
}

ReportObjectPanel::ReportObjectPanel(Workspace& ws, Report& report, QWidget* p)
    : QObject(p), ws_(ws), report_(report) {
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
    // Its frame drawn as filled bands a pixel deep, which cover one of the screen's pixels however the
    // box falls on them (the style's lines on the box's edges are lost where a desktop's larger font
    // scales the panel by a fraction).
    txtString->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; background: white; }")
                                 .arg(txtString->palette().color(QPalette::Window).darker(140).name()));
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
    connectHandlers();
    // The report editor tells the page what to show again.
    connect(&report_.notices(), &Notices::reportSelectionChanged, this, &ReportObjectPanel::ReloadRptTool);
}

void ReportObjectPanel::connectHandlers() {
    connect(achkBorder, &QCheckBox::clicked, this, &ReportObjectPanel::achkBorder_Click);
    connect(achkInfoTitle, &QCheckBox::clicked, this, &ReportObjectPanel::achkInfoTitle_Click);
    connect(achkInfoStacked, &QCheckBox::clicked, this, &ReportObjectPanel::achkInfoStacked_Click);
    const std::pair<QComboBox*, void (ReportObjectPanel::*)(int)> lists[] = {
        {scmbObjGroup, &ReportObjectPanel::scmbObjGroup_Click},
        {scmbObjForeColor, &ReportObjectPanel::scmbObjForeColor_Click},
        {scmbObjBackColor, &ReportObjectPanel::scmbObjBackColor_Click},
        {scmbFont, &ReportObjectPanel::scmbFont_Click},
        {scmbFontSize, &ReportObjectPanel::scmbFontSize_Click},
        {scmbInfoType, &ReportObjectPanel::scmbInfoType_Click}};
    for (const auto& [box, handler] : lists) {
        // Copied under a name of its own: older compilers cannot capture a structured binding.
        const auto call = handler;
        connect(box, &QComboBox::activated, this, [this, call](int row) { (this->*call)(row + 1); });
    }
    // Text boxes answer every change of their text, the program's too.
    connect(txtObjName, &QLineEdit::textChanged, this, &ReportObjectPanel::txtObjName_Change);
    connect(txtString, &QPlainTextEdit::textChanged, this, &ReportObjectPanel::txtString_Change);
    connect(txtInitPage, &QLineEdit::textChanged, this, &ReportObjectPanel::txtInitPage_Change);
}

void ReportObjectPanel::ShowStartState() {
    {
        const QSignalBlocker quiet(scmbFontSize);
        scmbFontSize->clear();
        for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20"})
            scmbFontSize->addItem(QString::fromLatin1(size));
        scmbFontSize->setCurrentIndex(1); // the list's entry 2
    }
    shpForeColor->setBorderColor(Qt::black);
    shpBackColor->setBorderColor(Qt::black);
    txtObjName->setEnabled(false);
    scmbObjGroup->setEnabled(true);
    lblObjectProp[1]->setEnabled(true);
    lblObjectProp[1]->show();
    shpGroup->show();
    shpGroup->setFillColor(Qt::black);
    for (QWidget* w : std::initializer_list<QWidget*>{scmbObjForeColor, scmbObjBackColor, txtString, scmbFont,
                                                      scmbFontSize, achkBorder, achkInfoTitle,
                                                      achkInfoStacked, scmbInfoType, picInfoData}) {
        w->setEnabled(false);
        w->hide();
    }
    shpForeColor->hide();
    shpBackColor->hide();
    for (int k = 2; k <= 5; ++k) {
        lblObjectProp[k]->setEnabled(false);
        lblObjectProp[k]->hide();
    }
    for (QCheckBox* box : achkInfoData) {
        box->setEnabled(false);
        box->hide();
    }
    // Nothing named yet: the group's list is in sight but takes no choice.
    showNoRptObject();
}

// The object's titles and the choices of its lists.
void ReportObjectPanel::ApplyTexts() {
    using WindowTexts::Property::Caption;
    WindowTexts::Apply({
        {lblObjectProp[0], Caption, Txt::PropName},
        {lblObjectProp[1], Caption, Txt::PropGroup},
        {lblObjectProp[2], Caption, Txt::PropTextColour},
        {lblObjectProp[3], Caption, Txt::PropBackgroundColour},
    });
    const auto& t = LanguageManager::LangText();
    QStringList groups;
    for (char letter = 'A'; letter <= 'I'; ++letter)
        groups << t[Txt::PropColourByGroup] + QLatin1Char(' ') + QLatin1Char(letter);
    {
        const QSignalBlocker quiet(scmbObjGroup);
        scmbObjGroup->clear();
        scmbObjGroup->addItem(t[Txt::PropNoGroup]);
        scmbObjGroup->addItems(groups);
        scmbObjGroup->setCurrentIndex(1);
    }
    fillList(scmbFont,
             {QStringLiteral("Arial"), QStringLiteral("Verdana"), QStringLiteral("Times New Roman"),
              QStringLiteral("Courier"), t[Txt::PropOtherFont]},
             1);
    fillList(scmbObjForeColor,
             {t[Txt::PropBlack], t[Txt::PropWhite], t[Txt::PropGrey], t[Txt::PropOtherColour]}, 1);
    fillList(scmbObjBackColor,
             {t[Txt::PropBlack], t[Txt::PropWhite], t[Txt::PropGrey], t[Txt::PropOtherColour]}, 2);
    fillList(scmbInfoType,
             {t[Txt::PropPage], t[Txt::PropDateTime], t[Txt::PropAlarmThresholds], t[Txt::PropStatistics],
              t[Txt::PropAlarmZoneCounts], t[Txt::PropAlarmZonePercentages], t[Txt::PropDataSource],
              t[Txt::PropCommentsRange]},
             0);
    {
        const QSignalBlocker quiet(scmbObjBackColor);
        scmbObjBackColor->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(txtObjName);
        txtObjName->setText(t[Txt::GridNone]);
    }
}

void ReportObjectPanel::LoadRptTool(int16_t SelObject, int16_t SelIndex) {
    loadRptObject(SelObject, SelIndex, true);
}

void ReportObjectPanel::ReloadRptTool() {
    // The editor's selection on the page it shows; with the editor closed, no object: the page
    // edits nothing that no window shows.
    const Report::EditorView& editor = report_.editorView;
    const RptObject* r = editor.loaded ? record({editor.selKind, editor.selIndex, editor.page}) : nullptr;
    if (r && r->Used)
        loadRptObject(editor.selKind, editor.selIndex, false);
    else
        showNoRptObject();
}

void ReportObjectPanel::RetextRptTool() {
    const RptObject* r = selected();
    if (rptNamed_ && r && r->Used) loadRptObject(rptSelection_.kind, rptSelection_.index, false);
}

void ReportObjectPanel::showObjectControls(int16_t kind, bool enabled) {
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

void ReportObjectPanel::showNoRptObject() {
    rptNamed_ = false;
    showObjectControls(-1, false);
    {
        const QSignalBlocker quiet(txtObjName);
        txtObjName->setText(LanguageManager::LangText()[Txt::GridNone]);
    }
    txtObjName->setEnabled(false);
    // The group stays in sight, as after the panel's load, but takes no choice.
    for (QWidget* w : {static_cast<QWidget*>(lblObjectProp[1]), static_cast<QWidget*>(scmbObjGroup),
                       static_cast<QWidget*>(shpGroup)})
        w->setVisible(true);
    for (QCheckBox* box : achkInfoData) box->setEnabled(false);
    txtInitPage->setEnabled(false);
}

void ReportObjectPanel::loadRptObject(int16_t kind, int16_t index, bool toFront) {
    if (!IsKind(kind) || index < 0 || index > LastIndex(kind)) return;
    // The objects are the editor's: with it closed the page names none.
    if (!report_.editorView.loaded) {
        showNoRptObject();
        return;
    }
    // From here on the page names this object, and its edits change it.
    rptSelection_ = {kind, index, report_.editorView.page};
    rptNamed_ = true;
    RptObject& r = report_.RptObjs[rptSelection_.page][kind + index];
    const auto& t = LanguageManager::LangText();
    const PropertyPanel::KindView v = PropertyPanel::ViewOf(kind);
    // 1. and 2. The name (its handler finds the same name and changes nothing) and the keep mark.
    txtObjName->setEnabled(true);
    txtObjName->setText(r.Name);
    emit report_.notices().reportObjectLoaded(rptSelection_.page, kind, index);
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
    // 5. The page to the front, unless its host keeps the statistics in front.
    if (toFront) emit frontWanted();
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

void ReportObjectPanel::ShowRptGroup(int16_t SelObject, int16_t SelIndex) {
    if (!IsKind(SelObject) || SelIndex < 0 || SelIndex > LastIndex(SelObject)) return;
    const RptObject& r = report_.RptObjs[rptSelection_.page][SelObject + SelIndex];
    shpGroup->setBorderColor(Qt::black);
    fill(shpGroup, GroupColor(r.Group));
    select(scmbObjGroup, r.Group + 1);
}

void ReportObjectPanel::placeInfoChecks() {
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

void ReportObjectPanel::ShowRptInfoChecks(int32_t SelectedItemIndex) {
    RptObject* r = selected();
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
