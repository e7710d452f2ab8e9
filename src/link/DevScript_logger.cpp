// The logger directory and the download of a logger file into a file slot.
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

namespace DevScript {

using GridShared::CellRec;
using GridShared::FileInfoRec;

namespace {

// Texts of the failures the download reports.
constexpr int TextInstrumentFiles = Txt::ToolsInstrumentFiles;
constexpr int TextDirReadFailed = Txt::DirReadFailed;
constexpr int TextConnectAgain = Txt::ConnectAgain;
constexpr int TextFileReadFailed = Txt::FileReadFailed;
constexpr int TextNoFileOpened = Txt::NoFileOpened;
constexpr int TextDropped = Txt::FileTooLargeLeftOut;

constexpr int MaxLines = GridShared::MaxRowStart + 1;
// The end of the instrument's non-volatile memory (24-bit addresses).
constexpr int64_t MemoryEnd = 0x1000000;
constexpr int32_t MaxLineItems = std::numeric_limits<int16_t>::max();

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t Be(std::span<const uint8_t> bytes, int32_t at, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | bytes[at + k];
    return v;
}

void TellFailure(const QString& title, const QString& text) {
    General::ShowNotice(General::MessageKind::Error, title, text);
}

// The progress notice of a download: how many bytes came, with a Cancel button. Shown from the start
// for a long file, else once the download has run for a while (an instrument that answers slowly);
// closed, by its own id, when the download ends.
class DownloadProgress {
public:
    DownloadProgress(int32_t total, bool showNow) : total_(total), stop_(std::make_shared<bool>(false)) {
        clock_.start();
        if (showNow) show(0);
    }
    ~DownloadProgress() { General::CloseMessage(id_); }
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    // After each packet: false once the user asked to stop.
    bool step(int32_t done) {
        if (*stop_) return false;
        if (id_ == 0) {
            if (clock_.elapsed() >= SlowDownloadMs) show(done);
        } else {
            General::SetMessageText(id_, text(done));
        }
        return !*stop_;
    }
    bool stopped() const { return *stop_; }

private:
    QString text(int32_t done) const {
        const int32_t percent = total_ > 0 ? static_cast<int32_t>(int64_t{done} * 100 / total_) : 0;
        return LanguageManager::LangText()[Txt::ReadingFile] + "\r\n" +
               LanguageManager::LangText()[TextBytesRead] +
               QStringLiteral(": %1 / %2 (%3%)").arg(done).arg(total_).arg(percent);
    }

    void show(int32_t done) {
        emit Notices::get().longDownloadStarted();
        General::MessageRequest notice;
        notice.kind = General::MessageKind::Wait;
        notice.title =
            LanguageManager::LangText()[Txt::Downloading] + ' ' + LanguageManager::LangText()[Txt::File];
        notice.text = text(done);
        notice.closeCaption = LanguageManager::LangText()[Txt::Cancel];
        // The notice may outlive the download in the message window's line; the flag outlives both.
        notice.onButton = [stop = stop_](uint8_t) { *stop = true; };
        id_ = General::OpenMessage(std::move(notice));
        DoEvents();
    }

    int32_t total_;
    std::shared_ptr<bool> stop_;
    QElapsedTimer clock_;
    General::MessageId id_ = 0;
};

// The value of a measured word (and, in the two-word form, the word after it).
float ValueOf(int32_t first, int32_t second, bool twoWords, uint8_t unit) {
    const UnitManager::UnitDef& def = UnitManager::Units()[unit];
    if (twoWords) {
        const int64_t number = static_cast<int64_t>(first & 0x3FFF) * 65536 + second;
        const bool negative = first & 0x2000;
        int32_t raw = ClampToInt32(negative ? 0x3FFFFFFF - number : number);
        const float v = UnitManager::RawToValueScriptDecimals(raw, def);
        return negative ? -v : v;
    }
    int32_t raw = first;
    if ((LinkState::Get().Enables & DevCommands::EnableSigned) && first >= 0x8000) raw = -(first & 0x7FFF);
    return UnitManager::RawToValue(raw, def);
}

} // namespace

QString DateTimeText(const QDateTime& when) {
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) text += ' ' + locale.toString(when.time(), QLocale::ShortFormat);
    return text;
}

