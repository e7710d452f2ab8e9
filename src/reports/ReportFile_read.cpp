// The report file read: the bytes taken apart aside into the layout and the values, checked whole,
// then put in the report with their pictures; and the load that reads a file within its bound.
#include "core/BoundedRead.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "graphs/GraphCopyCodes.h"
#include "platform/Basic.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "reports/Report.h"
#include "reports/ReportCodec.h"
#include "reports/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace ReportShared;

namespace ReportFile {

namespace {

struct Glob {
    int16_t format, width, height, grid;
    float top, bottom, left, right;
    bool flag;
};
struct InfoRecord {
    int page, index;
    std::array<float, 3 * InfoItems> values;
};
struct DataRecord {
    int page, index;
    std::vector<float> values;
};

// The report a file gives, taken apart aside; it replaces the report in memory only when whole. A
// later record of the same object takes the place of an earlier one.
struct Parsed {
    // Whether the values are kept (for a read), or only checked (whether a read would take them).
    bool keep = true;
    std::unique_ptr<std::array<Page, MaxPage + 1>> objs = std::make_unique<std::array<Page, MaxPage + 1>>();
    std::optional<Glob> glob;
    std::map<int, InfoRecord> infos;
    std::map<int, DataRecord> grids, graphs;
    int16_t pageCount = 1;
};
int Key(int page, int index) {
    return page * 100 + index;
}

bool TakeGlob(Fields& f, Parsed& out) {
    Glob g{};
    g.format = f.i16(1);
    g.width = f.i16(2);
    g.height = f.i16(3);
    g.top = f.f32(4);
    g.bottom = f.f32(5);
    g.left = f.f32(6);
    g.right = f.f32(7);
    g.grid = f.i16(8);
    g.flag = LeadingNumber(f.bytes(10)) == 1;
    f.text(GlobFields);
    // A snap step or margins beyond what the page set-up offers are kept as they are: the editor
    // draws and snaps with them, and a save writes them back.
    if (f.bad || !PageFormatOf(g.format)) return false;
    out.glob = g;
    return true;
}

bool TakeObject(Fields& f, Parsed& out) {
    const int16_t page = f.i16(1);
    const int16_t slot = f.i16(2);
    const int16_t kind = f.wholeI16(3);
    f.text(ObjsFields);
    if (f.bad || page < 1 || page > MaxPage || !IsKind(kind) || slot < kind || slot > kind + LastIndex(kind))
        return false;
    RptObject r = (*out.objs)[page][slot];
    r.Used = true;
    r.Kind = kind;
    r.Caption = f.text(4);
    r.SourceName = f.text(5);
    r.SourceDate = f.text(6);
    r.UserText = f.text(7);
    r.Name = f.text(8);
    r.Group = f.u8(9);
    r.SrcTab = f.u8(11);
    r.RowFrom = f.i16(12);
    r.RowTo = f.i16(13);
    r.ColFrom = f.i16(14);
    r.ColTo = f.i16(15);
    r.Mode = f.u8(16);
    r.Items = f.u8(17);
    r.Left = f.i16(18);
    r.Top = f.i16(19);
    r.Width = f.i16(20);
    r.Height = f.i16(21);
    r.GrabX = f.i16(22);
    r.GrabY = f.i16(23);
    r.DragMode = f.u8(24);
    r.FontName = f.text(25);
    r.FontSize = f.i16(26);
    r.ForeColor = f.i32(27);
    r.BackColor = f.i32(28);
    r.BarValue = f.i32(29);
    r.Reserved = f.i16(30);
    r.BarSetting = f.i16(31);
    r.AreaValue = f.f32(32);
    r.BottomAxisA = f.i16(33);
    r.BottomAxisB = f.i16(34);
    r.PointLast = f.i16(35);
    r.Flags = f.i32(36);
    r.GraphFlags = f.i32(37);
    if (f.bad) return false;
    // A grid shows no more cells than its values hold: the writer could not write them back.
    if (kind == KindGrid && (ShapeOf(r).rows > GridRows || ShapeOf(r).cols > GridCols)) return false;
    // Nor a graph more points than its values hold.
    if (kind == KindGraph && r.PointLast >= GraphPoints) return false;
    (*out.objs)[page][slot] = std::move(r);
    out.pageCount = std::max(out.pageCount, page);
    return true;
}

// A data record's page and index, when its object was read.
const RptObject* DataObject(Fields& f, const Parsed& in, int kind, int* page, int* index) {
    *page = f.i16(1);
    *index = f.i16(2);
    if (f.bad || *page < 1 || *page > MaxPage || *index < 0 || *index > LastIndex(static_cast<int16_t>(kind)))
        return nullptr;
    const RptObject& r = (*in.objs)[*page][kind + *index];
    return r.Used && r.Kind == kind ? &r : nullptr;
}

bool TakeData(const Record& rec, Fields& f, Parsed& out) {
    int page = 0;
    int index = 0;
    if (rec.part == "INFO") {
        if (!DataObject(f, out, KindInfo, &page, &index)) return false;
        InfoRecord info{page, index, {}};
        for (int k = 0; k < 3 * InfoItems; ++k) info.values[k] = f.f32(3 + k);
        if (f.bad) return false;
        if (!out.keep) return true;
        out.infos[Key(page, index)] = info;
        return true;
    }
    const bool grid = rec.part == "GRID";
    const RptObject* r = DataObject(f, out, grid ? KindGrid : KindGraph, &page, &index);
    if (!r) return false;
    qsizetype count = 0;
    if (grid) {
        const GridShape s = ShapeOf(*r);
        if (s.rows > GridRows || s.cols > GridCols) return false;
        count = qsizetype(s.rows) * s.cols;
    } else {
        if (r->PointLast >= GraphPoints) return false;
        count = 2 * qsizetype(std::max(0, r->PointLast + 1));
    }
    if (f.size() < 2 + count) return false;
    if (!out.keep) {
        for (qsizetype k = 0; k < count; ++k) f.f32(3 + static_cast<int>(k));
        return !f.bad;
    }
    DataRecord data{page, index, std::vector<float>(count)};
    for (qsizetype k = 0; k < count; ++k) data.values[k] = f.f32(3 + static_cast<int>(k));
    if (f.bad) return false;
    (grid ? out.grids : out.graphs)[Key(page, index)] = std::move(data);
    return true;
}

// The pictures of a read, each file decoded once, all of them within one picture's memory bound.
struct PictureLoad {
    QString folder;
    QHash<QString, QImage> decoded; // by path; a null image: not loadable
    qint64 left = Pictures::AllocationLimitBytes;
    QHash<QString, QString> read; // name -> path of the pictures read
    QStringList tooLarge;
    QImage builtIn;
};

// The built-in picture, drawn once for a read.
QImage BuiltInPicture(PictureLoad& load) {
    if (load.builtIn.isNull()) load.builtIn = ImageLists::ReportPicture();
    return load.builtIn;
}

QImage PictureOf(const QString& caption, PictureLoad& load) {
    if (caption != QLatin1String("!") && IsBareName(caption)) {
        const QString path = QDir(load.folder).filePath(caption);
        auto found = load.decoded.constFind(path);
        if (found == load.decoded.cend()) {
            const Pictures::Decoded d = Pictures::Decode(path, load.left);
            load.left -= d.bytes;
            if (d.outcome == Pictures::Outcome::TooLarge) load.tooLarge.append(caption);
            found = load.decoded.insert(path, d.image);
        }
        if (!found->isNull()) {
            load.read.insert(caption, path);
            return *found;
        }
    }
    return BuiltInPicture(load);
}

// A graph read with its values takes the value axis from what it draws (its points, and its mean
// and alarm lines when shown) with the graph pane's room around them, so that its lowest bar keeps
// a height as in the pane it was copied from.
void SetAxisRange(Report& rpt, RptObject& r, int page, int index) {
    bool any = false;
    float lo = 0;
    float hi = 0;
    const auto take = [&](float v) {
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    };
    for (int k = 0; k <= r.PointLast; ++k)
        if (rpt.RptGraphData[page][index][0][k] != 0) take(rpt.RptGraphData[page][index][0][k]);
    if (r.GraphFlags & 0x20) take(rpt.RptInfoStats[page][index][2]);
    if (r.GraphFlags & 0x40) {
        take(rpt.RptInfoVals[page][index][0]);
        take(rpt.RptInfoVals[page][index][1]);
    }
    if (!any) {
        r.AxisMax = r.AxisMin = 0;
        return;
    }
    const ChartRange axis = GraphCopyCodes::ValueAxisAround(lo, hi);
    r.AxisMax = static_cast<float>(axis.max);
    r.AxisMin = static_cast<float>(axis.min);
}

void Apply(Report& rpt, Parsed& in, const QString& folder, QStringList* tooLarge) {
    PictureLoad load;
    load.folder = folder;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            RptObject& r = (*in.objs)[p][s];
            if (r.Used && r.Kind == KindImage) r.Picture = PictureOf(r.Caption, load);
            rpt.RptObjs[p][s] = std::move(r);
        }
    rpt.ReadPictures = load.read;
    if (tooLarge) *tooLarge = load.tooLarge;
    if (in.glob) {
        const Glob& g = *in.glob;
        rpt.RptPageFormat = g.format;
        // The page size follows the format, whatever sizes the file gives.
        rpt.RptPageWidth = PageFormatOf(g.format)->width;
        rpt.RptPageHeight = PageFormatOf(g.format)->height;
        rpt.RptMarginTop = g.top;
        rpt.RptMarginBottom = g.bottom;
        rpt.RptMarginLeft = g.left;
        rpt.RptMarginRight = g.right;
        rpt.RptPageGrid = g.grid;
        rpt.RptGlobFlag = g.flag;
    }
    for (const auto& [key, info] : in.infos)
        for (int k = 0; k < InfoItems; ++k) {
            rpt.RptInfoVals[info.page][info.index][k] = info.values[k];
            rpt.RptInfoStats[info.page][info.index][k] = info.values[InfoItems + k];
            rpt.RptInfoAlarms[info.page][info.index][k] = info.values[2 * InfoItems + k];
        }
    for (const auto& [key, grid] : in.grids) {
        const GridShape s = ShapeOf(rpt.RptObjs[grid.page][KindGrid + grid.index]);
        for (int row = 0; row < s.rows; ++row)
            for (int col = 0; col < s.cols; ++col)
                rpt.RptGridData[grid.page][grid.index][row + 1][col + 1] =
                    grid.values[size_t(row) * s.cols + col];
    }
    for (const auto& [key, graph] : in.graphs)
        for (size_t k = 0; k < graph.values.size() / 2; ++k) {
            rpt.RptGraphData[graph.page][graph.index][0][k] = graph.values[2 * k];
            rpt.RptGraphData[graph.page][graph.index][1][k] = graph.values[2 * k + 1];
        }
    for (const auto& [key, graph] : in.graphs)
        SetAxisRange(rpt, rpt.RptObjs[graph.page][KindGraph + graph.index], graph.page, graph.index);
    rpt.RptPageCount = in.pageCount;
}

} // namespace

