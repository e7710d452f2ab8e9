// The report's page set-up on the tools panel's page: page format, margins and the editor's snap step.
#include "reports/PageSetupPanel.h"

#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "core/WindowTexts.h"
#include "platform/ChildWindow.h"
#include "platform/Colors.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "reports/PageSetup.h"
#include "reports/Report.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>

using namespace ReportShared;

namespace {
// Every position and size passed here is in twips, as are all the numbers the constructor places
// controls with; ChildWindow::placeTwips turns them into the widget's geometry.
void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

// An up-down joined to the right edge of its box, which it never covers.
void placeBeside(QWidget* upDown, const QWidget* box, double width) {
    // QRect::right() is the last pixel inside the box, so the up-down starts on the first pixel
    // past it, with the box's top and height; only its width is converted from twips.
    const QRect at = box->geometry();
    upDown->setGeometry(at.right() + 1, at.top(), Twips::toPx(width), at.height());
}

// Tells when a box loses the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> lost) : QObject(parent), lost_(std::move(lost)) {}

protected:
    // Only a FocusOut event calls the callback, and it runs before the box sees the event;
    // returning false lets every event, the focus-out too, still reach the box.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) lost_();
        return false;
    }

private:
    std::function<void()> lost_;
};

// A margin or the snap step set from the page set-up; a new value is a change of the report.
// Chosen while the editor is closed, it is kept for the editor's next load.
void Changed(Report& rpt) {
    rpt.RptSaved = false;
    if (RptWinState() == WinState::NotLoaded) rpt.RptPageSetupChosen = true;
}
void SetMargin(Report& rpt, int index, float value) {
    // The stored margin is compared before it is written, so typing the value it already has
    // leaves the report counted as saved.
    if (PageSetup::Margin(rpt, index) != value) Changed(rpt);
    PageSetup::Margin(rpt, index) = value;
}
void SetPageGrid(Report& rpt, int16_t grid) {
    // As with a margin, the same snap step typed again marks nothing changed.
    if (rpt.RptPageGrid != grid) Changed(rpt);
    rpt.RptPageGrid = grid;
}

// The small page of the drawing, in twips of the page set-up.
const QRectF SmallPage(1200, 2760, 1155, 1395);
} // namespace

// Only the Text role of a copy of the box's palette changes, so its other colours stay.
void PageSetupPanel::SetTextColor(QLineEdit* box, bool red) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, red ? Colors::FromBgr(0x0000FF) : QColor(Qt::black));
    box->setPalette(p);
}