std::optional<DlogEntry> DecodeDlogEntry(std::span<const uint8_t> table, int32_t offset) {
    // Bytes 26..31 are not used, so an entry cut short after its row-label step still counts.
    constexpr int32_t usedBytes = 26;
    if (offset < 0 || static_cast<int64_t>(offset) + usedBytes > static_cast<int64_t>(table.size())) {
        return std::nullopt;
    }
    const auto entry = table.subspan(offset, usedBytes);
    DlogEntry e;
    QByteArray name;
    for (int k = 0; k < 14 && entry[k] != 0; ++k) name += static_cast<char>(entry[k]);
    e.Name = CodePage::ToUnicode(name);
    e.Packed = Be(entry, 15, 4);
    e.Start = static_cast<int32_t>(Be(entry, 19, 3));
    e.End = static_cast<int32_t>(Be(entry, 22, 2));
    e.RowLabelFirst = entry[24];
    e.RowLabelStep = entry[25];
    return e;
}

void ClearDlogTable() {
    const QString defaultDate = DateTimeText(QDateTime(QDate(2009, 1, 1), QTime(12, 0)));
    DevScript::Get().EndGiven.fill(false);
    for (FileInfoRec& e : LoggerDirectory::Get().DeviceDir) {
        e.Name.clear();
        e.Start = NoStart;
        e.DateText = defaultDate;
        e.InUse = false;
        e.Downloaded = false;
        e.LineCount = 1;
        e.MaxLineLen = 1;
        e.RowLabelFirst = 1;
        e.RowLabelStep = 1;
        // A size left from an earlier directory would make an unnamed file read that many bytes.
        e.Size = 0;
    }
    LoggerDirectory::Get().DeviceFileCount = 0;
}

void FillDlogTable(std::span<const uint8_t> table) {
    if (LinkState::Get().DlogTable <= 0) {
        // No directory: the logger keeps one unnamed file from its start.
        FileInfoRec& e = LoggerDirectory::Get().DeviceDir[0];
        e.Start = LinkState::Get().DlogBegin;
        e.DateText = DateTimeText(QDateTime(QDate::currentDate(), QTime(0, 0)));
        const bool logged = LinkState::Get().DlogSize > 0;
        e.Name = LanguageManager::LangText()[logged ? Txt::LoggedData : Txt::NoLoggedData];
        e.InUse = logged;
        LoggerDirectory::Get().DeviceFileCount = logged ? 1 : 0;
        return;
    }
    LoggerDirectory::Get().DeviceFileCount = 0;
    const int64_t length = std::min<int64_t>(LinkState::Get().DlogTable, static_cast<int64_t>(table.size()));
    for (int i = 0; i < DirCount && static_cast<int64_t>(i) * DlogEntrySize < length; ++i) {
        const auto entry = DecodeDlogEntry(table.first(static_cast<size_t>(length)), i * DlogEntrySize);
        if (!entry) break;
        FileInfoRec& e = LoggerDirectory::Get().DeviceDir[i];
        if (entry->Name.isEmpty() || entry->Start >= 0xFFFFF0) {
            e.InUse = false; // the index stays taken
            continue;
        }
        e.InUse = true;
        e.DateText = DateTimeText(General::PackedToDate(entry->Packed));
        e.Name = entry->Name.trimmed();
        e.Size = entry->End == 0xFFFF ? LinkState::Get().DlogLast - entry->Start
                                      : entry->End - (entry->Start & 0xFFFF);
        DevScript::Get().EndGiven[i] = entry->End != 0xFFFF;
        e.Start = entry->Start;
        e.RowLabelFirst = entry->RowLabelFirst;
        e.RowLabelStep = entry->RowLabelStep;
        ++LoggerDirectory::Get().DeviceFileCount;
    }
}

