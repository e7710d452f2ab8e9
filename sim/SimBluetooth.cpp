/*
 * Builds the text an instrument's Bluetooth side sends, and runs a thread that writes pushed bytes
 * into a pseudo-terminal. Transfer puts together the greeting, the tags built by Description and
 * each logger file built by File, which turns items into tokens through Item. Any encoder that
 * meets an item with no text form throws Failure, which Transfer catches and turns into an empty
 * result with a message. Printed keeps only the numeric items of each line. In SimBluetoothLink,
 * open makes the terminal and starts run; push and pushEndless fill queue_ and pattern_ under
 * mutex_ and wake the thread; close stops and joins it before closing the terminal.
 */
#include "SimBluetooth.h"
#include "SimPty.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace SimBluetoothText {

namespace {

using Desc = SimScriptDescription;

const char* const Greeting = "BLUE2KTV!";
const char* const Eol = "\r\n";
constexpr int NoUnitLead = 65534;

// Thrown by the encoders below and caught in Transfer; why becomes the text handed back through
// its error pointer.
struct Failure {
    QString why;
};

// A name that must stand as one blank-separated token.
QString Word(const QString& name, const char* what) {
    // The lines are joined with blanks, so a name containing a blank would read as two tokens, and
    // an empty one as no token at all.
    if (name.isEmpty() || name.contains(' '))
        throw Failure{QString("%1 \"%2\" is not one word").arg(what, name)};
    return name;
}

// Nine fields joined by '&' in a fixed order; for example decimals 2, threshold 0, min -10, max
// 50, symbol V, name volt, aux 0, convId 3, exponent 0 give "2&0&-10&50&V&volt&0&3&0". A unit with
// no names gets an empty sixth field, because value(0) on an empty list returns an empty string.
QString UnitRecord(const Desc::Unit& u) {
    return QStringList{QString::number(u.decimals),
                       QString::number(u.threshold),
                       QString::number(u.min),
                       QString::number(u.max),
                       u.symbol,
                       u.names.value(0),
                       QString::number(u.aux),
                       QString::number(u.convId),
                       QString::number(u.exponent)}
        .join('&');
}

// Keeps at most the first 16 entries and closes the list with ":"; for example {"A","B"} gives
// "A&B&:", and an empty list gives ":" alone.
QString List(const QStringList& entries) {
    QStringList values = entries.mid(0, 16);
    values << ":";
    return values.join('&');
}

// Called only for parameter 0, whose values travel by name; an arg outside the name list throws,
// so p0=3 against three names fails.
QString ValueName(const Desc& d, int param, qlonglong arg) {
    if (param >= static_cast<int>(d.params.size())) throw Failure{QString("no parameter %1").arg(param)};
    const QStringList& names = d.params[static_cast<size_t>(param)].valueNames;
    if (arg < 0 || arg >= names.size())
        throw Failure{QString("parameter %1 has no value name %2").arg(param).arg(arg)};
    return Word(names[static_cast<int>(arg)], "value name");
}

// Day, month and a two-digit year separated by slashes.
QString DateText(const QDate& d) {
    return d.toString("dd/MM/yy");
}
// 24-hour hours and minutes; seconds are dropped.
QString TimeText(const QTime& t) {
    return t.toString("hh:mm");
}

// One data item of a fixture line as transfer tokens.
QString Item(const QString& token, const Desc& d, const Keywords& kw) {
    // The pattern is anchored at both ends, and each alternative has its own capture groups, so
    // the code below finds the matching form by checking which group is non-empty.
    static const QRegularExpression pattern(
        R"(^(?:(-?\d+)|u(\d+)|m0:(\d+)|m1:(\d+)|p(\d+)=(\d+)|lp=(\d+)|dec=(\d+)|at=(\S+)|scan:(\S+))$)");
    const QRegularExpressionMatch m = pattern.match(token);
    if (!m.hasMatch()) throw Failure{QString("bad logger item: %1").arg(token)};
    const auto n = [&](int group) { return m.captured(group).toLongLong(); };
    const auto keyword = [](const QString& k, const QString& value) { return k + "= " + value; };
    // A plain integer, negative or not, passes through unchanged as a reading.
    if (m.capturedLength(1) > 0) return m.captured(1);
    // u<k> becomes the unit keyword and unit k's symbol; for example u1, with unit 1's symbol mV,
    // gives "UNIT= mV" under the default keywords.
    if (m.capturedLength(2) > 0) {
        if (n(2) >= static_cast<qlonglong>(d.units.size())) throw Failure{QString("no unit %1").arg(n(2))};
        return keyword(kw.unit, Word(d.units[static_cast<size_t>(n(2))].symbol, "unit symbol"));
    }
    // m0:<k> and m1:<k> send the k-th name of marker list 0 or 1 on its own, without a keyword.
    if (m.capturedLength(3) > 0 || m.capturedLength(4) > 0) {
        const bool first = m.capturedLength(3) > 0;
        const QStringList& names = first ? d.markers0 : d.markers1;
        const qlonglong k = n(first ? 3 : 4);
        if (k >= names.size()) throw Failure{QString("no marker %1").arg(token)};
        return Word(names[static_cast<int>(k)], "marker name");
    }
    if (m.capturedLength(5) > 0 || m.capturedLength(8) > 0) {
        // Parameter 0 (the decimals tag too) is sent with the name of its value.
        const int param = m.capturedLength(5) > 0 ? static_cast<int>(n(5)) : 0;
        // dec=<v> is handled as p0=<v>. For example p2=5, with parameter 2 named GAIN, gives
        // "GAIN= 5", while p0=1 gives parameter 0's name followed by its value name number 1.
        const qlonglong arg = m.capturedLength(5) > 0 ? n(6) : n(8);
        if (param >= static_cast<int>(d.params.size())) throw Failure{QString("no parameter %1").arg(param)};
        const QString name = Word(d.params[static_cast<size_t>(param)].name, "parameter name");
        return keyword(name, param == 0 ? ValueName(d, 0, arg) : QString::number(arg));
    }
    // lp=<n> keeps the digits exactly as written; lp=0 throws.
    if (m.capturedLength(7) > 0) {
        if (n(7) < 1) throw Failure{"a line parameter below 1 has no Bluetooth form"};
        return keyword(kw.lineParam, m.captured(7));
    }
    // at=<ISO date-time> becomes two keyword tokens, date first and then time.
    if (m.capturedLength(9) > 0) {
        const QDateTime when = QDateTime::fromString(m.captured(9), Qt::ISODate);
        if (!when.isValid()) throw Failure{QString("bad date: %1").arg(token)};
        return keyword(kw.date, DateText(when.date())) + ' ' + keyword(kw.time, TimeText(when.time()));
    }
    // Only scan:<...> gets here, because every other alternative has already returned.
    throw Failure{"a scan has no Bluetooth form"};
}

// Writes one "DEV_" tag per line: model, optional variant, the six keywords, the capability
// numbers, at most 16 unit records, parameter names and units, value-name lists, marker lists, the
// current unit and the alarms. The lines are joined by CRLF, and the last line ends with CRLF too.
QString Description(const SimFixture& f, const Desc& d, const Keywords& kw) {
    QStringList lines;
    const auto tag = [&](const QString& name, const QString& value) { lines << "DEV_" + name + ' ' + value; };
    tag("HA", Word(d.model, "model"));
    if (!d.levelText.isEmpty()) tag("HB", Word(d.levelText[0], "model variant"));
    // The order fixes the tags: H0 is row, H1 unit, H2 time, H3 date, H4 line parameter and H5
    // end.
    const QString words[] = {kw.row, kw.unit, kw.time, kw.date, kw.lineParam, kw.end};
    for (int k = 0; k < 6; ++k) tag(QString("H%1").arg(k), Word(words[k], "keyword"));
    tag("FA", QString::number(f.enables));
    tag("FB", QString::number(f.hardCfg));
    tag("FC", QString::number(d.gridBits));
    tag("FD", QString::number(d.graphBits));
    // 'A' + u names unit 0 UA through unit 15 UP; any units after those get no tag.
    for (size_t u = 0; u < d.units.size() && u < 16; ++u)
        tag(QString("U") + QChar('A' + static_cast<int>(u)), UnitRecord(d.units[u]));
    QStringList params;
    QStringList paramUnits;
    for (const Desc::Param& p : d.params) {
        params << p.name;
        // A parameter with no valid unit index gets NoUnitLead alone; one with a unit gets "1&"
        // followed by that unit's nine-field record.
        if (p.unit < 0 || p.unit >= static_cast<int>(d.units.size())) {
            paramUnits << QString::number(NoUnitLead);
        } else {
            paramUnits << "1&" + UnitRecord(d.units[static_cast<size_t>(p.unit)]);
        }
    }
    tag("EA", List(params));
    tag("EB", List(paramUnits));
    // Only parameters 0 to 7 that have value names get an E<p> tag.
    for (size_t p = 0; p < d.params.size() && p < 8; ++p) {
        if (!d.params[p].valueNames.isEmpty()) tag(QString("E%1").arg(p), List(d.params[p].valueNames));
    }
    tag("EC", List(d.markers0));
    tag("ED", List(d.markers1));
    // SA is left out when the fixture's unit index lies outside the unit list.
    if (f.unit < d.units.size()) tag("SA", Word(d.units[f.unit].symbol, "unit symbol"));
    tag("SC", QString::number(d.alarmLow));
    tag("SD", QString::number(d.alarmHigh));
    return lines.join(Eol) + Eol;
}

// Writes a header line, then each fixture line numbered from 1, then the end keyword. With the
// default keywords, the line "12 u0" with unit 0's symbol V becomes "ROW= 1 12 UNIT= V".
QString File(const SimLoggerFile& file, const Desc& d, const Keywords& kw) {
    QString text = QStringList{"KLV",
                               "1",
                               "2",
                               Word(file.name, "file name"),
                               DateText(file.when.date()),
                               TimeText(file.when.time())}
                       .join(' ') +
                   Eol;
    int row = 0;
    for (const QString& line : file.lines) {
        QStringList tokens{kw.row + "= " + QString::number(++row)};
        for (const QString& item : line.split(' ', Qt::SkipEmptyParts)) tokens << Item(item, d, kw);
        text += tokens.join(' ') + Eol;
    }
    return text + kw.end + Eol;
}

} // namespace

