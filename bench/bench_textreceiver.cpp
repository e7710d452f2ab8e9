// The text receiver: the processor time of the program's thread while it receives a print-out at
// 38400 baud from the simulator over a pseudo-terminal and while it waits idle (goals: under 5 %
// and under 0.5 % of one core), and the table export of the longest text it takes (goal: under
// 50 ms). Run on a 2-core machine (e.g. `taskset -c 0,1`) to compare with the goals.
#include "SimFixture.h"
#include "SimInstrument.h"
#include "SimSerialLink.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "instrument/TextExport.h"
#include "instrument/frmTextTerminal.h"
#include "link/DualComm.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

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
        if (window) window->unload();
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

} // namespace