bool ReadDlogTable() {
    ClearDlogTable();
    const int32_t length = std::min<int32_t>(LinkState::Get().DlogTable, DualComm::BufferSize);
    std::vector<uint8_t> table;
    if (length > 0) {
        const DevCommands::CommandStatus status =
            DevCommands::ReadEeprom(LinkState::Get().DlogBegin, length, table);
        if (!status.ok()) {
            // A line that changes bytes has been told as what it is; the instrument is not blamed.
            if (status.exchange != DualComm::PacketStatus::Garbled) {
                const auto& t = LanguageManager::LangText();
                TellFailure(t[TextInstrumentFiles], t[TextDirReadFailed] + "\r\n" + t[TextConnectAgain]);
            }
            return false;
        }
    }
    FillDlogTable(table);
    return true;
}

DlogWordReader DlogWordReader::FromBytes(std::span<const uint8_t> bytes) {
    DlogWordReader r;
    r.bytes_ = bytes;
    r.count_ = static_cast<int32_t>(std::min<size_t>(bytes.size() / 2, std::numeric_limits<int32_t>::max()));
    return r;
}

DlogWordReader DlogWordReader::FromWords(std::span<const int32_t> words) {
    DlogWordReader r;
    r.words_ = words;
    r.count_ = static_cast<int32_t>(std::min<size_t>(words.size(), std::numeric_limits<int32_t>::max()));
    return r;
}

int32_t DlogWordReader::at(int32_t i) const {
    if (!has(i)) return 0;
    if (!words_.empty()) return words_[static_cast<size_t>(i)];
    const size_t k = static_cast<size_t>(i) * 2;
    return bytes_[k] << 8 | bytes_[k + 1];
}

namespace {
using namespace GridShared;

// The decoding of a logger file's words into grid records: where it stands, the unit in force, the
// line being read and the records written so far. Each kind of word has its step; a step that ends
// the file there returns false.
class DlogDecoder {
public:
    explicit DlogDecoder(const DlogWordReader& words)
        : words_(words), count_(words.size()),
          twoWords_(LinkState::Get().Enables & DevCommands::EnableTwoWords),
          decimalsTag_(LinkState::Get().Enables & DevCommands::EnableDecimalsTag) {
        CellRec empty;
        empty.Flags = ItemEmpty;
        out_.Cells.assign(static_cast<size_t>(count_) + 5, empty);
    }

    DlogDecoded run() {
        UnitManager::DlogDecimals() = 0;
        UnitManager::DlogMaxDecimals() = 0;
        while (i_ < count_) {
            const int32_t w = words_.at(i_);
            const bool makesItem = w < WordRowStart || w == WordScan || (w & 0xFFF0) == WordRowStart ||
                                   (w & 0xFFF0) == WordMarker1 || (w & 0xFFF0) == WordParam;
            if (makesItem && w != WordRowStart && w != WordScanEnd && lineItems_ >= MaxLineItems) {
                // The line holds as many items as a grid can show: the rest of the file is left out.
                out_.Dropped = true;
                count_ = i_;
                break;
            }
            if (!step(w)) break;
        }
        longest_ = std::max(longest_, lineItems_);
        out_.Cells[b_].Value = EndValue;
        out_.Cells.resize(static_cast<size_t>(count_) + 5);
        out_.Count = count_;
        out_.LineCount = static_cast<int16_t>(out_.RowStart.size());
        out_.MaxLineLen = static_cast<int16_t>(std::min(longest_, MaxLineItems));
        return std::move(out_);
    }

private:
    // One word and what belongs to it; false when the file ends there.
    bool step(int32_t w) {
        if (w < WordRowStart) {
            value(w);
        } else if ((w & 0xFFF0) == WordUnitSelect) {
            unit_ = static_cast<uint8_t>(w & 15);
            ++i_;
        } else if (w == WordRowStart) {
            return rowStart();
        } else if (w == WordScan) {
            scan();
        } else if (w == WordScanEnd) {
            ++i_;
        } else if ((w & 0xFFF0) == WordRowStart) {
            marker(ItemMarker0, w);
        } else if ((w & 0xFFF0) == WordMarker1) {
            marker(ItemMarker1, w);
        } else if ((w & 0xFFF0) == WordParam) {
            return param(w);
        } else if ((w & 0xFFFF) == 0) {
            ++i_; // a Bluetooth word with nothing in its low half
        } else {
            count_ = i_; // a word no stream holds: the decoding ends here
            return false;
        }
        return true;
    }

