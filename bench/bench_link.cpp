// Time of a 16 KiB long read over the USB stand-in and over a pseudo-terminal, against the floor the
// protocol sets (5 ms pause after every request), and the processor time of a one-second pause.
// A serial packet also waits for the echo of each of its 64 bytes before sending the next: over a
// pseudo-terminal each byte is a round trip to the simulator's thread, which a busy machine slows.
// For comparison the serial read also shows the floor of a real line at 38400 baud.
#include "SimHidBackend.h"
#include "SimInstrument.h"
#include "SimSerialLink.h"
#include "link/DualComm.h"
#include "link/MyUSB_Lib.h"
#include "platform/SerialPortControl.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

constexpr int ReadLength = 16 * 1024;
constexpr int PauseMs = 5;
constexpr uint16_t ReadCommand = 0x2022;
// The command packet, one &HFF01 per 64 bytes while more than 63 are due, one &HFF02.
constexpr int Packets = 1 + ReadLength / 64 + 1;

void AddLongRead(SimInstrument& instrument) {
    instrument.setHandler(ReadCommand, [](SimInstrument& self, const SimInstrument::Packet&) {
        std::vector<uint8_t> bytes(ReadLength);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
        self.setPending(std::move(bytes));
        return SimInstrument::Packet{};
    });
}

bool LongRead() {
    using namespace DualComm;
    if (TransferPacket(ReadCommand, true, true, PauseMs) != PacketStatus::Done) return false;
    TxIndex = RxIndex = 0;
    RxLeft = ReadLength;
    while (RxLeft > 63) {
        if (TransferPacket(0xFF01, false, false, PauseMs) != PacketStatus::Done) return false;
    }
    return TransferPacket(0xFF02, false, false, PauseMs) == PacketStatus::Done &&
           FromDev[ReadLength - 1] == static_cast<uint8_t>((ReadLength - 1) * 13);
}

// 10 bits a byte; each request byte waits for its echo, then 64 reply bytes.
constexpr double ByteMs = 10.0 * 1000.0 / 38400.0;
constexpr double LineFloorMs = Packets * (64 * 2 * ByteMs + 64 * ByteMs + PauseMs);

void Report(benchmark::State& state, double totalMs) {
    const double floorMs = Packets * PauseMs;
    const double perReadMs = totalMs / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorMs;
    state.counters["ours_ms"] = perReadMs;
    state.counters["overhead_pct"] = 100.0 * (perReadMs - floorMs) / floorMs;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void BM_LongReadUsb(benchmark::State& state) {
    DualComm::Reset();
    SimInstrument instrument;
    AddLongRead(instrument);
    MyUSB_Lib::SetBackend(std::make_shared<SimHidBackend>(instrument));
    DualComm::Transport = 0;
    if (!MyUSB_Lib::FindDevice()) state.SkipWithError("no USB stand-in");
    double total = 0;
    for (auto _ : state) {
        const double start = NowMs();
        if (!LongRead()) state.SkipWithError("long read failed");
        total += NowMs() - start;
    }
    Report(state, total);
    MyUSB_Lib::Reset();
    MyUSB_Lib::SetBackend(nullptr);
}
BENCHMARK(BM_LongReadUsb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LongReadSerial(benchmark::State& state) {
    DualComm::Reset();
    SimInstrument instrument;
    AddLongRead(instrument);
    SimSerialLink link(instrument);
    if (!link.open()) state.SkipWithError("no pseudo-terminal");
    qputenv("TARNOVISTA_COM7", link.path().toLocal8Bit());
    DualComm::Transport = 1;
    DualComm::ComPort = 7;
    if (!DualComm::OpenLink()) state.SkipWithError("no handshake");
    double total = 0;
    for (auto _ : state) {
        const double start = NowMs();
        if (!LongRead()) state.SkipWithError("long read failed");
        total += NowMs() - start;
    }
    Report(state, total);
    state.counters["line_floor_ms"] = LineFloorMs;
    DualComm::Reset();
}
BENCHMARK(BM_LongReadSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DelayOneSecond(benchmark::State& state) {
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = CpuMs();
        const double start = NowMs();
        DualComm::Delay(1000);
        wall += NowMs() - start;
        cpu += CpuMs() - cpuStart;
    }
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_DelayOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
