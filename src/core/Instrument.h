#pragma once
// The linked instrument as the layers below the link see it: the link chosen and the instrument's
// identity (LinkState::Values), its self-description (DevTables::Tables) and its logger directory
// (LoggerDirectory::Directory). The link object (link/Link.h) holds one and installs it while it is
// the program's link; the configuration, the data model, the data files and the graphs read it
// through LinkState::Get(), DevTables::Get() and LoggerDirectory::Get() without depending on the
// link.
#include "core/DevTables.h"
#include "core/LinkState.h"
#include "core/LoggerDirectory.h"

struct Instrument {
    LinkState::Values state;
    DevTables::Tables tables;
    LoggerDirectory::Directory directory;

    // The installed instrument: the one the installed link holds, or one of the process's own
    // until something is installed (a test of the layers below the link).
    static Instrument& Current();
    // Installs instrument (null: none, the process's own again) and gives the one installed before.
    static Instrument* Install(Instrument* instrument);
};