QString DamageText(const QByteArray& part, int16_t page) {
    const auto& t = LanguageManager::LangText();
    const auto onPage = [&](int text, int pageUnknown) {
        return page > 0 ? LanguageManager::TextWith(text, {QString::number(page)}) : t[pageUnknown];
    };
    if (part == "GLOB") return t[Txt::ReportDamagedPageSetUp];
    if (part == "OBJS") return onPage(Txt::ReportDamagedObject, Txt::ReportDamagedObjectPage);
    if (part == "INFO") return onPage(Txt::ReportDamagedInfoValues, Txt::ReportDamagedDataPage);
    if (part == "GRID") return onPage(Txt::ReportDamagedGridCells, Txt::ReportDamagedDataPage);
    if (part == "GRPH") return onPage(Txt::ReportDamagedGraphPoints, Txt::ReportDamagedDataPage);
    return t[Txt::ReportDamagedCut];
}

namespace {

// The report in the bytes, taken apart without touching the report in memory; nothing when the bytes
// are damaged, and then error says where (DamageText).
std::optional<Parsed> Parse(Report& rpt, const QByteArray& bytes, bool layoutOnly, QString* error,
                            bool keep = true) {
    Parsed parsed;
    parsed.keep = keep;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            (*parsed.objs)[p][s] = rpt.RptObjs[p][s];
            (*parsed.objs)[p][s].Used = false;
        }
    Record rec{"GLOB", {}, {}, 1};
    // The record last handed to a part, and its page: a record refused by its part is told by what
    // it describes and where; one the walk refused before it was whole, by the file being cut.
    int handed = 0;
    int16_t handedPage = 0;
    const auto hand = [&](const Record& r) {
        handed = r.number;
        Fields f(r);
        const int16_t page = f.i16(1);
        handedPage = !f.bad && page >= 1 && page <= MaxPage ? page : int16_t{0};
    };
    const auto refuse = [&] {
        if (error) *error = DamageText(rec.number == handed ? rec.part : QByteArray(), handedPage);
        return std::nullopt;
    };
    // The layout first, so that data records find their objects wherever the parts stand.
    const auto isLayout = [](const QByteArray& part) { return part == "GLOB" || part == "OBJS"; };
    const auto isData = [](const QByteArray& part) {
        return part == "INFO" || part == "GRID" || part == "GRPH";
    };
    // Records before any tag belong to "GLOB".
    bool anyRecord = false;
    const bool layout = ForEachRecord(bytes, layoutOnly, rec, isLayout, [&](const Record& r) {
        anyRecord = true;
        hand(r);
        Fields f(r);
        return r.part == "GLOB" ? TakeGlob(f, parsed) : TakeObject(f, parsed);
    });
    if (!layout) return refuse();
    // A file without a single record (an empty one among them) is no report.
    if (!anyRecord) {
        if (error) *error = LanguageManager::LangText()[Txt::ReportDamagedNoRecord];
        return std::nullopt;
    }
    handed = 0;
    const bool data = ForEachRecord(bytes, layoutOnly, rec, isData, [&](const Record& r) {
        hand(r);
        Fields f(r);
        return TakeData(r, f, parsed);
    });
    if (!data) return refuse();
    return parsed;
}
} // namespace