    void put(int32_t kind, float value, int32_t extra) {
        CellRec& r = out_.Cells[b_++];
        r.Flags = kind;
        r.Value = value;
        r.Extra = extra;
    }

    // A reading, in one word or two, in the unit in force.
    void value(int32_t w) {
        put(ItemValue, ValueOf(w, words_.at(i_ + 1), twoWords_, unit_), 0);
        out_.Cells[b_ - 1].Unit = unit_;
        ++lineItems_;
        ++lineValues_;
        i_ += twoWords_ ? 2 : 1;
    }

    // A line starts; false when there is no room for another.
    bool rowStart() {
        if (out_.RowStart.size() >= MaxLines) {
            // No room for another line: the file is cut before it.
            out_.Dropped = true;
            count_ = i_;
            return false;
        }
        out_.RowStart.push_back(static_cast<int32_t>(b_));
        out_.RowParam.push_back(NoRowParam);
        put(ItemRowStart, RowStartValue, 0);
        longest_ = std::max(longest_, lineItems_);
        lineItems_ = 0;
        lineValues_ = 0;
        ++i_;
        return true;
    }

    // A scan: its item in the line, and its points up to its end word into the scan table.
    void scan() {
        ++i_;
        // A scan needs room for its run's terminator at least; else it is left out whole.
        const bool kept = out_.Scans.size() <= static_cast<size_t>(MaxScans);
        if (kept) {
            put(ItemScan, static_cast<float>(scanOrdinal_), static_cast<int32_t>(out_.Scans.size()));
            ++scanOrdinal_;
            ++lineItems_;
        } else {
            out_.Dropped = true;
        }
        while (i_ < count_) {
            const int32_t p = words_.at(i_);
            if (p == 0 || p == WordScanEnd) {
                ++i_;
                break;
            }
            // The closing parameter ends the scan and the file.
            if (p == 0xFFFF) break;
            if (kept && out_.Scans.size() < static_cast<size_t>(MaxScans)) {
                int32_t raw = p;
                out_.Scans.push_back(UnitManager::RawToValue(raw, UnitManager::Units()[unit_]));
            } else {
                out_.Dropped = true;
            }
            ++i_;
        }
        if (kept) out_.Scans.push_back(ScanEnd);
    }

    void marker(int32_t kind, int32_t w) {
        put(kind, static_cast<float>(w), 0);
        ++lineItems_;
        ++i_;
    }

    // A parameter and its argument; the closing one ends the file (false).
    bool param(int32_t w) {
        ++lineItems_;
        if (w == TagEnd) {
            // The closing parameter: its argument is not part of the file.
            put(ItemParam, 0, w);
            ++i_;
            count_ = i_;
            out_.Closed = true;
            return false;
        }
        const int32_t argument = words_.at(i_ + 1);
        put(ItemParam, static_cast<float>(argument), w);
        if (w == TagLineParam && lineValues_ == 0 && !out_.RowParam.empty()) out_.RowParam.back() = argument;
        if (w == TagDecimals && decimalsTag_ && argument != TagTime && argument != TagDate) {
            UnitManager::DlogDecimals() = static_cast<int16_t>(argument & 15);
            UnitManager::DlogMaxDecimals() =
                std::max(UnitManager::DlogMaxDecimals(), UnitManager::DlogDecimals());
        }
        i_ += 2;
        return true;
    }

    const DlogWordReader& words_;
    int32_t count_;
    const bool twoWords_;
    const bool decimalsTag_;
    DlogDecoded out_;
    int32_t i_ = 0; // the word being read
    size_t b_ = 0;  // the next record to write
    uint8_t unit_ = 0;
    int32_t scanOrdinal_ = 1;
    int32_t lineItems_ = 0;
    int32_t lineValues_ = 0;
    int32_t longest_ = 0;
};
} // namespace

DlogDecoded DecodeDlogWords(const DlogWordReader& words) {
    return DlogDecoder(words).run();
}

