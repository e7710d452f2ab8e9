// The text receiver: the processor time of the program's thread while it receives a print-out at
// 38400 baud from the simulator over a pseudo-terminal and while it waits idle (goals: under 5 %
// and under 0.5 % of one core), the table export of the longest text it takes (goal: under
// 50 ms), and the program's memory while a print-out streams in without end (goal: the resident
// memory stops growing once the kept text reaches its bound). Run on a 2-core machine (e.g.
// `taskset -c 0,1`) to compare with the goals.
#include "SimFixture.h"
#include "SimInstrument.h"
#include "SimPty.h"
#include "SimSerialLink.h"
#include "core/ConfigManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "instrument/TextExport.h"
#include "instrument/frmTextTerminal.h"
#include "link/DualComm.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QFile>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The program's own thread: the simulator's thread is not the program's work.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct Receiver {
    SimInstrument instrument{*SimFixture::parse(QStringLiteral("model = 0x0105\n"))};
    SimSerialLink link{instrument};
    frmTextTerminal* window = nullptr;

    bool open() {
        DualComm::Reset();
        if (!link.open()) return false;
        qputenv("TARNOVISTA_COM7", link.path().toLocal8Bit());
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = 7;
        ConfigManager::CfgInt()[CfgI::ReceiverFormat] = 1;
        window = Forms::get<frmTextTerminal>(Workspace::get());
        return DualComm::MSComm1().PortOpen();
    }
    ~Receiver() {
        // (the received text goes with the window: its close question answered with discard)
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{2}; });
        if (window) window->unload();
        General::SetMessagePresenter({});
        DualComm::Reset();
    }
};