PageSetupPanel::PageSetupPanel(Report& report, QWidget* page) : QObject(page), report_(report) {
    const auto& t = LanguageManager::LangText();
    // All five labels show their captions as plain text; the fifth is placed later inside the
    // hidden unit picture.
    for (int k = 0; k < 5; ++k) {
        lblPageConfig[k] = new QLabel(page);
        lblPageConfig[k]->setTextFormat(Qt::PlainText);
    }
    place(lblPageConfig[0], 120, 240, 3600, 255);
    place(lblPageConfig[1], 120, 1920, 3600, 255);
    place(lblPageConfig[2], 120, 5040, 3600, 255);
    place(lblPageConfig[3], 120, 5550, 2100, 255);
    for (int k = 0; k < 3; ++k) {
        aoptPageFormat[k] = new QRadioButton(page);
        // The three format buttons stand 360 twips apart from 600 down: 600, 960, 1320.
        place(aoptPageFormat[k], 480, 600 + 360 * k, 3000, 315);
        // The clicked signal comes from the user's clicks only, so ShowPageFormat and
        // ShowPageSetup can check a button without writing the format back to the report.
        connect(aoptPageFormat[k], &QRadioButton::clicked, this,
                [this, k] { aoptPageFormat_Click(report_, int16_t(k)); });
    }
    // A default check until ShowPageSetup, at the end of the constructor, checks the report's own
    // format.
    aoptPageFormat[0]->setChecked(true);
    // Positions in the order of txtMargin (left, right, top, bottom), framing SmallPage: left box
    // 120..855 and right box from 2520 beside the page's 1200..2355; top box ends at 2595 above
    // the page's top 2760, bottom box starts at 4320 below its bottom 4155.
    static constexpr double boxAt[4][2] = {{120, 3240}, {2520, 3240}, {1320, 2280}, {1320, 4320}};
    for (int i = 0; i < 4; ++i) {
        txtMargin[i] = new QLineEdit(page);
        place(txtMargin[i], boxAt[i][0], boxAt[i][1], 735, 315);
        udMargin[i] = new UpDown(page);
        placeBeside(udMargin[i], txtMargin[i], 240);
        // The text is set before textChanged is connected, so building the box writes no margin
        // and marks nothing changed.
        txtMargin[i]->setText(LocaleText(0.7f));
        connect(txtMargin[i], &QLineEdit::textChanged, this, [this, i] { txtMargin_Change(i); });
        // The watcher is a child of its box and goes with it.
        txtMargin[i]->installEventFilter(new FocusWatch(txtMargin[i], [this, i] { txtMargin_LostFocus(i); }));
        connect(udMargin[i], &UpDown::DownClick, this, [this, i] { udMargin_DownClick(i); });
        connect(udMargin[i], &UpDown::UpClick, this, [this, i] { udMargin_UpClick(i); });
    }
    // A small page with its margin frame between the four boxes.
    for (int k = 0; k < 3; ++k) shpPage[k] = new Shape(page);
    shpPage[0]->setFillColor(Colors::FromBgr(0x808080));
    shpPage[0]->setBorderVisible(false);
    // The first shape sits 60 twips right of and below the white page, with the same size; made
    // before it, it lies under it, so only its edge shows.
    place(shpPage[0], 1260, 2820, 1155, 1395);
    shpPage[1]->setFillColor(Qt::white);
    place(shpPage[1], SmallPage.left(), SmallPage.top(), SmallPage.width(), SmallPage.height());
    shpPage[2]->setBorderColor(Colors::FromBgr(0x808080));
    shpPage[2]->setBorderStyle(Qt::DotLine);
    // The dotted frame gets its place from the report's margins only here, not in the lines above.
    DrawSmallPage();
    // As with the margins, the text is there before textChanged is connected.
    txtPageGrid = new QLineEdit(QStringLiteral("100"), page);
    place(txtPageGrid, 2280, 5520, 975, 315);
    udPageGrid = new UpDown(page);
    placeBeside(udPageGrid, txtPageGrid, 240);
    connect(txtPageGrid, &QLineEdit::textChanged, this, &PageSetupPanel::txtPageGrid_Change);
    connect(udPageGrid, &UpDown::DownClick, this, &PageSetupPanel::udPageGrid_DownClick);
    connect(udPageGrid, &UpDown::UpClick, this, &PageSetupPanel::udPageGrid_UpClick);
    // The page unit is always centimetres: its choice stays hidden.
    picPageUnit = new QWidget(page);
    place(picPageUnit, 120, 6720, 3600, 700);
    for (int k = 0; k < 2; ++k) {
        aoptRptUnit[k] = new QRadioButton(picPageUnit);
        place(aoptRptUnit[k], 120 + 1680 * k, 300, 1560, 315);
    }
    // The unit caption moves into the unit picture, so both hide together.
    lblPageConfig[4]->setParent(picPageUnit);
    place(lblPageConfig[4], 0, 0, 3600, 255);
    HideUnitChoice();
    // Only labels 0..3 get captions here; the unit caption and the two unit buttons get theirs
    // from ApplyTexts.
    static constexpr int captions[4] = {Txt::PropPageSetUp, Txt::PropMargins, Txt::PropGeneral,
                                        Txt::PropGridStep};
    for (int k = 0; k < 4; ++k) lblPageConfig[k]->setText(t[captions[k]]);
    // The three format captions are taken as the consecutive text numbers from PropA4.
    for (int k = 0; k < 3; ++k) aoptPageFormat[k]->setText(t[Txt::PropA4 + k]);
    // The panel may open after the editor has loaded or read a report: it shows that report's format,
    // margins and snap step, and its arrows step from them.
    ShowPageSetup();
    // The report editor and the format handler tell it what to show again.
    connect(&report_.notices(), &Notices::reportPageSetupChanged, this, &PageSetupPanel::ShowPageSetup);
    connect(&report_.notices(), &Notices::reportPageFormatChanged, this, &PageSetupPanel::ShowPageFormat);
}

