#include "reports/frmReport.h"

#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/PlainLook.h"
#include "platform/QuitSignals.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "reports/InfoBlockLabel.h"
#include "reports/PageSetup.h"
#include "reports/Report.h"
#include "reports/ReportTexts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

using namespace ReportShared;

namespace {
constexpr int RectElement = CfgR::ReportLeft; // and the three after it
constexpr double DesignWidth = 9570;
constexpr double DesignHeight = 9135;
constexpr double ToolsPanelWidth = 4000;
// The group colour tick under the panel: its left, width and lower edge.
constexpr double GroupColourLeft = 120, GroupColourWidth = 1815, GroupColourBottom = 8835 + 255;
// The height the editor's resize rule gives it; the panel's top and its foot below it; the panel's
// height and the tool icons' part of it as drawn.
constexpr double RuledHeight = 9350, PanelTop = 360, PanelFoot = RuledHeight - 8775, PanelHeight = 8415,
                 IconsHeight = 6375;
// The page's sheet right of the panel: the white ground, the page and its shadow, in twips from its
// corner.
constexpr double SheetLeft = 1920, SheetTop = PanelTop, PageLeft = 2160 - SheetLeft, PageTop = 480 - SheetTop,
                 ShadowOffset = 120, SheetMargin = 240, SheetOverhang = 20;
// The least height: the title, a row of tool icons, the page keys and the foot.
constexpr double LeastHeight = PanelTop + 840 + (PanelHeight - IconsHeight) + PanelFoot;

// A frame that scrolls a part of the editor, on the editor's own ground.
QScrollArea* scrollingFrame(QWidget* parent, QWidget* content) {
    auto* frame = new QScrollArea(parent);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setWidgetResizable(false);
    frame->setAutoFillBackground(false);
    frame->viewport()->setAutoFillBackground(false);
    frame->setWidget(content);
    return frame;
}

void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}
} // namespace

frmReport::frmReport(Workspace& ws, Report& report)
    : ws_(ws), rpt_(report), RptCurPage(report.editorView.page), RptSelKind(report.editorView.selKind),
      RptSelIndex(report.editorView.selIndex) {
    // A new editor starts on page 1 with nothing selected.
    RptCurPage = 1;
    RptSelKind = 0;
    RptSelIndex = 0;
    // Beside the tools panel that shows its objects' properties, also where that leaves it less room
    // than it needs.
    setKeptBesideSideWindow(true);
    buildDarkTitle(0x89C6FD);
    place(lblFormTitle, 120, 60, 6495, 255);
    imgClose = new QLabel(this);
    imgClose->setPixmap(ImageLists::ReportCloseImage());
    imgClose->setAlignment(Qt::AlignCenter);
    place(imgClose, DesignWidth - 520, 0, 375, 375);
    imgClose->installEventFilter(this);
    buildPopupMenus();
    buildPanel();
    buildPage();
    installObjectMouse();
    resize(Twips::toPx(DesignWidth), Twips::toPx(DesignHeight));
    // The least size the editor's resize rule leaves it; on a main window lower than that the tool
    // column and the page scroll each in their own frame, the page keys kept in view at the foot.
    setContentSizeTwips(8650, LeastHeight);

    connect(&ws_.notices(), &Notices::languageChanged, this, [this] {
        if (isLoaded()) ReportTexts::ApplyReportTexts(*this);
    });
    // What the tools panel's report pages change of the page shown.
    connect(&ws_.notices(), &Notices::reportObjectChanged, this, [this](int page, int kind, int index) {
        if (isLoaded() && RptCurPage == page)
            UpdateObject(static_cast<int16_t>(kind), static_cast<int16_t>(index));
    });
    connect(&ws_.notices(), &Notices::reportObjectTextChanged, this, [this](int page, int kind, int index) {
        if (!isLoaded() || RptCurPage != page) return;
        const QString& text = rpt_.RptObjs[page][kind + index].Caption;
        if (kind == KindText) lblTextRpt[index]->setText(text);
        if (kind == KindInfo) lblInfoRpt[index]->ShowText(text);
    });
    connect(&ws_.notices(), &Notices::reportObjectLoaded, this, [this](int page, int kind, int index) {
        if (isLoaded())
            mnuReportPopUpInNext->setChecked((rpt_.RptObjs[page][kind + index].Flags & FlagKeep) != 0);
    });
    connect(&ws_.notices(), &Notices::reportPageFormatChanged, this, [this] {
        if (!isLoaded()) return;
        DrawPage();
        DrawMargin();
    });
    connect(&ws_.notices(), &Notices::reportMarginsChanged, this, [this] {
        if (isLoaded()) DrawMargin();
    });
    connect(&ws_.notices(), &Notices::reportGridsCleared, this, [this] {
        for (int k = 0; k < 4; ++k) emptyGrid(k);
    });
    connect(&ws_.notices(), &Notices::reportLoaded, this, [this] {
        // A report read: page 1 of its pages, the page in its format and margins, and the page
        // set-up showing what was read (its boxes filled without their edit handlers).
        RptCurPage = 1;
        showPages();
        DrawPage();
        DrawMargin();
        emit ws_.notices().reportPageSetupChanged();
    });
}

