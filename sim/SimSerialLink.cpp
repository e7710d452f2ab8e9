#include "SimSerialLink.h"
#include "SimPty.h"

#include "link/LinkConstants.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int WakeUpCount = 26;
constexpr auto PartialPacketLife = std::chrono::seconds(1);
// The pause after a print-out's leading carriage return.
constexpr int64_t LeadPauseUs = 400000;
constexpr uint8_t WrongAnswer = static_cast<uint8_t>(~LinkConstants::AnswerCode);
constexpr auto SpinBeforeByte = std::chrono::microseconds(250);

// An instrument answers in its own time, whatever else the computer runs: the line thread asks for
// the processor ahead of ordinary work where the system lets it (a real-time class, else a higher
// share), so a loaded machine does not hold an answer past the program's byte time. It spends its
// time blocked on the terminal, so it takes nothing from the others while idle.
void AnswerPromptly() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
}

} // namespace

SimSerialLink::SimSerialLink(SimInstrument& instrument) : instrument_(instrument) {}

SimSerialLink::~SimSerialLink() {
    close();
}

bool SimSerialLink::open(QString* error) {
    close();
    if (!OpenRawPty(master_, slave_, path_, error)) return false;
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = QString("pipe: %1").arg(std::strerror(errno));
        CloseRawPty(master_, slave_);
        return false;
    }
    stop_ = false;
    session_ = false;
    wakeRun_ = 0;
    packet_.clear();
    thread_ = std::thread([this] { run(); });
    printerThread_ = std::thread([this] { runPrinter(); });
    return true;
}

void SimSerialLink::close() {
    stop_ = true;
    if (wake_[1] >= 0) {
        const uint8_t b = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &b, 1);
    }
    {
        std::lock_guard<std::mutex> lock(printMutex_);
        printWake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    if (printerThread_.joinable()) printerThread_.join();
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    CloseRawPty(master_, slave_);
}

void SimSerialLink::run() {
    AnswerPromptly();
    uint8_t buffer[256];
    while (!stop_) {
        // Blocks until the program sends or the link is closed: no time-out to wake up for.
        pollfd p[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents != 0) return;
        if (!(p[0].revents & POLLIN)) {
            // The terminal reports a hang-up while no program holds it open: wait for one.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n && !stop_; ++i) take(buffer[i]);
    }
}

void SimSerialLink::runPrinter() {
    std::unique_lock<std::mutex> lock(printMutex_);
    while (!stop_) {
        if (!printing_) {
            printWake_.wait(lock, [this] { return stop_ || printing_; });
            continue;
        }
        lock.unlock();
        printDue();
        lock.lock();
        printWake_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stop_.load(); });
    }
}

