// Feeds arbitrary bytes to the report file reader, both variants (the first byte chooses). A read
// that succeeds is printed on a surface that draws nothing, and what it gave writes out again.
#include "mainwindow/ResetAll.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportPrint.h"
#include "reports/ReportShared.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

namespace {
class NullTarget : public PrintTarget {
public:
    void setFont(const PrintFont&) override {}
    void text(QPointF, const QString&, int32_t) override {}
    void line(QPointF, QPointF, int32_t, int) override {}
    void rect(const QRectF&, int32_t, std::optional<int32_t>) override {}
    void image(const QRectF&, const QImage&) override {}
    bool newPage() override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_report";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size == 0) return 0;
    ResetAll();
    const bool layoutOnly = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (!ReportFile::Read(Report::get(), bytes, layoutOnly, QStringLiteral("/nonexistent"))) return 0;
    NullTarget target;
    ReportShared::PrintSources sources;
    ReportShared::RptPrintPages(Report::get(), target, 1, Report::get().RptPageCount, 1, sources);
    if (!ReportFile::Read(Report::get(), ReportFile::Compose(Report::get(), false), false,
                          QStringLiteral("/nonexistent")))
        __builtin_trap();
    return 0;
}