frmReport::~frmReport() {
    if (isLoaded()) rpt_.editorView.loaded = false;
    SavedRects::Forget(RectElement);
}

void frmReport::buildPanel() {
    auto* panel = new PictureBox(this);
    picInfo = panel;
    place(picInfo, 0, PanelTop, 1935, PanelHeight);
    picIcons = new QWidget;
    picIcons->setAutoFillBackground(false);
    place(picIcons, 0, 0, 1935, IconsHeight);
    toolColumn = scrollingFrame(picInfo, picIcons);
    toolColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(panel, &PictureBox::resized, this, [panel] {
        VisualEffects::DrawGradient(panel->surface(), static_cast<int32_t>(Twips::fromPx(panel->width())),
                                    static_cast<int32_t>(Twips::fromPx(panel->height())), 0x1A2123, 0x635B49,
                                    0);
        panel->update();
    });
    static constexpr int rowsY[7] = {120, 960, 1800, 2640, 3840, 4680, 5520};
    for (int k = 0; k < 14; ++k) {
        imgTools[k] = new QLabel(picIcons);
        imgTools[k]->setAlignment(Qt::AlignCenter);
        place(imgTools[k], k % 2 == 0 ? 120 : 960, rowsY[k / 2], 735, 735);
        imgTools[k]->installEventFilter(this);
    }
    Line1 = new Line(picIcons);
    Line1->setColor(QColor(0xE0, 0xE0, 0xE0));
    place(Line1, 120, 3600, 1575, 15);

    Shape1 = new Shape(picInfo);
    Shape1->setFillColor(Colors::FromBgr(0x404040));
    place(Shape1, 120, 6480, 1695, 375);
    lblPages = new QLabel(picInfo);
    lblPages->setTextFormat(Qt::PlainText);
    lblPages->setAlignment(Qt::AlignCenter);
    QFont bold = lblPages->font();
    bold.setBold(true);
    lblPages->setFont(bold);
    lblPages->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    place(lblPages, 120, 6480, 1695, 375);

    const QString look =
        QStringLiteral("QPushButton { background-color: %1; }").arg(Colors::FromBgr(0xB3BFC6).name());
    auto button = [&](QPushButton*& b, const char* caption, double left, double top,
                      void (frmReport::*click)()) {
        b = new QPushButton(QString::fromLatin1(caption), picInfo);
        b->setStyleSheet(look);
        place(b, left, top, 855, 375);
        connect(b, &QPushButton::clicked, this, click);
    };
    button(xcmdPagePrev, "<<", 120, 6960, &frmReport::xcmdPagePrev_Click);
    button(xcmdPageNext, ">>", 960, 6960, &frmReport::xcmdPageNext_Click);
    button(xcmdPageFirst, "|<<", 120, 7440, &frmReport::xcmdPageFirst_Click);
    button(xcmdPageLast, ">>|", 960, 7440, &frmReport::xcmdPageLast_Click);
    button(xcmdPageDel, "-", 120, 7920, &frmReport::xcmdPageDel_Click);
    button(xcmdPageAdd, "+", 960, 7920, &frmReport::xcmdPageAdd_Click);

    achkGroupColor = new QCheckBox(this);
    achkGroupColor->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    place(achkGroupColor, GroupColourLeft, GroupColourBottom - 255, GroupColourWidth, 255);
    connect(achkGroupColor, &QCheckBox::clicked, this, &frmReport::achkGroupColor_Click);
}

