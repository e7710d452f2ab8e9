#include "data/GridTabs.h"

#include "core/LanguageManager.h"
#include "core/LoggerDirectory.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"

#include <algorithm>

namespace GridTabs {

using namespace GridShared;

QString Caption(uint8_t slot) {
    if (slot >= SlotCount) return {};
    const FileInfoRec& info = FileInfo[slot];
    return info.FromDisk ? QStringLiteral("[%1]").arg(info.Name) : info.Name;
}

QString TitleFor(const QString& name) {
    return name + QStringLiteral(": ") + LanguageManager::LangText[Txt::GridFile];
}

QString NoFileText() {
    return LanguageManager::LangText[Txt::GridNoFileOpen];
}

Strip AtLoad() {
    Strip strip;
    int n = 0;
    const int last = std::min<int>(OpenGridCount, SlotCount - 1);
    for (int slot = 0; slot <= last; ++slot) {
        if (!FileInfo[slot].InUse) continue;
        if (n > 0) strip.captions.emplace_back();
        strip.captions[n] = Caption(static_cast<uint8_t>(slot));
        TabSlot[n] = static_cast<uint8_t>(slot);
        ++n;
    }
    if (n == 0) {
        strip.captions[0] = NoFileText();
        strip.title = NoFileText();
        return strip;
    }
    for (int t = 0; t < n; ++t)
        if (TabSlot[t] == CurGridSlot) strip.current = t;
    strip.title = TitleFor(strip.captions[strip.current]);
    return strip;
}

bool Add(Strip& strip, uint8_t slot, uint8_t& oldSlot) {
    const int a = OpenGridCount - 1;
    if (a > 4 || a < 0 || slot >= SlotCount) return false;
    oldSlot = CurGridSlot;
    CurGridSlot = slot;
    TabSlot[a] = slot;
    // Tab 0 always exists and takes the first file.
    if (a > 0)
        strip.captions.insert(strip.captions.begin() + std::min<int>(a, int(strip.captions.size())),
                              QString());
    const int tab = std::min<int>(a, int(strip.captions.size()) - 1);
    strip.captions[tab] = Caption(slot);
    strip.current = tab;
    strip.title = TitleFor(FileInfo[slot].Name);
    return true;
}

bool Select(Strip& strip, int tab, uint8_t& oldSlot) {
    oldSlot = CurGridSlot;
    if (OpenGridCount <= 0 || tab < 0 || tab >= int(strip.captions.size()) || tab >= OpenGridCount)
        return false;
    strip.current = tab;
    if (TabSlot[tab] == CurGridSlot) return false;
    CurGridSlot = TabSlot[tab];
    strip.title = TitleFor(strip.captions[tab]);
    return true;
}

void Retitle(Strip& strip) {
    if (OpenGridCount <= 0) return;
    if (strip.current >= 0 && strip.current < int(strip.captions.size()))
        strip.title = TitleFor(strip.captions[strip.current]);
}

void ReleaseSlot(uint8_t slot) {
    if (slot >= SlotCount) return;
    FileInfoRec& info = FileInfo[slot];
    // Only a downloaded file has a directory entry to give back; a copy read from disk leaves the
    // entry of the same file, which may still be open in another tab, as it is.
    if (!info.FromDisk) {
        const QString name = info.Name.trimmed();
        for (GridShared::FileInfoRec& entry : DevScript::DeviceDir) {
            if (entry.Name.trimmed() == name && entry.Start == info.Start) {
                entry.Downloaded = false;
                break;
            }
        }
    }
    Workspace::get().slot(slot).GraphInfo.Present = false;
    info.InUse = false;
    FreeSlot(slot);
}

Removal Remove(Strip& strip) {
    Removal result;
    const int t = std::clamp(strip.current, 0, int(strip.captions.size()) - 1);
    const uint8_t s = TabSlot[t];
    if (s >= SlotCount || !FileInfo[s].InUse) return result;
    result.freed = true;
    result.slot = s;
    result.hadGraph = Workspace::get().slot(s).GraphInfo.Present;
    --OpenGridCount;
    ReleaseSlot(s);
    if (strip.captions.size() > 1) strip.captions.erase(strip.captions.begin() + t);
    strip.current = 0;
    if (OpenGridCount > 0) {
        for (int j = t; j <= 4; ++j) TabSlot[j] = TabSlot[j + 1];
        CurGridSlot = TabSlot[0];
        Retitle(strip);
    } else {
        OpenGridCount = 0;
        strip.captions.assign(1, NoFileText());
        strip.title = NoFileText();
        OpenFileExt = QStringLiteral("*");
    }
    return result;
}

std::vector<uint8_t> CloseAll() {
    std::vector<uint8_t> freed;
    OpenGridCount = 0;
    OpenFileExt = QStringLiteral("*");
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        if (!FileInfo[slot].InUse) continue;
        ReleaseSlot(slot);
        freed.push_back(slot);
    }
    for (uint8_t slot = 0; slot < SlotCount; ++slot) FileInfo[slot].InUse = false;
    return freed;
}

} // namespace GridTabs