void SimSerialLink::take(uint8_t b) {
    if (resetRequested_.exchange(false)) {
        session_ = false;
        wakeRun_ = 0;
        packet_.clear();
    }
    if (instrument_.switches.silent) return;
    const int delay = instrument_.switches.echoDelayMs;
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // The echo of the byte, and the answer it completes goes out with it in one write: on a busy
    // machine this thread could otherwise lose the processor between the two, and the program waits
    // only a byte's time for the first byte of an answer.
    std::vector<uint8_t> out{b};
    // A line that garbles: the echo differs from the byte, all else goes on as before.
    if (instrument_.switches.garbledEchoes > 0) {
        --instrument_.switches.garbledEchoes;
        out[0] = static_cast<uint8_t>(b ^ 0x21);
    }
    const auto now = std::chrono::steady_clock::now();
    // On a paced line the byte is whole at the instrument a byte's time after it went out.
    if (lineBaud_ > 0)
        inFree_ = std::max(now, inFree_) + std::chrono::nanoseconds(10'000'000'000LL / lineBaud_);
    if (!packet_.empty() && now - lastByte_ > PartialPacketLife) packet_.clear();
    lastByte_ = now;

    // A wake-up sequence is recognised anywhere, also in the middle of a session.
    if (b == LinkConstants::ClosingCode && wakeRun_ >= WakeUpCount) {
        out.push_back(instrument_.switches.wrongAnswer ? WrongAnswer : LinkConstants::AnswerCode);
        session_ = true;
        wakeRun_ = 0;
        packet_.clear();
    } else {
        wakeRun_ = b == LinkConstants::WakeUpCode ? wakeRun_ + 1 : 0;
        if (session_) packet_.push_back(b);
        if (session_ && packet_.size() >= SimInstrument::Packet().size()) {
            SimInstrument::Packet request{};
            std::copy(packet_.begin(), packet_.end(), request.begin());
            packet_.clear();
            const SimInstrument::Packet reply = instrument_.answer(request);
            if (!instrument_.switches.silent) out.insert(out.end(), reply.begin(), reply.end());
        }
    }
    if (lineBaud_ > 0)
        sendOnLine(out.data(), out.size());
    else
        send(out.data(), out.size());
}

void SimSerialLink::sendOnLine(const uint8_t* bytes, size_t count) {
    // Nothing goes back before the byte that asks for it has arrived; each byte then takes its time.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / lineBaud_);
    outFree_ = std::max(outFree_, inFree_);
    size_t sent = 0;
    while (sent < count && !stop_) {
        outFree_ += byteTime;
        // The system's timer wakes a sleeper a tenth of a millisecond late or more, a third of a
        // byte's time at 38400 baud: the last stretch is waited out awake, so each byte leaves on time.
        std::this_thread::sleep_until(outFree_ - SpinBeforeByte);
        while (std::chrono::steady_clock::now() < outFree_) {
        }
        // Bytes whose time has passed meanwhile go out together.
        size_t due = sent + 1;
        const auto now = std::chrono::steady_clock::now();
        while (due < count && outFree_ + byteTime <= now) {
            outFree_ += byteTime;
            ++due;
        }
        send(bytes + sent, due - sent);
        sent = due;
    }
}

QByteArray SimSerialLink::Printout(const QString& model, const QString& name, int rows) {
    QByteArray text = "\r" + model.toLatin1() + " printed data\r\n  " + name.toLatin1() + "\r\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + " " + QByteArray::number(20 + i % 7) +
                ".5 \xB0"
                "C\r\n";
    return text;
}

void SimSerialLink::print(const QByteArray& text, int baud, bool leadPause) {
    std::lock_guard<std::mutex> lock(printMutex_);
    if (!printing_) {
        printQueue_.clear();
        printSent_ = 0;
        printStart_ = std::chrono::steady_clock::now();
        printBaud_ = baud;
        leadPause_ = leadPause;
    }
    printQueue_ += text;
    printing_ = true;
    printWake_.notify_all();
}

int SimSerialLink::terminalBaud() const {
    termios tio{};
    if (slave_ < 0 || tcgetattr(slave_, &tio) != 0) return 0;
    switch (cfgetispeed(&tio)) {
    case B9600:
        return 9600;
    case B38400:
        return 38400;
    default:
        return 0;
    }
}

void SimSerialLink::printDue() {
    std::lock_guard<std::mutex> lock(printMutex_);
    // Ten bits a byte on the line. The leading carriage return goes out first; the rest follows when
    // the printer's head is back.
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - printStart_)
            .count();
    const int64_t lead = leadPause_ ? LeadPauseUs : 0;
    const int64_t rest = std::max<int64_t>(0, elapsed - lead);
    const auto due = std::min<qsizetype>(
        printQueue_.size(), elapsed < lead ? 1 : 1 + (lead > 0) + rest * printBaud_ / 10 / 1000000);
    if (due > printSent_) {
        QByteArray chunk = printQueue_.mid(printSent_, due - printSent_);
        if (terminalBaud() != printBaud_) {
            for (char& b : chunk) b = static_cast<char>(0xF0 | (static_cast<uint8_t>(b) & 0x0F));
            garbled_ += static_cast<int>(chunk.size());
        }
        send(reinterpret_cast<const uint8_t*>(chunk.constData()), static_cast<size_t>(chunk.size()));
        printSent_ = due;
    }
    if (printSent_ >= printQueue_.size()) printing_ = false;
}

void SimSerialLink::send(const uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    while (count > 0 && !stop_) {
        const ssize_t n = ::write(master_, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 20);
    }
}
