/*
 * Keeps the data window's tabs in step with the workspace's file slots. TabSlot maps tab n to a
 * slot, the Strip holds the captions, the current tab and the title, and CurGridSlot names the
 * slot shown. AtLoad rebuilds both from the slots in use. Add expects OpenGridCount to already
 * count the new file, while Remove lowers it itself before releasing the slot. Remove and CloseAll
 * go through ReleaseSlot, which frees a downloaded file's logger directory entry before the slot
 * itself is freed.
 */
#include "data/GridTabs.h"

#include "core/LanguageManager.h"
#include "core/LoggerDirectory.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"

#include <algorithm>

namespace GridTabs {

using namespace GridShared;

QString Caption(FileSlot& fs) {
    if (fs.Index >= SlotCount) return {};
    const FileInfoRec& info = fs.FileInfo;
    return info.FromDisk ? QStringLiteral("[%1]").arg(info.Name) : info.Name;
}

QString TitleFor(const QString& name) {
    return name + QStringLiteral(": ") + LanguageManager::LangText()[Txt::GridFile];
}

QString NoFileText() {
    return LanguageManager::LangText()[Txt::GridNoFileOpen];
}

Strip AtLoad(Workspace& ws) {
    Strip strip;
    int n = 0;
    const int last = std::min<int>(ws.OpenGridCount, SlotCount - 1);
    for (int slot = 0; slot <= last; ++slot) {
        if (!ws.slot(slot).FileInfo.InUse) continue;
        // A new Strip already has tab 0, so only later tabs grow the list; e.g. slots 0 and 2 in
        // use give two captions and TabSlot {0, 2}.
        if (n > 0) strip.captions.emplace_back();
        strip.captions[n] = Caption(ws.slot(static_cast<uint8_t>(slot)));
        ws.TabSlot[n] = static_cast<uint8_t>(slot);
        ++n;
    }
    if (n == 0) {
        strip.captions[0] = NoFileText();
        strip.title = NoFileText();
        return strip;
    }
    // When no tab shows CurGridSlot, tab 0 stays current.
    for (int t = 0; t < n; ++t)
        if (ws.TabSlot[t] == ws.CurGridSlot) strip.current = t;
    strip.title = TitleFor(strip.captions[strip.current]);
    return strip;
}

void Retext(Strip& strip, const Workspace& ws) {
    if (ws.OpenGridCount <= 0) {
        strip.captions = {NoFileText()};
        strip.title = NoFileText();
    } else if (strip.current >= 0 && strip.current < int(strip.captions.size())) {
        strip.title = TitleFor(strip.captions[strip.current]);
    }
}

bool Add(Strip& strip, FileSlot& fs, uint8_t& oldSlot) {
    Workspace& ws = fs.workspace();
    const int slot = fs.Index;
    // This is the new tab's index, since the caller has already counted the file: with
    // OpenGridCount 3 the file goes to tab 2, and an a of 5 or more would be a sixth tab.
    const int a = ws.OpenGridCount - 1;
    if (a > 4 || a < 0 || slot >= SlotCount) return false;
    oldSlot = ws.CurGridSlot;
    ws.CurGridSlot = static_cast<uint8_t>(slot);
    ws.TabSlot[a] = static_cast<uint8_t>(slot);
    // Tab 0 always exists and takes the first file.
    if (a > 0)
        strip.captions.insert(strip.captions.begin() + std::min<int>(a, int(strip.captions.size())),
                              QString());
    // Clamped so that a strip with fewer captions than OpenGridCount still writes an existing
    // caption and never reads past the end.
    const int tab = std::min<int>(a, int(strip.captions.size()) - 1);
    strip.captions[tab] = Caption(fs);
    strip.current = tab;
    strip.title = TitleFor(fs.FileInfo.Name);
    return true;
}

bool Select(Workspace& ws, Strip& strip, int tab, uint8_t& oldSlot) {
    oldSlot = ws.CurGridSlot;
    if (ws.OpenGridCount <= 0 || tab < 0 || tab >= int(strip.captions.size()) || tab >= ws.OpenGridCount)
        return false;
    strip.current = tab;
    // The tab becomes current even when it shows the slot already shown; false then means
    // CurGridSlot and the title stay as they were.
    if (ws.TabSlot[tab] == ws.CurGridSlot) return false;
    ws.CurGridSlot = ws.TabSlot[tab];
    strip.title = TitleFor(strip.captions[tab]);
    return true;
}

void Retitle(const Workspace& ws, Strip& strip) {
    if (ws.OpenGridCount <= 0) return;
    if (strip.current >= 0 && strip.current < int(strip.captions.size()))
        strip.title = TitleFor(strip.captions[strip.current]);
}

void ReleaseSlot(FileSlot& fs) {
    if (fs.Index >= SlotCount) return;
    FileInfoRec& info = fs.FileInfo;
    // Only a downloaded file has a directory entry to give back; a copy read from disk leaves the
    // entry of the same file, which may still be open in another tab, as it is.
    if (!info.FromDisk) {
        const QString name = info.Name.trimmed();
        for (GridShared::FileInfoRec& entry : LoggerDirectory::Get().DeviceDir) {
            // An entry matches by trimmed name and start together; only the first match is
            // released.
            if (entry.Name.trimmed() == name && entry.Start == info.Start) {
                entry.Downloaded = false;
                break;
            }
        }
    }
    fs.GraphInfo.Present = false;
    info.InUse = false;
    FreeSlot(fs);
}

Removal Remove(Workspace& ws, Strip& strip) {
    Removal result;
    // Clamped so that a current index left out of range still picks an existing tab.
    const int t = std::clamp(strip.current, 0, int(strip.captions.size()) - 1);
    const uint8_t s = ws.TabSlot[t];
    // A tab without a file in use leaves the workspace and strip unchanged and reports freed
    // false.
    if (s >= SlotCount || !ws.slot(s).FileInfo.InUse) return result;
    result.freed = true;
    result.slot = s;
    result.hadGraph = ws.slot(s).GraphInfo.Present;
    --ws.OpenGridCount;
    ReleaseSlot(ws.slot(s));
    if (strip.captions.size() > 1) strip.captions.erase(strip.captions.begin() + t);
    strip.current = 0;
    if (ws.OpenGridCount > 0) {
        // Shifts the later slots down one tab to close the gap, so TabSlot stays dense from tab 0
        // and tab 0's slot becomes the one shown.
        for (int j = t; j <= 4; ++j) ws.TabSlot[j] = ws.TabSlot[j + 1];
        ws.CurGridSlot = ws.TabSlot[0];
        Retitle(ws, strip);
    } else {
        ws.OpenGridCount = 0;
        strip.captions.assign(1, NoFileText());
        strip.title = NoFileText();
        ws.OpenFileExt = QStringLiteral("*");
    }
    return result;
}

std::vector<uint8_t> CloseAll(Workspace& ws) {
    std::vector<uint8_t> freed;
    ws.OpenGridCount = 0;
    ws.OpenFileExt = QStringLiteral("*");
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        if (!ws.slot(slot).FileInfo.InUse) continue;
        ReleaseSlot(ws.slot(slot));
        freed.push_back(slot);
    }
    for (uint8_t slot = 0; slot < SlotCount; ++slot) ws.slot(slot).FileInfo.InUse = false;
    return freed;
}

} // namespace GridTabs