void StoreDlogFile(const DlogDecoded& file, FileSlot& fs, const FileInfoRec& entry) {
    using namespace GridShared;
    fs.Cells = file.Cells;
    fs.RowStart.fill(0);
    std::copy_n(file.RowStart.begin(), std::min<size_t>(file.RowStart.size(), MaxLines), fs.RowStart.begin());
    std::fill(fs.RowParam.begin(), fs.RowParam.begin() + MaxLines, NoRowParam);
    std::copy_n(file.RowParam.begin(), std::min<size_t>(file.RowParam.size(), MaxLines), fs.RowParam.begin());
    fs.Scans.fill(-1.0f);
    const size_t points = std::min<size_t>(file.Scans.size(), fs.Scans.size());
    std::copy_n(file.Scans.begin(), points, fs.Scans.begin());
    fs.ScanCount = static_cast<int32_t>(points);
    // A downloaded file has no comments or pictures: their tables start empty.
    fs.CommentCount = 0;
    fs.ImageCount = 0;

    FileInfoRec& info = fs.FileInfo;
    info.InUse = true;
    info.Name = entry.Name.trimmed();
    info.RowLabelFirst = entry.RowLabelFirst;
    info.RowLabelStep = entry.RowLabelStep;
    info.DateText = entry.DateText;
    info.LineCount = file.LineCount;
    info.MaxLineLen = file.MaxLineLen;
    info.ViewLeftCol = info.ViewTopRow = info.ViewCol = info.ViewRow = 1;
    info.Start = entry.Start;
    info.Size = file.Count + 4;
    info.Downloaded = true;
    info.ExtraText.clear();
    info.ExtraMode = 0;
    info.FromDisk = false;
}

