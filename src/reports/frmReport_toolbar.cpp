// The tool bar: the eight kinds of object, and the report file commands.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "platform/ChartView.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/Printer.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportPrint.h"
#include "reports/frmReport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <algorithm>

using namespace ReportShared;

namespace {
// The kind each creation icon makes: text, lines, box, grid, graph, information block, image.
constexpr int16_t IconKind[8] = {KindText, KindLineX, KindLineY, KindBox,
                                 KindGrid, KindGraph, KindInfo,  KindImage};

// A chosen report file: its folder (ending in the separator), its title and its ending.
struct ChosenFile {
    QString folder;
    QString title;
    QString ext; // the title's last three characters in capitals
};

std::optional<ChosenFile> Choose(const QString& path) {
    const QFileInfo info(path);
    const QString title = info.fileName();
    if (title.size() < 3) return std::nullopt;
    return ChosenFile{info.absolutePath() + QLatin1Char('/'), title, title.right(3).toUpper()};
}

CommonDialog::Request FileDialog(CommonDialog::Kind kind) {
    const auto& t = LanguageManager::LangText();
    CommonDialog::Request request;
    request.kind = kind;
    request.filter = t[Txt::ReportFilterWithData] + QStringLiteral(";;") + t[Txt::ReportFilterLayouts] +
                     QStringLiteral(";;") + t[Txt::AllFilesFilter];
    request.initDir = ConfigManager::CfgText()[CfgT::ReportFolder];
    return request;
}

void Tell(int text) {
    General::ShowNotice(General::MessageKind::Warning, LanguageManager::LangText()[Txt::ReportEditor],
                        LanguageManager::LangText()[text]);
}
} // namespace

QImage frmReport::BuiltInPicture() {
    return ImageLists::ReportPicture();
}

void frmReport::imgTools_Click(int16_t Index) {
    if (Index >= 0 && Index <= 7) {
        createObject(IconKind[Index]);
        return;
    }
    switch (Index) {
    case 8:
        newReport();
        break;
    case 9:
        openTemplate();
        break;
    case 10:
        openReport();
        break;
    case 11:
        PrintReport();
        break;
    case 12:
        saveReport(false);
        break;
    case 13:
        saveReport(true);
        break;
    default:
        break;
    }
}

void frmReport::createObject(int16_t kind) {
    const int16_t index = rpt_.RptGetFreeObject(RptCurPage, kind);
    if (index > LastIndex(kind)) return; // the page is full for this kind
    RptSelKind = kind;
    SetCreationDefaults(rpt_.RptObjs[RptCurPage][kind + index], kind, index, BuiltInPicture());
    if (kind == KindGrid) emptyGrid(index);
    rpt_.RptSaved = false;
    UpdateObject(kind, index);
    // A new object stands at the page's top left corner: in front of what lies there, so that it is
    // seen (a box always goes behind).
    if (kind != KindBox) RptMoveZ(kind, index, true);
    RptSelIndex = index;
    emit ws_.notices().reportObjectPicked(RptSelKind, RptSelIndex);
}

void frmReport::setTitle() {
    lblFormTitle->setText(rpt_.WindowTitle());
}

void frmReport::newReport() {
    if (!SaveWarning()) return;
    if (rpt_.HasContent() && !askToGoOn(Txt::PleaseConfirm, Txt::ReportNewQuestion)) return;
    rpt_.RptFileTitle.clear();
    setTitle();
    emit ws_.notices().reportGridsCleared();
    rpt_.RptPageCount = 1;
    RptCurPage = 1;
    rpt_.ClearPages(0, MaxPage);
    showPages();
    RptCreatePage(1);
    rpt_.RptSaved = true;
}

void frmReport::openTemplate() {
    if (!SaveWarning()) return;
    if (!rpt_.RptLoadFile(ProgramFolder() + QStringLiteral("/r0001"), true)) return;
    rpt_.RptFileTitle.clear();
    setTitle();
    rpt_.RptSaved = true;
}

void frmReport::openReport() {
    if (!SaveWarning()) return;
    const CommonDialog::Result answer = CommonDialog::Show(FileDialog(CommonDialog::Kind::Open));
    if (!answer.accepted) return;
    const auto file = Choose(answer.fileName);
    if (!file || (file->ext != QLatin1String("RPD") && file->ext != QLatin1String("RPT"))) return;
    if (!rpt_.RptLoadFile(file->folder + file->title, file->ext == QLatin1String("RPT"))) return;
    ConfigManager::CfgText()[CfgT::ReportFolder] = file->folder;
    rpt_.RptFileTitle = file->title;
    rpt_.RptFolder = file->folder;
    setTitle();
    rpt_.RptSaved = true;
}

