// Time and memory of reading the files the program starts with at their worst: a units file, a
// language file and a settings file of 100 MB each (refused unread), a language file with a million
// bytes before a marker (read, and its fault told in a line), and for comparison the files that come
// with the program. Each takes milliseconds; "peak_MB" is the process's peak resident size after
// the runs, which stays near that of the program files (a 100 MB file is never held in memory).
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/UnitManager.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr qint64 HundredMB = 100000000;

// Files like those that come with the program: the settings of a first start, a text for every
// number, the units file's four conversions.
QByteArray ProgramFile(const QString& name) {
    if (name == QStringLiteral("Tarnovista.cfg")) {
        ConfigManager::Reset();
        return ConfigManager::ConfigBytes();
    }
    if (name == QStringLiteral("Lang_00.lng")) {
        QByteArray bytes("0\xA1");
        for (int n = 0; n <= 1000; ++n) bytes += "The text of number " + QByteArray::number(n) + "\r\n";
        return bytes;
    }
    return "1X2Y9#5#160#0#\r\n2X1Y5#9#-160#0#\r\n3X4Y10000#254#0#0#\r\n4X3Y254#10000#0#0#\r\n";
}

// A program folder holding the program's own files, with one of them replaced by bytes or by a
// file of a size (sparse: its bytes are zero and take no room).
class Folder {
public:
    Folder() {
        qputenv("TARNOVISTA_HOME", dir_.path().toLocal8Bit());
        for (const QString& name : {QStringLiteral("Tarnovista.cfg"), QStringLiteral("Lang_00.lng"),
                                    QStringLiteral("basics.uni")}) {
            const QByteArray bytes = ProgramFile(name);
            replace(name, bytes.size(), bytes);
        }
        MessageBox::SetHandler([](const MessageBox::Request&) { return int(MessageBox::OK); });
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t(1); });
    }
    ~Folder() {
        MessageBox::SetHandler({});
        General::SetMessagePresenter({});
    }
    bool replace(const QString& name, qint64 size, const QByteArray& bytes = {}) {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
               file.resize(size);
    }

private:
    QTemporaryDir dir_;
};

void ReportPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Run(benchmark::State& state, const std::function<void()>& load) {
    for (auto _ : state) load();
    ReportPeak(state);
}

void LoadSettings() {
    ConfigManager::Reset();
    ConfigManager::LoadConfig();
}

void LoadLanguage() {
    LanguageManager::Reset();
    LanguageManager::LoadLanguageFile();
}

void LoadUnits() {
    UnitManager::Reset();
    UnitManager::LoadUnitsFile();
}

void BM_ProgramFiles(benchmark::State& state) {
    Folder folder;
    Run(state, [] {
        LoadSettings();
        LoadLanguage();
        LoadUnits();
    });
}
BENCHMARK(BM_ProgramFiles)->Unit(benchmark::kMillisecond);

// The program folder with one file replaced by a bad one (a sparse file of size when no bytes are
// given), read again and again.
void BM_BadFile(benchmark::State& state, const char* name, qint64 size, const QByteArray& bytes,
                void (*load)()) {
    Folder folder;
    if (!folder.replace(QString::fromLatin1(name), std::max<qint64>(size, bytes.size()), bytes))
        state.SkipWithError("the file could not be made");
    Run(state, load);
}
BENCHMARK_CAPTURE(BM_BadFile, UnitsFileOf100MB, "basics.uni", HundredMB, QByteArray(), LoadUnits)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BadFile, LanguageFileOf100MB, "Lang_00.lng", HundredMB, QByteArray(), LoadLanguage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BadFile, LanguageMillionBytesBeforeAMarker, "Lang_00.lng", 0,
                  QByteArray(1000000, 'x') + "\xBF\r\n", LoadLanguage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BadFile, SettingsFileOf100MB, "Tarnovista.cfg", HundredMB, QByteArray(), LoadSettings)
    ->Unit(benchmark::kMillisecond);

} // namespace