bool Read(Report& rpt, const QByteArray& bytes, bool layoutOnly, const QString& folder, QString* error,
          QStringList* tooLarge, QString* note) {
    std::optional<Parsed> parsed = Parse(rpt, bytes, layoutOnly, error);
    if (!parsed) return false;
    // A page without width or height is damage the format's own size mends; the user hears of it.
    if (note && parsed->glob && (parsed->glob->width <= 0 || parsed->glob->height <= 0))
        *note = LanguageManager::TextWith(Txt::ReportPageSizeBad, {QString::number(parsed->glob->width),
                                                                   QString::number(parsed->glob->height)});
    Apply(rpt, *parsed, folder, tooLarge);
    return true;
}

bool Readable(Report& rpt, const QByteArray& bytes, bool layoutOnly, QString* error) {
    return bytes.size() <= MaxFileBytes && Parse(rpt, bytes, layoutOnly, error, false).has_value();
}

void Tell(const QString& text) {
    General::ShowNotice(General::MessageKind::Warning, LanguageManager::LangText()[Txt::ReportEditor], text);
}

} // namespace ReportFile

bool Report::RptLoadFile(const QString& path, bool layoutOnly) {
    const auto& t = LanguageManager::LangText();
    const QFileInfo info(path);
    QFile file;
    // Reading never creates a file: a missing one is reported like an unreadable one.
    const Files::ReadOpen opened = Files::OpenPlainFile(file, path);
    if (opened != Files::ReadOpen::Opened) {
        ReportFile::Tell(t[Txt::ReportReadFailed] + QStringLiteral("\r\n") + path + QStringLiteral(": ") +
                         BoundedRead::OpenFailureText(opened, file));
        return false;
    }
    // A file larger than any report is refused before it is read. The buffer is taken at the file's
    // size and one byte more, which tells whether it grew since; then the rest up to the bound.
    const qint64 size = file.size();
    QByteArray bytes = size > ReportFile::MaxFileBytes ? QByteArray() : file.read(size + 1);
    if (bytes.size() > size) bytes += file.read(ReportFile::MaxFileBytes + 1 - bytes.size());
    if (size > ReportFile::MaxFileBytes || bytes.size() > ReportFile::MaxFileBytes) {
        ReportFile::Tell(t[Txt::ReportFileTooLarge] + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                         BoundedRead::TooLargeText(ReportFile::MaxFileBytes));
        return false;
    }
    // An empty file holds no record to be bad: it is told as what it is.
    if (bytes.isEmpty()) {
        ReportFile::Tell(t[Txt::ReportReadFailed] + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                         t[Txt::ReportFileEmpty]);
        return false;
    }
    QString error;
    QStringList tooLarge;
    QString note;
    if (!ReportFile::Read(*this, bytes, layoutOnly, info.absolutePath(), &error, &tooLarge, &note)) {
        ReportFile::Tell(t[Txt::ReportDamaged] + QStringLiteral("\r\n") + error);
        return false;
    }
    emit notices_.reportLoaded();
    if (!note.isEmpty()) ReportFile::Tell(note);
    // Told once for the whole report: the pictures show as the built-in one.
    if (!tooLarge.isEmpty())
        ReportFile::Tell(t[Txt::ReportPicturesTooLarge] + QStringLiteral("\r\n") +
                         tooLarge.join(QStringLiteral("\r\n")));
    return true;
}
