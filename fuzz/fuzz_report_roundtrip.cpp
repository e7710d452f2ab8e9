// Builds a report from arbitrary bytes (objects, texts, numbers and values), writes it and reads it
// back: the read must succeed and write the same bytes again.
#include "mainwindow/ResetAll.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ReportShared;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_report_roundtrip";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    ResetAll();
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
        RptObject& r = RptObjs[page][slot];
        r.Used = true;
        r.Kind = kind;
        // A read image always has a picture (its own or the built-in one), which its picture number says.
        if (kind == KindImage) r.Picture = QImage(1, 1, QImage::Format_RGB32);
        const int length = head[3] % 16;
        QByteArray text(length, '\0');
        take(text.data(), static_cast<size_t>(length));
        r.Caption = QString::fromLatin1(text);
        int16_t numbers[6];
        take(numbers, sizeof numbers);
        r.RowFrom = numbers[0] % 50;
        r.RowTo = numbers[1] % 130;
        r.ColFrom = numbers[2] % 20;
        r.ColTo = numbers[3] % 60;
        r.PointLast = numbers[4] % 1001;
        r.Left = numbers[5];
        take(&r.ForeColor, sizeof r.ForeColor);
        take(&r.AreaValue, sizeof r.AreaValue);
        if (!std::isfinite(r.AreaValue)) r.AreaValue = 0;
        RptPageCount = std::max<int16_t>(RptPageCount, static_cast<int16_t>(page));
    }
    const QByteArray first = ReportFile::Compose(false);
    // A grid wider than the values held is refused by the reader; anything else must come back.
    bool readable = true;
    for (int p = 1; p <= MaxPage; ++p)
        for (int i = 0; i <= 3; ++i) {
            const RptObject& g = RptObjs[p][KindGrid + i];
            if (g.Used && (g.RowTo - g.RowFrom + 1 > 120 || g.ColTo - g.ColFrom + 1 > 50)) readable = false;
        }
    if (ReportFile::Read(first, false, QStringLiteral("/nonexistent")) != readable) __builtin_trap();
    if (readable && ReportFile::Compose(false) != first) __builtin_trap();
    return 0;
}