// One Failure, from the description or from any file, drops the whole transfer; error is written
// only when it is non-null.
std::optional<QByteArray> Transfer(const SimFixture& fixture, const SimScriptDescription& description,
                                   QString* error, const Keywords& keywords) {
    try {
        QString text = QString(Greeting) + Eol + Description(fixture, description, keywords);
        for (const SimLoggerFile& file : fixture.logger.files) text += File(file, description, keywords);
        return QByteArray(1, LeadByte) + text.toLatin1();
    } catch (const Failure& failure) {
        if (error) *error = failure.why;
        return std::nullopt;
    }
}

// Never fails: units, markers, parameters and dates are dropped rather than checked, and names are
// written as they stand. For example the line "12 u0 -3 lp=2" prints as "12 -3".
QByteArray Printed(const SimFixture& fixture, const SimScriptDescription& description) {
    QString text = description.model + Eol;
    for (const SimLoggerFile& file : fixture.logger.files) {
        text += file.name + ' ' + DateText(file.when.date()) + ' ' + TimeText(file.when.time()) + Eol;
        for (const QString& line : file.lines) {
            QStringList readings;
            for (const QString& item : line.split(' ', Qt::SkipEmptyParts)) {
                bool number = false;
                // The ok flag of toLongLong tells whether the whole item is an integer.
                item.toLongLong(&number);
                if (number) readings << item;
            }
            text += readings.join(' ') + Eol;
        }
    }
    return QByteArray(1, LeadByte) + text.toLatin1();
}

} // namespace SimBluetoothText