void frmReport::placeGroupColour(const QString& caption) {
    // A caption wider than the tick's room breaks into lines at its spaces, the tick growing upwards
    // over the panel's foot (below its last buttons), its lower edge where it was drawn.
    QStyleOptionButton option;
    option.initFrom(achkGroupColor);
    const QStyle* style = achkGroupColor->style();
    const int mark = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, achkGroupColor) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, achkGroupColor);
    const int width = Twips::toPx(GroupColourWidth);
    achkGroupColor->setText(
        PlainLook::WrappedAtWords(caption, achkGroupColor->fontMetrics(), width - mark - 2));
    const int height = std::max(Twips::toPx(255), achkGroupColor->sizeHint().height());
    achkGroupColor->setGeometry(Twips::toPx(GroupColourLeft), 0, width, height);
    layoutParts();
}

void frmReport::layoutParts() {
    // The panel reaches from the title to the foot; its page keys keep their distance from its lower
    // edge, and the tool icons' frame takes what lies above them.
    const int panelHeight = std::max(0, height() - Twips::toPx(PanelTop + PanelFoot));
    picInfo->resize(picInfo->width(), panelHeight);
    const int shift = panelHeight - Twips::toPx(PanelHeight);
    const std::pair<QWidget*, double> keys[] = {
        {Shape1, 6480},        {lblPages, 6480},     {xcmdPagePrev, 6960}, {xcmdPageNext, 6960},
        {xcmdPageFirst, 7440}, {xcmdPageLast, 7440}, {xcmdPageDel, 7920},  {xcmdPageAdd, 7920}};
    for (const auto& [key, top] : keys) key->move(key->x(), Twips::toPx(top) + shift);
    toolColumn->setGeometry(0, 0, picInfo->width(),
                            std::max(0, Shape1->y() - Twips::toPx(6480 - IconsHeight)));
    const int tickBottom = height() - Twips::toPx(RuledHeight - GroupColourBottom);
    achkGroupColor->move(achkGroupColor->x(), tickBottom - achkGroupColor->height());
    // The sheet fills the room right of the panel, and is as large as the page and its shadow need.
    // (as drawn, its white ground reaches a little past the editor's right edge) Where the editor's
    // frame scrolls it sideways, the sheet's frame ends at the edge of the part shown, so that its
    // scroll bar stays in view.
    const int sheetWidth = hiddenRight() > 0
                               ? width() - hiddenRight() - Twips::toPx(SheetLeft)
                               : Twips::toPx(Twips::fromPx(width()) - SheetLeft + SheetOverhang);
    pageArea->setGeometry(Twips::toPx(SheetLeft), Twips::toPx(SheetTop), std::max(0, sheetWidth),
                          std::max(0, height() - Twips::toPx(SheetTop)));
    const QSize needed(shpShadow->geometry().right() + 1 + Twips::toPx(SheetMargin),
                       shpShadow->geometry().bottom() + 1 + Twips::toPx(SheetMargin));
    // (less a scroll bar's room where the other way scrolls)
    const int bar = pageArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pageArea);
    QSize room = pageArea->size();
    if (needed.height() > room.height()) room.rwidth() -= bar;
    if (needed.width() > room.width()) room.rheight() -= bar;
    if (needed.height() > room.height() && room.width() == pageArea->width()) room.rwidth() -= bar;
    pageSheet->resize(needed.expandedTo(room));
    ShpBack->setGeometry(QRect(QPoint(), pageSheet->size()));
    place(imgClose, Twips::fromPx(width()) - 520, 0, 375, 375);
    imgClose->raise();
}

