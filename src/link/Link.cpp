#include "link/Link.h"

namespace {

// Module state: the platform's callbacks (the ports' and the HID device's notifiers), the timers
// and the nested event loops of the link's waits reach the link without a caller to hand it over;
// the application installs the link it owns here, and a test installs a fresh one.
Link* Installed = nullptr;

} // namespace

Link& Link::Current() {
    if (Installed) return *Installed;
    // Its instrument stays unused: with no link installed, the instrument is core's own.
    static const std::unique_ptr<Link> own = std::make_unique<Link>();
    return *own;
}

Link* Link::Install(Link* link) {
    Link* before = Installed;
    Installed = link;
    Instrument::Install(link ? &link->instrument : nullptr);
    return before;
}

LinkScope::LinkScope() : link_(std::make_unique<Link>()), before_(Link::Install(link_.get())) {}

LinkScope::~LinkScope() {
    Link::Install(before_);
}