// close joins the writer thread before the members it uses are destroyed.
SimBluetoothLink::~SimBluetoothLink() {
    close();
}

// close comes first, so reopening stops any running thread and drops the old terminal. stop_ is
// cleared before the thread starts, or run would return at once.
bool SimBluetoothLink::open(QString* error) {
    close();
    if (!OpenRawPty(master_, slave_, path_, error)) return false;
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

// stop_ is set and the pending data dropped under the lock, so the thread's wait predicate sees
// them. The join comes before CloseRawPty, so run is no longer using master_ when it closes.
void SimBluetoothLink::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
        pattern_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    CloseRawPty(master_, slave_);
}

void SimBluetoothLink::push(const QByteArray& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(bytes);
    }
    wake_.notify_all();
}

// Replaces any earlier pattern; queued pushes still go out first, because run takes the queue
// before the pattern.
void SimBluetoothLink::pushEndless(const QByteArray& pattern, int gapMs) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pattern_ = pattern;
        gapMs_ = gapMs;
    }
    wake_.notify_all();
}

// No notify is needed, because the writer wakes at least every 20 ms. A queued push the writer has
// already taken still goes out whole; an endless pattern stops after the write under way.
void SimBluetoothLink::stopPushing() {
    std::lock_guard<std::mutex> lock(mutex_);
    pattern_.clear();
    queue_.clear();
}