void frmReport::buildPage() {
    pageSheet = new QWidget;
    pageSheet->setAutoFillBackground(false);
    pageArea = scrollingFrame(this, pageSheet);
    ShpBack = new Shape(pageSheet);
    ShpBack->setFillColor(Qt::white);
    ShpBack->setBorderVisible(false);
    shpShadow = new Shape(pageSheet);
    shpShadow->setFillColor(Colors::FromBgr(0x808080));
    shpShadow->setBorderVisible(false);
    place(shpShadow, PageLeft + ShadowOffset, PageTop + ShadowOffset, 5950, 8415);
    picPage = new QWidget(pageSheet);
    picPage->setAutoFillBackground(true);
    QPalette white = picPage->palette();
    white.setColor(QPalette::Window, Qt::white);
    picPage->setPalette(white);
    place(picPage, PageLeft, PageTop, 5950, 8415);
    shpMargin = new Shape(picPage);
    shpMargin->setBorderColor(Colors::FromBgr(0xC0C0C0));
    shpMargin->setBorderStyle(Qt::DotLine);

    auto labels = [this](auto& controls) {
        for (Label*& l : controls) {
            l = new Label(picPage);
            l->hide();
        }
    };
    labels(lblTextRpt);
    labels(lblLineXRpt);
    labels(lblLineYRpt);
    labels(lblBoxRpt);
    labels(imgRpt);
    for (InfoBlockLabel*& l : lblInfoRpt) {
        l = new InfoBlockLabel(picPage);
        l->hide();
    }
    for (Label* l : imgRpt) {
        l->SetOpaque(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    for (int k = 0; k < 4; ++k) {
        MSHGridRpt[k] = new FlexGrid(picPage);
        MSHGridRpt[k]->hide();
        picGraphRpt[k] = new QFrame(picPage);
        picGraphRpt[k]->hide();
        TChartRpt[k] = new ChartView(picGraphRpt[k]);
    }
    // Every control of the page is above the page picture's drawing, the margin frame below them.
    stackAsPrinted();
}

void frmReport::Load() {
    rpt_.editorView.loaded = true;
    rpt_.RptSaved = true;
    RptWinState() = WinState::Open;
    // A fresh editor holds an untitled report: a save asks for its name, whatever was open before.
    rpt_.RptFileTitle.clear();
    rpt_.RptFolder.clear();
    SavedRects::Restore(*this, RectElement, DesignWidth, DesignHeight);
    // Without a place of its own kept, the editor opens right of the tools panel (at the panel's
    // corner, 4000 twips wide), where it does not hide the property page.
    const auto& rects = ConfigManager::CfgWinRect();
    if (!(rects[RectElement + 2] > 0 && rects[RectElement + 3] > 0))
        setRectTwips(QRectF(rects[CfgR::ToolsLeft] + ToolsPanelWidth, rects[CfgR::ToolsTop], DesignWidth,
                            DesignHeight));
    SavedRects::KeepLive(*this, RectElement);
    ReportTexts::ApplyReportTexts(*this);
    for (int k = 0; k < 14; ++k) {
        imgTools[k]->setFrameShape(QFrame::NoFrame);
        imgTools[k]->setPixmap(
            ImageLists::Overlay(ImageLists::ReportImage(k + 3), ImageLists::ReportImage(k % 2 == 0 ? 1 : 2)));
        imgTools[k]->setEnabled(true);
        imgTools[k]->show();
    }
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            QWidget* control = ObjectControl(kind, index);
            control->setEnabled(false);
            control->hide();
        }
    for (Label* l : lblLineXRpt) l->resize(l->width(), Twips::toPx(30));
    for (Label* l : lblLineYRpt) l->resize(Twips::toPx(30), l->height());
    for (int k = 0; k < 4; ++k) {
        MSHGridRpt[k]->SetForeColorSel(0);
        MSHGridRpt[k]->SetBackColorSel(0xFFFFFF);
        TChartRpt[k]->setGeometry(0, 0, picGraphRpt[k]->width(), picGraphRpt[k]->height());
    }
    rpt_.ClearPages(0, MaxPage);
    // A page set-up the user chose while the editor was closed is the new report's; otherwise the
    // report starts on A4 with margins of 0.7 cm and a snap step of 100 twips.
    if (!rpt_.RptPageSetupChosen) {
        rpt_.RptMarginTop = rpt_.RptMarginBottom = rpt_.RptMarginLeft = rpt_.RptMarginRight = 0.7f;
        rpt_.RptPageFormat = 0;
        rpt_.RptPageGrid = 100;
    }
    rpt_.RptPageSetupChosen = false;
    DrawPage();
    DrawMargin();
    RptCurPage = 1;
    rpt_.RptPageCount = 1;
    // Colouring by group stays in force from the editor's last opening: the box shows it.
    achkGroupColor->setChecked(rpt_.RptGroupColor);
    showPages();
    // An open page set-up shows what the editor starts with.
    emit ws_.notices().reportPageSetupChanged();
    // The cell history that an information block in history mode shows.
    rpt_.BuildCellHistory(ws_);
}

bool frmReport::askToGoOn(int title, int text) {
    const auto& t = LanguageManager::LangText();
    // Each of these questions (discard, delete a page, start anew) loses work when agreed to.
    return General::AskOkCancel(t[title], t[text], true);
}

bool frmReport::askDiscard() const {
    return askToGoOn(Txt::UnsavedTitle, Txt::ReportDiscardQuestion);
}

bool frmReport::QueryUnload() {
    if (RptWinState() != WinState::Open) return false;
    // A close that a signal asked for (the session ending) asks nobody: the user may be gone.
    if (rpt_.HasContent() && !rpt_.RptSaved && !QuitSignals::Closing()) {
        RptCloseCancel = 1;
        if (!askDiscard()) return true;
    }
    RptCloseCancel = 0;
    RptWinState() = WinState::NotLoaded;
    return false;
}

void frmReport::Unload() {
    rpt_.editorView.loaded = false;
    RptWinState() = WinState::NotLoaded;
    // The property page shows no object once the editor is closed.
    emit ws_.notices().reportSelectionChanged();
    // The closed report's name goes with it.
    rpt_.RptFileTitle.clear();
    rpt_.RptFolder.clear();
    SavedRects::Forget(RectElement);
}

void frmReport::imgClose_Click() {
    unload();
}

bool frmReport::SaveWarning() {
    if (!rpt_.HasContent() || rpt_.RptSaved) return true;
    return askDiscard();
}

QSizeF frmReport::RuledSize(QSizeF asked) const {
    return ResizedEditor(asked);
}

void frmReport::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    const QRectF now = rectTwips();
    // The editor's own size (its frame may be smaller and scroll it on a small screen). Sizes are
    // whole pixels: the rule has its way once the pixels agree. On a main window lower than the rule's
    // height the editor takes the height the area gives it (never less than its least).
    const QSizeF size = ResizedEditor(QSizeF(Twips::fromPx(width()), Twips::fromPx(height())));
    const QSize ruled(Twips::toPx(size.width()), Twips::toPx(size.height()));
    const QWidget* area = outer()->parentWidget();
    const bool heightFits =
        !area || outer() == this || ruled.height() + outer()->height() - height() <= area->height();
    if (heightFits && ruled != this->size())
        setRectTwips(QRectF(now.topLeft(), size));
    else if (!heightFits && ruled.width() != width())
        outer()->resize(outer()->width() - width() + ruled.width(), outer()->height());
    layoutParts();
    for (int k = 0; k < 4; ++k) {
        MSHGridRpt[k]->update();
        TChartRpt[k]->update();
    }
}