void BM_ReceiveAt38400(benchmark::State& state) {
    Receiver receiver;
    if (!receiver.open()) state.SkipWithError("no pseudo-terminal");
    // About five seconds of print-out at 38400 baud.
    const QByteArray printout =
        SimSerialLink::Printout(QStringLiteral("TV-105"), QStringLiteral("RUN0001"), 1400);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        receiver.window->SetScreenText(QString());
        const double cpuStart = ThreadCpuMs();
        const double start = NowMs();
        receiver.link.print(printout, 38400);
        while (receiver.link.printing()) WaitPumping(20);
        wall += NowMs() - start;
        cpu += ThreadCpuMs() - cpuStart;
        // The reception ends a second after the last byte.
        const double end = NowMs() + 5000;
        while (receiver.window->ScreenText().size() < printout.size() && NowMs() < end) WaitPumping(20);
        if (receiver.window->ScreenText().size() != printout.size())
            state.SkipWithError("print-out not received");
    }
    state.counters["bytes"] = static_cast<double>(printout.size());
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_ReceiveAt38400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Idle beside a bare event loop waiting as long in the same run (goal: under 0.5 % of a core).
void BM_IdleReceiver(benchmark::State& state) {
    double cpu = 0, wall = 0, bareCpu = 0, bareWall = 0;
    const auto idle = [](double& cpuMs, double& wallMs) {
        const double cpuStart = ThreadCpuMs();
        const double start = NowMs();
        WaitPumping(3000);
        wallMs += NowMs() - start;
        cpuMs += ThreadCpuMs() - cpuStart;
    };
    for (auto _ : state) {
        {
            Receiver receiver;
            if (!receiver.open()) state.SkipWithError("no pseudo-terminal");
            // The window's start is not idling.
            WaitPumping(200);
            idle(cpu, wall);
        }
        idle(bareCpu, bareWall);
    }
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
    state.counters["bare_cpu_pct"] = 100.0 * bareCpu / bareWall;
}
BENCHMARK(BM_IdleReceiver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ExportLongestText(benchmark::State& state) {
    QString text = QStringLiteral("\r\nPrinted data\r\n  RUN0001\r\n");
    for (int i = 0; text.size() < TextExport::MaxTableLength; ++i)
        text += QStringLiteral("%1 %2.5 C\r\n").arg(i).arg(20 + i % 7);
    text.truncate(TextExport::MaxTableLength);
    const TextExport::NameLine name = TextExport::FindNameLine(text, QStringLiteral("printout"));
    if (TextExport::CheckTable(text, name) != TextExport::TableRefusal::None)
        state.SkipWithError("not exportable");
    for (auto _ : state) {
        const QByteArray bytes = TextExport::TableFileBytes(TextExport::BuildTable(text, name.start));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ExportLongestText)->Unit(benchmark::kMillisecond);

// A field of the process's status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The heap the program holds in use, in MiB (what it allocated and has not freed, whatever the
// allocator keeps resident beside it).
double HeapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

// The peak resident memory starts again from the memory resident now.
bool ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// An instrument that prints without a pause: print-out lines written into the terminal's master side
// at a rate (bytes a second) until `total` bytes went, on a thread of its own.
class Streamer {
public:
    Streamer(int master, int64_t rate, int64_t total) : master_(master), rate_(rate), total_(total) {
        const QByteArray line("\r\n  RUN0042   17   23.5 C   Temp 21.5 C   Range 0 100   ok");
        while (pattern_.size() < 64 * 1024) pattern_ += line;
        thread_ = std::thread([this] { run(); });
    }
    ~Streamer() {
        stop_ = true;
        thread_.join();
    }
    Streamer(const Streamer&) = delete;
    Streamer& operator=(const Streamer&) = delete;
    int64_t sent() const { return sent_; }
    bool done() const { return done_; }

private:
    void run() {
        const auto start = std::chrono::steady_clock::now();
        while (!stop_ && sent_ < total_) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const int64_t due =
                std::min<int64_t>(total_, static_cast<int64_t>(s * static_cast<double>(rate_)));
            if (due <= sent_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const int64_t at = sent_ % pattern_.size();
            const int64_t count = std::min<int64_t>(due - sent_, pattern_.size() - at);
            const ssize_t written = ::write(master_, pattern_.constData() + at, static_cast<size_t>(count));
            if (written > 0) {
                sent_ += written;
            } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            } else {
                // The terminal is full.
                pollfd out{master_, POLLOUT, 0};
                ::poll(&out, 1, 20);
            }
        }
        done_ = true;
    }

    int master_;
    int64_t rate_;
    int64_t total_;
    QByteArray pattern_;
    std::atomic<int64_t> sent_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The open receiver on a pseudo-terminal into which a print-out streams at args 0 bytes a second
// for args 1 seconds, in real time: the real port, the real reception (cut at its bound of 1 MiB,
// as a stream without a pause always is), the real window and text box at their real bounds. Prints
// the resident memory and the kept text as the stream goes on, and gives the peak resident memory
// beside the kept text's size, the growth after the kept text reached its bound, and what Clear
// gives back. (The stream cannot go faster than real time: the port keeps at most 64 KiB waiting
// and drops the oldest beyond, so a faster stream is not what the window receives.)
void BM_MemoryUnderEndlessPrintout(benchmark::State& state) {
    const int64_t rate = state.range(0);
    const int64_t total = rate * state.range(1);
    int master = -1, slave = -1;
    QString path, error;
    if (!OpenRawPty(master, slave, path, &error)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    DualComm::Reset();
    qputenv("TARNOVISTA_COM7", path.toLocal8Bit());
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 7;
    ConfigManager::CfgInt()[CfgI::ReceiverFormat] = 1;
    int notices = 0;
    General::SetMessagePresenter([&notices](const General::MessageRequest&) {
        ++notices;
        return uint8_t{2}; // (the close question: discard)
    });
    struct Sample {
        double s, receivedMB, rssMiB, heapMiB;
        qsizetype kept;
    };
    std::vector<Sample> samples;
    for (auto _ : state) {
        frmTextTerminal* window = Forms::get<frmTextTerminal>(Workspace::get());
        if (!DualComm::MSComm1().PortOpen()) {
            state.SkipWithError("port not open");
            break;
        }
        WaitPumping(300);
        if (!ResetPeak()) state.SkipWithError("peak memory cannot be reset");
        const double startRss = StatusMiB("VmRSS");
        const double start = NowMs();
        Streamer streamer(master, rate, total);
        double boundAt = -1; // when the kept text first reached its bound
        qsizetype keptMost = 0;
        // Sampled every 250 ms, also while a reception runs (its waits handle timers).
        QTimer sampler;
        sampler.setInterval(250);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const qsizetype kept = window->ScreenText().size();
            keptMost = std::max(keptMost, kept);
            const double s = (NowMs() - start) / 1000.0;
            if (boundAt < 0 && kept > frmTextTerminal::KeptCharsDefault * 7 / 8) boundAt = s;
            samples.push_back(
                {s, static_cast<double>(streamer.sent()) / 1e6, StatusMiB("VmRSS"), HeapInUseMiB(), kept});
        });
        sampler.start();
        // The stream, then the last reception's second of silence.
        while (!streamer.done()) WaitPumping(100);
        const double streamed = (NowMs() - start) / 1000.0;
        WaitPumping(2500);
        sampler.stop();
        const double peak = StatusMiB("VmHWM");
        const qsizetype kept = window->ScreenText().size();
        const double endRss = StatusMiB("VmRSS");
        // Clear, as the user clicks it.
        window->SetScreenText(QString());
        WaitPumping(200);
        const double clearedRss = StatusMiB("VmRSS");
        window->unload();
        WaitPumping(100);
        // The growth once the kept text is at its bound: the mean resident memory in the second half of
        // the stream after the bound against the mean in the first half (the allocator's ups and downs,
        // some 30 MiB, even out).
        double sums[2] = {0, 0};
        int counts[2] = {0, 0};
        for (const Sample& sample : samples) {
            if (boundAt < 0 || sample.s < boundAt || sample.s > streamed) continue;
            const int half = sample.s < (boundAt + streamed) / 2 ? 0 : 1;
            sums[half] += sample.rssMiB;
            ++counts[half];
        }
        const double growth = counts[0] > 0 && counts[1] > 0 ? sums[1] / counts[1] - sums[0] / counts[0] : -1;
        std::printf("  %7s %12s %12s %10s\n", "s", "streamed MB", "kept chars", "RSS MiB");
        double nextPrint = 0;
        for (const Sample& sample : samples) {
            if (sample.s < nextPrint) continue;
            nextPrint = sample.s + 10;
            std::printf("  %7.1f %12.1f %12lld %10.1f\n", sample.s, sample.receivedMB,
                        static_cast<long long>(sample.kept), sample.rssMiB);
        }
        // Once the kept text is at its bound: the resident memory every minute, which a long reception
        // must keep flat.
        if (boundAt >= 0) {
            std::printf("  after the bound (%.0f s): %8s %12s %10s %10s\n", boundAt, "minute", "kept chars",
                        "RSS MiB", "heap MiB");
            double nextMinute = boundAt;
            for (const Sample& sample : samples) {
                if (sample.s < nextMinute) continue;
                std::printf("  %33.0f %12lld %10.1f %10.1f\n", (sample.s - boundAt) / 60.0,
                            static_cast<long long>(sample.kept), sample.rssMiB, sample.heapMiB);
                nextMinute += 60;
            }
        }
        std::printf("  peak resident memory %.1f MiB (%.1f MiB at the start), the kept text at most %lld "
                    "characters (bound %lld)\n",
                    peak, startRss, static_cast<long long>(keptMost),
                    static_cast<long long>(frmTextTerminal::KeptCharsDefault));
        state.counters["streamed_MB"] = static_cast<double>(streamer.sent()) / 1e6;
        state.counters["stream_s"] = streamed;
        state.counters["kept_chars"] = static_cast<double>(kept);
        state.counters["kept_most_chars"] = static_cast<double>(keptMost);
        state.counters["bound_chars"] = static_cast<double>(frmTextTerminal::KeptCharsDefault);
        state.counters["bound_at_s"] = boundAt;
        state.counters["start_rss_MiB"] = startRss;
        state.counters["peak_rss_MiB"] = peak;
        state.counters["end_rss_MiB"] = endRss;
        state.counters["growth_after_bound_MiB"] = growth;
        state.counters["cleared_rss_MiB"] = clearedRss;
        state.counters["notices"] = notices;
    }
    General::SetMessagePresenter({});
    DualComm::Reset();
    qunsetenv("TARNOVISTA_COM7");
    CloseRawPty(master, slave);
}
BENCHMARK(BM_MemoryUnderEndlessPrintout)
    ->ArgNames({"bytes_per_s", "s"})
    ->Args({300000, 120})
    // A steady print-out at 20 KB/s that passes the kept text's bound (after about 210 s) by ten
    // minutes.
    ->Args({20000, 840})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