DlogDownload DownloadDlogFile(int16_t fileIndex, FileSlot& fs) {
    using namespace GridShared;
    if (fileIndex < 0 || fileIndex >= DirCount) return {};
    // A slot that holds a file is never written over.
    if (fs.FileInfo.InUse) return {};
    FileInfoRec& e = LoggerDirectory::Get().DeviceDir[fileIndex];
    UnitManager::DlogDecimals() = 0;
    UnitManager::DlogMaxDecimals() = 0;

    DlogDecoded file;
    bool cut = false;
    if (LinkState::Get().Transport == LinkType::Bluetooth) {
        const auto& words = Bluetooth::Get().BlueWords;
        const int64_t first = e.Start;
        const int64_t available =
            first < 0 ? 0 : std::max<int64_t>(static_cast<int64_t>(words.size()) - first, 0);
        const int64_t n = std::max<int64_t>(e.Size, 0);
        cut = n > available;
        const auto stream = std::span<const int32_t>(words).subspan(
            available > 0 ? static_cast<size_t>(first) : 0, static_cast<size_t>(std::min(n, available)));
        file = DecodeDlogWords(DlogWordReader::FromWords(stream));
    } else {
        if (e.Size <= 0) {
            General::MessageRequest ask;
            ask.kind = General::MessageKind::Warning;
            ask.title = LanguageManager::LangText()[Txt::FileSizeUnknown] + " (" + e.Name + ")";
            ask.text = LanguageManager::LangText()[Txt::FileSizeNotRecorded] + "\r\n" +
                       LanguageManager::LangText()[Txt::FileReadToEnd];
            ask.closeCaption = LanguageManager::LangText()[Txt::Continue];
            ask.wait = true;
            General::ShowMessage(ask);
            e.Size = std::abs(LinkState::Get().DlogSize - (e.Start & 0xFFFF));
        }
        if (e.Size == 0 || e.Size == 0xFFFF) return {};
        // The file is read into the receive buffer; what lies beyond it is left out.
        const int32_t length = std::min<int32_t>(e.Size, DualComm::BufferSize);
        cut = e.Size > length;
        // An instrument may give a file's end at its closing word instead of past it: the words are
        // taken up to two beyond the end the entry gives (its size in words, rounded, plus two),
        // where the closing word then lies. Those are read too, where the buffer and memory reach.
        const auto reach = static_cast<int64_t>(2 * (Basic::RoundHalfEven(e.Size / 2.0) + 2));
        const int32_t readLength = static_cast<int32_t>(std::max<int64_t>(
            length, cut ? 0 : std::min<int64_t>({reach, DualComm::BufferSize, MemoryEnd - e.Start})));
        bool read = false;
        bool stopped = false;
        bool garbled = false;
        std::vector<uint8_t> bytes;
        // The entry may be cleared while the link waits (the instrument lost): its name is kept.
        const QString name = e.Name;
        {
            DownloadProgress progress(readLength, e.Size > LongFileBytes);
            const DevCommands::CommandStatus status =
                DevCommands::ReadEeprom(e.Start, readLength, bytes,
                                        [&progress](int32_t done, int32_t) { return progress.step(done); });
            read = status.ok();
            garbled = status.exchange == DualComm::PacketStatus::Garbled;
            stopped = progress.stopped();
            if (read) {
                file = DecodeDlogWords(DlogWordReader::FromBytes(bytes));
                // The words past the entry's end belong to the file only when they close it.
                if (!file.Closed && std::cmp_greater(bytes.size(), length))
                    file = DecodeDlogWords(DlogWordReader::FromBytes(std::span(bytes).first(length)));
            }
        }
        if (!read) {
            const QString title = LanguageManager::LangText()[Txt::Downloading] + " (" + name + ")";
            // A line that changed bytes was told as what it is, with what to do: one fault, one
            // message, and the instrument is not blamed.
            if (garbled) return {};
            if (stopped) {
                TellFailure(title, LanguageManager::LangText()[TextDownloadStopped]);
            } else if (!LinkState::Get().Connected) {
                TellFailure(title, LanguageManager::LangText()[TextLinkLost1] + "\r\n" +
                                       LanguageManager::LangText()[TextLinkLost2]);
            } else {
                TellFailure(title, LanguageManager::LangText()[TextFileReadFailed] + "\r\n" +
                                       LanguageManager::LangText()[TextNoFileOpened]);
            }
            return {};
        }
        if (DevScript::Get().EndGiven[fileIndex] && !cut && !file.Closed && !file.Dropped) {
            // The stream runs to the end its entry gives, and two words past it, without its closing
            // word: what came over the link is not the file the list names, and opening it would
            // show a wrong file. A stream that closes earlier is whole: a directory may give a file
            // more room than it fills.
            TellFailure(LanguageManager::LangText()[Txt::Downloading] + " (" + name + ")",
                        LanguageManager::LangText()[Txt::FileDisagreesWithList] + "\r\n" +
                            LanguageManager::LangText()[TextNoFileOpened]);
            return {};
        }
        if (file.Closed) {
            // The file ended within what was read: nothing of it lay beyond.
            e.Size = 2 * file.Count;
            cut = false;
        }
    }
    // The wait let other commands run: a slot that was filled meanwhile keeps its file.
    if (fs.FileInfo.InUse) return {};
    StoreDlogFile(file, fs, e);
    e.Downloaded = true;
    if (cut || file.Dropped) {
        General::ShowNotice(General::MessageKind::Notice,
                            LanguageManager::LangText()[Txt::Downloading] + " (" + e.Name + ")",
                            LanguageManager::LangText()[TextDropped]);
    }
    DlogDownload done;
    done.Filled = true;
    done.Count = file.Count;
    done.LineCount = file.LineCount;
    done.MaxLineLen = file.MaxLineLen;
    done.Closed = file.Closed;
    done.LeftOut = cut || file.Dropped;
    return done;
}

bool ListedFilesReachable() {
    if (LinkBusy::Busy()) return false;
    // Under Bluetooth the list only ever comes from a transfer.
    return LinkState::Get().Connected || LinkState::Get().Transport == LinkType::Bluetooth;
}

void ResetDlogTable() {
    LoggerDirectory::Get().DeviceDir.fill(FileInfoRec());
    DevScript::Get().EndGiven.fill(false);
    LoggerDirectory::Get().DeviceFileCount = 0;
}

} // namespace DevScript
