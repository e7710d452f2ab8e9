// Time of a 16 KiB long read (258 packets) against the floor of its link, and the processor time of
// a one-second pause:
// - over the USB stand-in, against the floor the protocol sets: the 5 ms pause after every request;
// - over a pseudo-terminal whose simulator side paces every byte as a 38400-baud line carries it (ten
//   bits a byte, both ways), against the floor of that line (goal: at most 1.05x). The floor is the
//   line's own time for the protocol: each of a packet's 64 request bytes goes out and its echo comes
//   back before the next goes, then the 64 reply bytes follow the last echo; the 5 ms pause after the
//   request runs while the reply is on the line, so it adds only where it is the longer of the two.
//   That is 192 byte times (50 ms) a packet, 12.9 s for the read; nothing can carry it faster.
// Counters: ours_ms the median read, floor_ms the floor, ratio the first over the second.
// Beside the serial read, in the same run and alternating with it, the same exchange by a bare client
// on a terminal paced alike: blocking reads and writes of single bytes and nothing else (bare_ms,
// bare_ratio). What the bare client takes above the floor is the pseudo-terminal's own latency, a
// round trip through the system for every echoed byte that no real line has; what the program takes
// above the bare client (over_bare) is the program's own.
#include "SimHidBackend.h"
#include "SimInstrument.h"
#include "SimSerialLink.h"
#include "link/DualComm.h"
#include "link/LinkConstants.h"
#include "link/MyUSB_Lib.h"
#include "platform/SerialPortControl.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    DualComm::Get().TxIndex = DualComm::Get().RxIndex = 0;
    DualComm::Get().RxLeft = ReadLength;
    while (DualComm::Get().RxLeft > 63) {
        if (TransferPacket(0xFF01, false, false, PauseMs) != PacketStatus::Done) return false;
    }
    return TransferPacket(0xFF02, false, false, PauseMs) == PacketStatus::Done &&
           DualComm::Get().FromDev[ReadLength - 1] == static_cast<uint8_t>((ReadLength - 1) * 13);
}

constexpr int LineBaud = 38400;
// 10 bits a byte; each request byte waits for its echo, then 64 reply bytes, the pause beside them.
constexpr double ByteMs = 10.0 * 1000.0 / LineBaud;
constexpr double LineFloorMs = Packets * (64 * 2 * ByteMs + std::max(64 * ByteMs, double(PauseMs)));

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& reads, double floorMs, double goal) {
    state.counters["ours_ms"] = Median(reads);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = Median(reads) / floorMs;
    if (goal > 0) state.counters["ratio_goal"] = goal;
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
    LinkState::Get().Transport = LinkType::Usb;
    if (!MyUSB_Lib::FindDevice()) state.SkipWithError("no USB stand-in");
    std::vector<double> reads;
    for (auto _ : state) {
        const double start = NowMs();
        if (!LongRead()) state.SkipWithError("long read failed");
        reads.push_back(NowMs() - start);
    }
    Report(state, reads, Packets * PauseMs, 0);
    MyUSB_Lib::Reset();
    MyUSB_Lib::SetBackend(nullptr);
}
BENCHMARK(BM_LongReadUsb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bare client: a raw terminal, one blocking write and one blocking read a byte.
class BareClient {
public:
    explicit BareClient(const QString& path) {
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios tio{};
        if (fd_ < 0 || tcgetattr(fd_, &tio) != 0) return;
        cfmakeraw(&tio);
        cfsetspeed(&tio, B38400);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ok_ = tcsetattr(fd_, TCSANOW, &tio) == 0;
    }
    ~BareClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    bool ok() const { return ok_; }
    bool read(uint8_t* bytes, size_t count) {
        while (count > 0) {
            const ssize_t n = ::read(fd_, bytes, count);
            if (n <= 0) return false;
            bytes += n;
            count -= static_cast<size_t>(n);
        }
        return true;
    }
    // Sends a byte and takes its echo.
    bool sendEchoed(uint8_t b) {
        uint8_t echo = 0;
        return ::write(fd_, &b, 1) == 1 && read(&echo, 1) && echo == b;
    }
    bool wakeUp() {
        using namespace LinkConstants;
        for (int i = 0; i < 26; ++i)
            if (!sendEchoed(WakeUpCode)) return false;
        uint8_t answer = 0;
        return sendEchoed(ClosingCode) && read(&answer, 1) && answer == AnswerCode;
    }
    // One packet: its 64 bytes echoed, the pause, the 64 reply bytes.
    bool exchange(uint16_t command, std::array<uint8_t, 64>& reply) {
        std::array<uint8_t, 64> request{};
        request[0] = static_cast<uint8_t>(command >> 8);
        request[1] = static_cast<uint8_t>(command & 0xFF);
        for (uint8_t b : request)
            if (!sendEchoed(b)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PauseMs));
        return read(reply.data(), reply.size());
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

bool BareLongRead(BareClient& client) {
    std::array<uint8_t, 64> reply{};
    if (!client.exchange(ReadCommand, reply)) return false;
    for (int k = 0; k < ReadLength / 64; ++k)
        if (!client.exchange(0xFF01, reply)) return false;
    const bool whole = reply[63] == static_cast<uint8_t>((ReadLength - 1) * 13);
    return client.exchange(0xFF02, reply) && whole;
}

void BM_LongReadSerial(benchmark::State& state) {
    DualComm::Reset();
    SimInstrument instrument;
    AddLongRead(instrument);
    SimSerialLink link(instrument);
    link.setLineRate(LineBaud);
    if (!link.open()) state.SkipWithError("no pseudo-terminal");
    qputenv("TARNOVISTA_COM7", link.path().toLocal8Bit());
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 7;
    if (!DualComm::OpenLink()) state.SkipWithError("no handshake");
    // The bare client on a terminal and instrument of its own, paced alike.
    SimInstrument bareInstrument;
    AddLongRead(bareInstrument);
    SimSerialLink bareLink(bareInstrument);
    bareLink.setLineRate(LineBaud);
    if (!bareLink.open()) state.SkipWithError("no pseudo-terminal");
    BareClient client(bareLink.path());
    if (!client.ok() || !client.wakeUp()) state.SkipWithError("no handshake for the bare client");
    std::vector<double> reads, bare;
    for (auto _ : state) {
        double start = NowMs();
        if (!LongRead()) state.SkipWithError("long read failed");
        reads.push_back(NowMs() - start);
        start = NowMs();
        if (!BareLongRead(client)) state.SkipWithError("bare long read failed");
        bare.push_back(NowMs() - start);
    }
    Report(state, reads, LineFloorMs, 1.05);
    state.counters["bare_ms"] = Median(bare);
    state.counters["bare_ratio"] = Median(bare) / LineFloorMs;
    state.counters["over_bare"] = Median(reads) / Median(bare);
    DualComm::Reset();
}
BENCHMARK(BM_LongReadSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
