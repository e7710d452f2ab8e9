// The report file's round trip: whatever the reader takes, the writer writes back as a file the
// reader takes again, giving the same report (read -> write -> read, and the second write equal to
// the first). The first byte chooses where the report comes from: bit 0 the variant (layout only or
// with data), bit 1 a report read from the remaining bytes, or else one built from them (objects,
// texts, numbers and values), as the editor's commands can leave it. Texts of any byte of the code
// page (line breaks, tabs, the separators 250 and 251, the escape byte) come back exactly.
#include "mainwindow/ResetAll.h"
#include "platform/CodePage.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace ReportShared;

namespace {

const QString Nowhere = QStringLiteral("/nonexistent");

// A report in memory built from bytes: objects of every kind on any page, with texts of any byte
// and the numbers the editor's commands can give them.
void Build(const uint8_t* data, size_t size) {
    size_t at = 0;
    const auto take = [&](void* out, size_t n) {
        const size_t k = std::min(n, size - at);
        std::memset(out, 0, n);
        std::memcpy(out, data + at, k);
        at += k;
    };
    while (at + 4 <= size) {
        uint8_t head[4];
        take(head, 4);
        const int page = 1 + head[0] % MaxPage;
        const int16_t kind = Kinds[head[1] % Kinds.size()];
        const int slot = kind + head[2] % (LastIndex(kind) + 1);
        RptObject& r = Report::get().RptObjs[page][slot];
        r.Used = true;
        r.Kind = kind;
        // A read image always has a picture (its own or the built-in one), which its picture number says.
        if (kind == KindImage) r.Picture = QImage(1, 1, QImage::Format_RGB32);
        const int length = head[3] % 16;
        QByteArray text(length, '\0');
        take(text.data(), static_cast<size_t>(length));
        // Any byte of the code page, line breaks, tabs and the separators among them.
        r.Caption = CodePage::ToUnicode(text);
        r.Name = CodePage::ToUnicode(text.right(length / 2)) + QStringLiteral("\r\n\t");
        int16_t numbers[6];
        take(numbers, sizeof numbers);
        // Grid ranges as a paste or a re-flow leaves them: at most 101 rows and 31 columns.
        r.RowFrom = numbers[0] % 50;
        r.RowTo = static_cast<int16_t>(r.RowFrom + numbers[1] % 101);
        r.ColFrom = numbers[2] % 20;
        r.ColTo = static_cast<int16_t>(r.ColFrom + numbers[3] % 31);
        r.PointLast = numbers[4] % 1001;
        r.Left = numbers[5];
        take(&r.ForeColor, sizeof r.ForeColor);
        take(&r.AreaValue, sizeof r.AreaValue);
        if (!std::isfinite(r.AreaValue)) r.AreaValue = 0;
        float value = 0;
        take(&value, sizeof value);
        if (!std::isfinite(value)) value = 0;
        const int index = slot - kind;
        if (kind == KindGrid)
            Report::get().RptGridData[page][index][1 + head[3] % 120][1 + head[2] % 50] = value;
        if (kind == KindGraph) Report::get().RptGraphData[page][index][head[3] % 2][head[0] % 1001] = value;
        if (kind == KindInfo) Report::get().RptInfoStats[page][index][head[3] % 31] = value;
        Report::get().RptPageCount =
            std::max<int16_t>(Report::get().RptPageCount, static_cast<int16_t>(page));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_report_roundtrip";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size == 0) return 0;
    ResetAll();
    const bool layoutOnly = data[0] & 1;
    if (data[0] & 2) {
        const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
        if (!ReportFile::Read(Report::get(), bytes, layoutOnly, Nowhere)) return 0;
    } else {
        Build(data + 1, size - 1);
    }
    // Both variants of what is in memory read back; the same variant writes the same bytes again.
    if (!ReportFile::Readable(Report::get(), ReportFile::Compose(Report::get(), !layoutOnly), !layoutOnly))
        __builtin_trap();
    // Every text of the code page is written without loss, and reads back as it was.
    QString lost;
    const QByteArray first = ReportFile::Compose(Report::get(), layoutOnly, &lost);
    if (!lost.isEmpty()) __builtin_trap();
    // Every text of every object in use, in page and slot order.
    const auto objectTexts = [] {
        std::vector<QString> texts;
        for (int p = 1; p <= MaxPage; ++p)
            for (int s = 0; s <= MaxSlot; ++s) {
                const RptObject& r = Report::get().RptObjs[p][s];
                if (r.Used)
                    texts.insert(texts.end(),
                                 {r.Caption, r.SourceName, r.SourceDate, r.UserText, r.Name, r.FontName});
            }
        return texts;
    };
    const std::vector<QString> texts = objectTexts();
    if (!ReportFile::Read(Report::get(), first, layoutOnly, Nowhere)) __builtin_trap();
    if (objectTexts() != texts) __builtin_trap();
    if (ReportFile::Compose(Report::get(), layoutOnly) != first) __builtin_trap();
    return 0;
}