void PageSetupPanel::HideUnitChoice() {
    for (QWidget* hidden : {static_cast<QWidget*>(lblPageConfig[4]), picPageUnit}) {
        // Disabled as well as hidden; the two unit buttons are children of the picture and go with
        // it.
        hidden->setEnabled(false);
        hidden->hide();
    }
}

void PageSetupPanel::ApplyTexts() {
    using WindowTexts::Property::Caption;
    // Unlike the constructor, this also captions the unit label and the two unit buttons.
    WindowTexts::Apply({
        {lblPageConfig[0], Caption, Txt::PropPageSetUp},
        {lblPageConfig[1], Caption, Txt::PropMargins},
        {lblPageConfig[2], Caption, Txt::PropGeneral},
        {lblPageConfig[3], Caption, Txt::PropGridStep},
        {lblPageConfig[4], Caption, Txt::PropMeasuringUnit},
        {aoptPageFormat[0], Caption, Txt::PropA4},
        {aoptPageFormat[1], Caption, Txt::PropLetter},
        {aoptPageFormat[2], Caption, Txt::PropFolio},
        {aoptRptUnit[0], Caption, Txt::PropMillimetres},
        {aoptRptUnit[1], Caption, Txt::PropInches},
    });
}

// The small page's margin frame, and the editor's while the editor is open.
void PageSetupPanel::redrawMargin() {
    // The panel's frame first, then the notice for the editor.
    DrawSmallPage();
    emit report_.notices().reportMarginsChanged();
}

void PageSetupPanel::aoptPageFormat_Click(Report& rpt, int16_t Index) {
    // Only a new format marks a change, but the notice goes out on every click, so ShowPageFormat
    // and the editor's page are drawn again each time.
    if (rpt.RptPageFormat != Index) Changed(rpt);
    rpt.RptPageFormat = Index;
    emit rpt.notices().reportPageFormatChanged();
}

void PageSetupPanel::ShowPageFormat() {
    const int16_t format = report_.RptPageFormat;
    // A format outside 0..2 leaves the buttons as they were; the small page is drawn again in any
    // case.
    if (format >= 0 && format <= 2 && !aoptPageFormat[format]->isChecked()) {
        // Blocks toggled while checking, so listeners hear nothing of a format they already have.
        const QSignalBlocker quiet(aoptPageFormat[format]);
        aoptPageFormat[format]->setChecked(true);
    }
    DrawSmallPage();
}

void PageSetupPanel::txtMargin_Change(int index) {
    QLineEdit* box = txtMargin[index];
    // A text longer than PageSetup::MaxBoxLength is cut; setText runs this handler again on the
    // cut text, and the return keeps the long text from being read as well.
    if (box->text().size() > PageSetup::MaxBoxLength) {
        box->setText(PageSetup::CutToBox(box->text())); // runs this handler on the cut text
        return;
    }
    const PageSetup::MarginEntry entry = PageSetup::MarginTyped(box->text());
    // An ignored entry leaves colour, margin and drawing as they were; a refused one turns red and
    // keeps the stored margin; an accepted one turns black, is stored and redrawn.
    if (entry.verdict == PageSetup::Typed::Ignored) return;
    SetTextColor(box, entry.verdict == PageSetup::Typed::Refused);
    if (entry.verdict == PageSetup::Typed::Refused) return;
    SetMargin(report_, index, entry.value);
    redrawMargin();
}