void frmReport::saveReport(bool askName) {
    QString path = rpt_.RptFolder + rpt_.RptFileTitle;
    if (askName || rpt_.RptFileTitle.size() < 5) {
        const CommonDialog::Result answer = CommonDialog::Show(FileDialog(CommonDialog::Kind::Save));
        if (!answer.accepted) return;
        // A name typed without an ending takes the one of the type chosen; a type that names none
        // keeps the layout and the data, as the first type of the list does.
        path = CommonDialog::PathOfChosenType(answer, QStringLiteral("rpd"));
        // That ending may name a file the dialog never asked about; the question waits, and the
        // editor may be closed meanwhile.
        const QPointer<frmReport> self(this);
        if (!General::MayWriteAddedName(
                answer.fileName, path,
                LanguageManager::LangText()[askName ? Txt::ReportSaveAs : Txt::ReportSave]) ||
            !self)
            return;
    }
    const auto file = Choose(path);
    if (!file) return;
    if (file->ext != QLatin1String("RPD") && file->ext != QLatin1String("RPT")) {
        // Only the two report endings say which kind of file to write.
        Tell(Txt::ReportBadExtension);
        return;
    }
    // The report takes the new name only once a file of that name was written: a save that failed
    // or was cancelled leaves the report named after the file it came from.
    if (rpt_.RptSaveFile(file->folder + file->title, file->ext == QLatin1String("RPT"))) {
        ConfigManager::CfgText()[CfgT::ReportFolder] = file->folder;
        rpt_.RptFileTitle = file->title;
        rpt_.RptFolder = file->folder;
    } // else it told why
    setTitle();
}

void frmReport::PrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setCollateCopies(true);
    printer.setCopyCount(1);
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Printer;
    request.printer = &printer;
    request.pages = rpt_.RptPageCount;
    // The file printed into last in this run is offered again (a printer chosen last offers itself).
    if (!rpt_.RptPrintFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(rpt_.RptPrintFile);
    }
    if (!CommonDialog::Show(request).accepted) return; // cancelled: nothing printed, nothing said
    rpt_.RptPrintFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    ::Printer::SetUp(printer, rpt_.RptPageFormat);
    // The pages and the order of the copies the dialog's answer names. The current page also
    // answers a selection.
    PagesChosen chosen = PagesChosen::All;
    if (printer.printRange() == QPrinter::CurrentPage || printer.printRange() == QPrinter::Selection)
        chosen = PagesChosen::Current;
    else if (printer.printRange() == QPrinter::PageRange)
        chosen = PagesChosen::Range;
    const PrintRange pages =
        PrintedPages(chosen, printer.fromPage(), printer.toPage(), RptCurPage, rpt_.RptPageCount);
    const bool collated = printer.collateCopies();
    // Copies are printed here, in one document.
    const auto copies = static_cast<int16_t>(std::clamp(printer.copyCount(), 1, 999));
    printer.setCopyCount(1);
    ::Printer device(printer);
    bool printed = device.begin();
    if (printed) {
        PrintSources sources;
        sources.scanLabel = GridView::CurrentSettings(ws_.slot(ws_.CurGridSlot)).scanLabel;
        sources.infoText = [this](int16_t page, int16_t index) {
            // The block's text composed for the printed page, now.
            const ReportContent::InfoInputs in = ReportContent::CurrentInfoInputs(page, rpt_.RptPageCount);
            return ReportContent::ComposeInfo(rpt_, ws_, rpt_.RptObjs[page][KindInfo + index], index, in);
        };
        // Graphs print their own page's chart with the alarm colours of now.
        const AlarmLimits& limits = ws_.alarms();
        const auto alarms = ReportContent::ReadChartAlarms(limits.enabled(AlarmLimits::LowAlarm),
                                                           limits.enabled(AlarmLimits::HighAlarm));
        Report& report = rpt_;
        const bool groupColor = rpt_.RptGroupColor;
        sources.paintGraph = [alarms, &report, groupColor](int16_t page, int16_t index, QImage& picture) {
            ReportContent::PaintPrintedGraph(report, page, index, alarms, groupColor, picture);
        };
        printed = RptPrintPages(rpt_, device, pages.first, pages.last, copies, sources, collated);
        if (printed)
            printed = device.end();
        else
            device.abort();
    }
    if (!printed) Tell(Txt::ReportPrintFailed);
}
