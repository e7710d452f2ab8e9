#pragma once
// A FIFO for tests of readers that must never wait on one.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

// A FIFO at path for the life of the object. Opening a FIFO to read it waits for a writer, for
// ever: should a reader still hold it open a few seconds on, the trap opens it for writing so the
// reader gets an end of file and the test ends, failing on readerWaited().
class FifoTrap {
public:
    explicit FifoTrap(const QString& path);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;
    bool made() const { return made_; }
    bool readerWaited() const { return waited_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> waited_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace TestSupport
