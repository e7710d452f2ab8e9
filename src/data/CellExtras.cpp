#include "data/CellExtras.h"

#include "core/DevTables.h"
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"

namespace CellExtras {

namespace {
const QString LineBreak = QStringLiteral("\r\n");
const QString Separator = QStringLiteral("  -  ");

// A source text as the whole number it holds (0 when it holds none or too large a one).
int32_t wholeNumber(const QString& text) {
    const std::optional<double> v = Basic::InvariantTextToNumber(text);
    return v ? Basic::CLng(*v).value_or(0) : 0;
}

bool validIndex(int32_t index, int32_t last) {
    return index >= 1 && index <= last;
}
} // namespace

HistoryNames CurrentNames() {
    const auto& t = LanguageManager::LangText();
    HistoryNames n;
    n.marker0 = DevTables::Get().ParamName0;
    n.marker1 = DevTables::Get().ParamName1;
    n.param = DevTables::Get().ParamName2;
    n.valueNames = DevTables::Get().ParamValueName;
    n.units = UnitManager::ParamUnits();
    n.unknownValue = t[Txt::Unknown];
    n.unnamed = t[Txt::GridUnnamed];
    n.before = t[Txt::GridAt];
    n.time = t[Txt::GridTime];
    n.date = t[Txt::GridDate];
    n.lineParam = t[Txt::GridLineParameter];
    return n;
}

History BuildHistory(const std::array<std::array<QString, 17>, 4>& source, const HistoryNames& names,
                     const std::function<QString(int32_t)>& positionLabel) {
    History h;
    int onLine = 0;
    const auto add = [&](const GridShared::HistoryPair& pair, const QString& itemText) {
        if (h.items < PairCount) h.pairs[h.items] = pair;
        ++h.items;
        h.text += itemText;
        if (++onLine == 3) {
            h.text += LineBreak;
            onLine = 0;
        } else {
            h.text += Separator;
        }
    };
    const auto nameOf = [&names](const QString& name) {
        const QString trimmed = name.trimmed();
        return trimmed.isEmpty() ? names.unnamed : trimmed;
    };
    const auto suffix = [&](const QString& position) {
        return QStringLiteral("  (") + names.before + QLatin1Char(' ') +
               positionLabel(wholeNumber(position)) + QLatin1Char(')');
    };

    for (int group = 0; group < 2; ++group) {
        const auto& markerNames = group == 0 ? names.marker0 : names.marker1;
        const QString label = group == 0 ? QStringLiteral("$$1") : QStringLiteral("$$2");
        for (int i = 0; i < 16; ++i) {
            const QString& met = source[group][i];
            if (met.isEmpty()) continue;
            const QString name = nameOf(markerNames[i]);
            add({label, name}, name + suffix(met));
        }
    }
    for (int i = 0; i < 16; ++i) {
        const QString& argument = source[2][i];
        if (argument.isEmpty()) continue;
        const int32_t raw = wholeNumber(argument);
        const QString name = nameOf(names.param[i]);
        const QString at = suffix(source[3][i]);
        QString value;
        QString text;
        if (i == 12) {
            value = General::PackedDateTimeText(raw, true);
            text = names.time + QStringLiteral(" = ") + value;
        } else if (i == 13) {
            value = General::PackedDateTimeText(int64_t{raw} * 65536, false);
            text = names.date + QStringLiteral(" = ") + value;
        } else if (i == 14) {
            value = argument.trimmed();
            text = names.lineParam + QStringLiteral(" = ") + value;
        } else if (names.units[i].InUse) {
            int32_t shown = raw;
            value = UnitManager::RawToText(shown, names.units[i], true);
            text = name + QStringLiteral(" = ") + value;
        } else if (i >= 8) {
            value = names.unknownValue;
            text = name + QStringLiteral(": ") + value;
        } else {
            value = names.valueNames[i][raw & 15];
            text = name + QStringLiteral(": ") + value;
        }
        add({name, value}, text + at);
    }
    // The last item keeps no separator; a full last line keeps its line break.
    if (onLine != 0) h.text.chop(Separator.size());
    return h;
}

namespace {
using GridShared::CellRec;

// What a cell refers to by index: its comment or its picture, each with the slot's table of
// entries 1..last, the counter of the last index given out, and the record's index and mark.
struct Entry {
    QString* texts;
    int16_t* count;
    int16_t CellRec::*index;
    int32_t mark;
    int16_t last;
};

Entry commentEntry(FileSlot& fs) {
    using namespace GridShared;
    return {fs.Comments.data(), &fs.CommentCount, &CellRec::CommentIdx, MarkComment, MaxComments};
}

Entry pictureEntry(FileSlot& fs) {
    using namespace GridShared;
    return {fs.ImagePaths.data(), &fs.ImageCount, &CellRec::ImageIdx, MarkPicture, MaxImages};
}

// Gives the cell the next index of the table holding text, and its mark. Once the counter has
// reached the table's end, reuseOwn lets a cell that has an entry of its own take the text there.
PutResult putEntry(FileSlot& fs, int32_t line, int32_t pos, const Entry& e, const QString& text,
                   bool reuseOwn) {
    using namespace GridShared;
    if (GridShared::LocateCell(fs, line, pos, false) == NoCell) return PutResult::NoCell;
    int16_t index = 0;
    if (*e.count >= e.last) {
        if (!reuseOwn || !validIndex(fs.workspace().CurCell.*e.index, e.last)) return PutResult::Full;
        index = fs.workspace().CurCell.*e.index;
    } else {
        index = ++*e.count;
    }
    e.texts[index] = text;
    fs.workspace().CurCell.*e.index = index;
    fs.workspace().CurCell.Flags |= e.mark;
    GridShared::LocateCell(fs, line, pos, true);
    return PutResult::Done;
}

// Empties the cell's entry and clears its index and mark; the counter stays, so the index is never
// given out again. A cell without the mark is left alone, unless indexAlone lets an index alone do.
bool dropEntry(FileSlot& fs, int32_t line, int32_t pos, const Entry& e, bool indexAlone) {
    using namespace GridShared;
    if (GridShared::LocateCell(fs, line, pos, false) == NoCell) return false;
    if (!(fs.workspace().CurCell.Flags & e.mark) && !(indexAlone && fs.workspace().CurCell.*e.index != 0))
        return false;
    if (validIndex(fs.workspace().CurCell.*e.index, e.last)) e.texts[fs.workspace().CurCell.*e.index].clear();
    fs.workspace().CurCell.*e.index = 0;
    fs.workspace().CurCell.Flags &= ~e.mark;
    GridShared::LocateCell(fs, line, pos, true);
    return true;
}
} // namespace

QString CommentToStore(const QString& typed) {
    qsizetype end = typed.size();
    while (end > 0 && typed.at(end - 1).isSpace()) --end;
    return typed.left(end);
}

QString StoredComment(FileSlot& fs, int32_t line, int32_t pos) {
    using namespace GridShared;
    if (fs.Index >= SlotCount) return {};
    // The shared current-cell record is the working copy of every window: it stays as it was.
    const CellRec keep = fs.workspace().CurCell;
    QString text;
    if (LocateCell(fs, line, pos, false) != NoCell && (fs.workspace().CurCell.Flags & MarkComment) &&
        validIndex(fs.workspace().CurCell.CommentIdx, MaxComments))
        text = fs.Comments[static_cast<size_t>(fs.workspace().CurCell.CommentIdx)];
    fs.workspace().CurCell = keep;
    return text;
}

PutResult StoreComment(FileSlot& fs, int32_t line, int32_t pos, const QString& text) {
    if (fs.Index >= GridShared::SlotCount) return PutResult::NoCell;
    return putEntry(fs, line, pos, commentEntry(fs), text, true);
}

bool DelComment(FileSlot& fs, int32_t line, int32_t pos) {
    return fs.Index < GridShared::SlotCount && dropEntry(fs, line, pos, commentEntry(fs), false);
}

PutResult AttachPicture(FileSlot& fs, int32_t line, int32_t pos, const QString& path) {
    if (fs.Index >= GridShared::SlotCount) return PutResult::NoCell;
    return putEntry(fs, line, pos, pictureEntry(fs), path, false);
}

bool DetachPicture(FileSlot& fs, int32_t line, int32_t pos) {
    return fs.Index < GridShared::SlotCount && dropEntry(fs, line, pos, pictureEntry(fs), true);
}

} // namespace CellExtras
