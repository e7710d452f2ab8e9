/*
 * Keeps one weak pointer per window class, keyed by type: lookup reads it, remember overwrites it,
 * and forget clears the entries holding a given window.
 */
#include "platform/Forms.h"

#include <QPointer>
#include <map>
#include <typeindex>

namespace Forms::detail {

namespace {
std::map<std::type_index, QPointer<ChildWindow>>& registry() {
    static std::map<std::type_index, QPointer<ChildWindow>> windows;
    return windows;
}
} // namespace

// A window deleted since it was remembered reads as null through its QPointer, so it counts as not
// loaded.
ChildWindow* lookup(const std::type_info& type) {
    const auto it = registry().find(std::type_index(type));
    return it == registry().end() ? nullptr : it->second.data();
}

void remember(const std::type_info& type, ChildWindow* window) {
    registry()[std::type_index(type)] = window;
}

void forget(const ChildWindow* window) {
    for (auto& [type, held] : registry())
        if (held == window) held.clear();
}

} // namespace Forms::detail