void PageSetupPanel::txtMargin_LostFocus(int index) {
    // Without a fix, the box keeps its text. With one, setText, not blocked, runs txtMargin_Change
    // again on the fixed text after the value is stored.
    const auto fix = PageSetup::MarginLeft(txtMargin[index]->text());
    if (!fix) return;
    SetMargin(report_, index, fix->value);
    txtMargin[index]->setText(fix->text);
    SetTextColor(txtMargin[index], false);
    redrawMargin();
}

void PageSetupPanel::udMargin_DownClick(int index) {
    // The step starts from the box's text and the stored margin, as PageSetup::MarginArrow
    // decides.
    const PageSetup::MarginFix step =
        PageSetup::MarginArrow(txtMargin[index]->text(), PageSetup::Margin(report_, index), false);
    // The text is set first, so txtMargin_Change runs on it before SetMargin stores the step's
    // value and the frame is drawn again.
    txtMargin[index]->setText(step.text);
    SetMargin(report_, index, step.value);
    redrawMargin();
}

void PageSetupPanel::udMargin_UpClick(int index) {
    const PageSetup::MarginFix step =
        PageSetup::MarginArrow(txtMargin[index]->text(), PageSetup::Margin(report_, index), true);
    txtMargin[index]->setText(step.text);
    SetMargin(report_, index, step.value);
    redrawMargin();
}

void PageSetupPanel::txtPageGrid_Change() {
    // Cut like a margin box; the handler runs again on the cut text.
    if (txtPageGrid->text().size() > PageSetup::MaxBoxLength) {
        txtPageGrid->setText(PageSetup::CutToBox(txtPageGrid->text()));
        return;
    }
    const auto grid = PageSetup::PageGridTyped(txtPageGrid->text());
    // A refused text turns red and leaves the stored snap step; there is no ignored case here.
    SetTextColor(txtPageGrid, !grid);
    if (grid) SetPageGrid(report_, *grid);
}

void PageSetupPanel::udPageGrid_DownClick() {
    // The arrows step from the stored snap step, not the box's text, so a red text is replaced by
    // a number that setText then runs through txtPageGrid_Change.
    SetPageGrid(report_, PageSetup::PageGridArrow(report_.RptPageGrid, false));
    txtPageGrid->setText(QString::number(report_.RptPageGrid));
}

void PageSetupPanel::udPageGrid_UpClick() {
    SetPageGrid(report_, PageSetup::PageGridArrow(report_.RptPageGrid, true));
    txtPageGrid->setText(QString::number(report_.RptPageGrid));
}

void PageSetupPanel::DrawSmallPage() {
    // PageSetup::MarginFrameIn gives the frame in the twips of SmallPage, which are the page's own
    // coordinates, so it is placed as it comes.
    const QRectF frame = PageSetup::MarginFrameIn(report_, SmallPage);
    place(shpPage[2], frame.left(), frame.top(), frame.width(), frame.height());
}

void PageSetupPanel::ShowPageSetup() {
    DrawSmallPage();
    // A format outside 0..2 checks no button.
    if (report_.RptPageFormat >= 0 && report_.RptPageFormat <= 2) {
        const QSignalBlocker quiet(aoptPageFormat[report_.RptPageFormat]);
        aoptPageFormat[report_.RptPageFormat]->setChecked(true);
    }
    for (int i = 0; i < 4; ++i) {
        // Each blocker lasts one pass, so a margin shown here is not typed back into the report
        // nor marks it changed.
        const QSignalBlocker quiet(txtMargin[i]);
        txtMargin[i]->setText(LocaleText(PageSetup::Margin(report_, i)));
        // A value read from a file beyond what the boxes take is shown red, as a typed one.
        SetTextColor(txtMargin[i],
                     PageSetup::MarginTyped(LocaleText(PageSetup::Margin(report_, i))).verdict !=
                         PageSetup::Typed::Accepted);
    }
    // This blocker lasts to the end, covering the box's text and its colour.
    const QSignalBlocker quiet(txtPageGrid);
    txtPageGrid->setText(QString::number(report_.RptPageGrid));
    SetTextColor(txtPageGrid, !PageSetup::PageGridTyped(QString::number(report_.RptPageGrid)));
}
