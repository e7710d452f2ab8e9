// The serial path held against the simulator program over its pseudo-terminal, as a user takes it:
// the connect sequence (handshake, identity, self-description, logger directory), the download of
// the largest listed file and the disconnect, attempt after attempt. Every attempt must end with the
// same readings as the first good one. Prints each failure with its step, then successes/attempts.
// Usage: soak_serial <terminal path> <attempts>   (scripts/soak-serial runs it under load)
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "link/ConnectSequence.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "mainwindow/ResetAll.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class QuietDisplay : public ConnectSequence::Display {
public:
    void ShowStatus(int) override {}
    void ShowBar(int) override {}
    void EnableClose(bool) override {}
    bool CloseClicked() const override { return false; }
};

std::vector<float> Readings(uint8_t slot) {
    std::vector<float> values;
    for (const GridShared::CellRec& cell : Workspace::get().slot(slot).Cells)
        if ((cell.Flags & 0xF000) == GridShared::ItemValue) values.push_back(cell.Value);
    return values;
}

// One attempt; the failing step, or nothing.
const char* Attempt(std::vector<float>& expected, qint64& downloadMs) {
    QuietDisplay display;
    if (ConnectSequence::DoConnect(Workspace::get(), display) != ConnectSequence::Outcome::Connected)
        return "connect";
    int largest = -1;
    for (int i = 0; i < static_cast<int>(LoggerDirectory::Get().DeviceDir.size()); ++i) {
        const GridShared::FileInfoRec& e = LoggerDirectory::Get().DeviceDir[static_cast<size_t>(i)];
        if (e.InUse &&
            (largest < 0 || e.Size > LoggerDirectory::Get().DeviceDir[static_cast<size_t>(largest)].Size))
            largest = i;
    }
    const char* failed = nullptr;
    QElapsedTimer clock;
    clock.start();
    if (largest < 0) {
        failed = "directory (no file)";
    } else if (!DevScript::DownloadDlogFile(static_cast<int16_t>(largest), Workspace::get().slot(0))) {
        failed = "download";
    } else {
        downloadMs = clock.elapsed();
        const std::vector<float> got = Readings(0);
        if (expected.empty()) expected = got;
        if (got.empty() || got != expected) failed = "readings differ";
    }
    if (ConnectSequence::DoConnect(Workspace::get(), display) != ConnectSequence::Outcome::Disconnected &&
        !failed)
        failed = "disconnect";
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <terminal path> <attempts>\n", argv[0]);
        return 2;
    }
    qputenv("TARNOVISTA_COM1", argv[1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int attempts = std::atoi(argv[2]);
    General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
    MessageBox::SetHandler([](const MessageBox::Request& r) {
        std::printf("  message box: %s\n", qPrintable(r.text));
        return 1;
    });
    std::vector<float> expected;
    int good = 0;
    for (int k = 1; k <= attempts; ++k) {
        ResetAll();
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = 1;
        qint64 ms = 0;
        const char* failed = Attempt(expected, ms);
        if (failed) {
            std::printf("attempt %d: failed at %s (failure %d)\n", k, failed,
                        static_cast<int>(ConnectSequence::Get().LastFailure));
        } else {
            ++good;
            std::printf("attempt %d: %zu readings in %lld ms\n", k, expected.size(),
                        static_cast<long long>(ms));
        }
        std::fflush(stdout);
    }
    std::printf("%d/%d\n", good, attempts);
    return good == attempts ? 0 : 1;
}