// writing_ covers the push already taken out of the queue, so idle stays false until that push's
// last byte is written.
bool SimBluetoothLink::idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && pattern_.isEmpty() && !writing_;
}

// When current is used up, waits up to 20 ms for work; the queue comes before the pattern, and the
// pattern is taken again each time it runs out. Otherwise it drains the terminal input, waits up
// to 20 ms until the terminal can take data, and writes as much of current as it accepts.
void SimBluetoothLink::run() {
    QByteArray current;
    qsizetype sent = 0;
    bool endless = false;
    for (;;) {
        if (sent >= current.size()) {
            std::unique_lock<std::mutex> lock(mutex_);
            writing_ = false;
            wake_.wait_for(lock, std::chrono::milliseconds(20),
                           [this] { return stop_ || !queue_.empty() || !pattern_.isEmpty(); });
            if (stop_) return;
            // The pattern is used only when nothing is queued, so a push sent during an endless
            // run goes out between two patterns.
            endless = queue_.empty() && !pattern_.isEmpty();
            if (!queue_.empty()) {
                current = queue_.front();
                queue_.pop_front();
            } else if (endless) {
                current = pattern_;
                if (gapMs_ > 0) {
                    // Only stop_ cuts the gap short; the pattern was copied before the gap, so
                    // changing it during the gap does not affect this round.
                    wake_.wait_for(lock, std::chrono::milliseconds(gapMs_), [this] { return stop_.load(); });
                    if (stop_) return;
                }
            } else {
                continue;
            }
            sent = 0;
            writing_ = true;
        }
        // The program never sends; whatever arrives is dropped so the terminal never fills.
        char drop[256];
        while (::read(master_, drop, sizeof drop) > 0) {
        }
        pollfd p{master_, POLLOUT, 0};
        // On a timeout or no room, it tries again, checking stop_ first so that close is not held
        // up.
        if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLOUT)) {
            if (stop_) return;
            continue;
        }
        const ssize_t n =
            ::write(master_, current.constData() + sent, static_cast<size_t>(current.size() - sent));
        // A partial write leaves the rest for the next round; a failed write (n <= 0) just
        // retries.
        if (n > 0) sent += n;
        if (stop_) return;
        // A stop of the endless push ends the pattern where it is.
        std::lock_guard<std::mutex> lock(mutex_);
        if (endless && pattern_.isEmpty()) sent = current.size();
    }
}