void frmReport::ShownPartChanged() {
    if (!isTornDown() && pageArea) layoutParts();
}

bool frmReport::eventFilter(QObject* watched, QEvent* event) {
    if (objectMouseEvent(watched, event)) return true;
    if (watched == imgClose && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        imgClose_Click();
        return true;
    }
    for (int k = 0; k < 14; ++k) {
        if (watched != imgTools[k]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            imgTools[k]->setFrameShape(QFrame::Box);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            imgTools[k]->setFrameShape(QFrame::NoFrame);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                imgTools[k]->rect().contains(mouse->position().toPoint()))
                imgTools_Click(static_cast<int16_t>(k));
        }
        return false;
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmReport::showPages() {
    lblPages->setText(rpt_.PageCounterText(RptCurPage));
    showPageDelete();
    // The property page shows the selected slot of the page now shown.
    emit ws_.notices().reportSelectionChanged();
}

void frmReport::achkGroupColor_Click() {
    rpt_.RptGroupColor = achkGroupColor->isChecked();
    RptRefreshPage(false);
}

void frmReport::xcmdPageAdd_Click() {
    if (rpt_.RptPageCount >= MaxPage) return;
    ++rpt_.RptPageCount;
    RptCurPage = rpt_.RptPageCount;
    rpt_.RptSaved = false;
    RptCreatePage(static_cast<int16_t>(rpt_.RptPageCount - 1));
    showPages();
}

void frmReport::showPageDelete() {
    const bool more = rpt_.RptPageCount >= 2;
    xcmdPageDel->setEnabled(more);
    xcmdPageDel->setToolTip(
        LanguageManager::LangText()[more ? Txt::ReportDeletePage : Txt::ReportOnePageLeft]);
}

void frmReport::xcmdPageDel_Click() {
    if (rpt_.RptPageCount < 2) return;
    if (!askToGoOn(Txt::ReportDeletePage, Txt::ReportDeletePageQuestion)) return;
    RptCurPage = rpt_.DeletePage(RptCurPage);
    rpt_.RptSaved = false;
    showPages();
    RptRefreshPage(false);
}

namespace {
// Moves the current page to `page` when that is another page; false when nothing changed.
bool GoTo(frmReport& w, int16_t page) {
    if (page < 1 || page > w.rpt_.RptPageCount || page == w.RptCurPage) return false;
    w.RptCurPage = page;
    return true;
}
} // namespace

void frmReport::xcmdPageFirst_Click() {
    if (GoTo(*this, 1)) {
        showPages();
        RptRefreshPage(false);
    }
}

void frmReport::xcmdPageLast_Click() {
    if (GoTo(*this, rpt_.RptPageCount)) {
        showPages();
        RptRefreshPage(false);
    }
}

void frmReport::xcmdPageNext_Click() {
    if (GoTo(*this, static_cast<int16_t>(RptCurPage + 1))) {
        showPages();
        RptRefreshPage(false);
    }
}

void frmReport::xcmdPagePrev_Click() {
    if (GoTo(*this, static_cast<int16_t>(RptCurPage - 1))) {
        showPages();
        RptRefreshPage(false);
    }
}

void frmReport::DrawPage() {
    const auto format = PageFormatOf(rpt_.RptPageFormat);
    if (!format) return;
    const QSizeF size = *PageSizeTwips(rpt_.RptPageFormat);
    place(picPage, PageLeft, PageTop, size.width(), size.height());
    place(shpShadow, PageLeft + ShadowOffset, PageTop + ShadowOffset, size.width(), size.height());
    layoutParts();
    rpt_.RptPageWidth = format->width;
    rpt_.RptPageHeight = format->height;
}

void frmReport::DrawMargin() {
    // Margins beyond the page set-up's range (kept from a report file) draw the frame within the
    // page, at least a line.
    const double pageHeight = Twips::fromPx(picPage->height());
    const QRectF page(0, 0, Twips::fromPx(picPage->width()), pageHeight);
    const QRectF frame = PageSetup::FrameWithin(rpt_.MarginFrame(pageHeight), page);
    place(shpMargin, frame.left(), frame.top(), frame.width(), frame.height());
    RptRefreshPage(false);
}
