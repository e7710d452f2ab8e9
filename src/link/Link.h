#pragma once
// The link to the instrument as one object: its ports and clock as installed, the exchange's state
// and buffers, the USB device, the Bluetooth and printed-text receptions, the command and sequence
// state, and the description of the linked instrument (core/Instrument.h: identity, self-description
// tables, logger directory). The application owns one and installs it (src/app/main.cpp); a test or
// fuzz target installs a fresh one for its run (LinkScope). The modules reach their part of the
// installed link through their Get() (DualComm::Get(), DevCommands::Get(), ...), and the layers
// below the link read the instrument through LinkState::Get(), DevTables::Get() and
// LoggerDirectory::Get().
#include "core/Instrument.h"
#include "link/Bluetooth.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/MainStatus.h"
#include "link/MyUSB_Lib.h"
#include "link/TextReception.h"

#include <memory>

class Link {
public:
    Instrument instrument;
    DualComm::State dualComm;
    MyUSB_Lib::State myUSB_Lib;
    Bluetooth::State bluetooth;
    TextReception::State textReception;
    DevCommands::State devCommands;
    DevScript::State devScript;
    ConnectSequence::State connectSequence;
    FirmwareUpgrade::State firmwareUpgrade;
    MainStatus::State mainStatus;

    // The installed link: the one its owner installed, or one of the process's own while none is
    // (a tool or benchmark that runs the link without the application; the instrument is then
    // core's own).
    static Link& Current();
    // Installs link and its instrument (null: none, the process's own again) and gives the link
    // installed before.
    static Link* Install(Link* link);
};

// A fresh link installed for as long as the scope lives; the link installed before comes back at
// its end. What a test or fuzz target runs against, in place of resetting the modules' state.
class LinkScope {
public:
    LinkScope();
    ~LinkScope();
    LinkScope(const LinkScope&) = delete;
    LinkScope& operator=(const LinkScope&) = delete;
    Link& link() { return *link_; }

private:
    std::unique_ptr<Link> link_;
    Link* before_;
};
