#pragma once
// The data window's tab bookkeeping, apart from its widgets: which slot each tab shows
// (the workspace's TabSlot), the tab captions, the current tab and the window title, and what adding,
// switching, removing and closing do to the slots, the logger directory and the graph records.
// The window mirrors the Strip into its tab bar and shows and hides the panes.
#include <QString>
#include <cstdint>
#include <vector>

struct FileSlot;
class Workspace;

namespace GridTabs {

// The tab bar as the bookkeeping sees it: tab 0 always exists.
struct Strip {
    std::vector<QString> captions{QString()};
    int current = 0;
    QString title;
};

// The caption of a slot's tab: its name, in square brackets when it was read from disk.
QString Caption(FileSlot& fs);
// The window title for a file name: "name: " and the data window's word.
QString TitleFor(const QString& name);
// What tab 0 and the title read while no file is open.
QString NoFileText();

// The tabs a loading window builds: one per slot in use among 0 .. OpenGridCount, in slot order,
// filling TabSlot; the tab of CurGridSlot is current.
Strip AtLoad(Workspace& ws);

// The strip's texts in the language now taken: the empty tab's caption, or the title's word for a
// file after the current tab's name.
void Retext(Strip& strip, const Workspace& ws);

// Shows a freshly filled slot as the next tab (OpenGridCount - 1) and makes it current. False, with
// nothing changed, for a slot outside 0..4 or a sixth tab. oldSlot receives the slot that was current.
bool Add(Strip& strip, FileSlot& fs, uint8_t& oldSlot);

// The tab strip's tab change: makes tab `tab` current. True when its slot differs from the one shown
// (CurGridSlot and the title follow); oldSlot receives the slot shown before.
bool Select(Workspace& ws, Strip& strip, int tab, uint8_t& oldSlot);

// The title of a refresh: the current tab's caption.
void Retitle(const Workspace& ws, Strip& strip);

struct Removal {
    bool freed = false;    // the current tab held a file, which is closed now
    uint8_t slot = 255;    // the slot it freed
    bool hadGraph = false; // that slot showed a graph pane
};
// Closes the current tab's file: frees its slot, releases its logger directory entry, closes the
// gap in TabSlot and makes tab 0 current; after the last file tab 0 stays, captioned NoFileText.
Removal Remove(Workspace& ws, Strip& strip);

// Closing the window: every open file is closed as by Remove; gives the slots freed.
std::vector<uint8_t> CloseAll(Workspace& ws);

// A slot goes back to its free state: no graph pane, its logger directory entry released (a
// downloaded file may be downloaded again), its stream and side tables emptied.
void ReleaseSlot(FileSlot& fs);

} // namespace GridTabs
