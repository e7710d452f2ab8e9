#pragma once
// Windows loaded on demand: touching a window that is not loaded loads and shows it (get); callers
// that must not open it ask whether it is loaded (find).
#include "platform/ChildWindow.h"

#include <typeinfo>
#include <utility>

namespace Forms {
namespace detail {
ChildWindow* lookup(const std::type_info& type);
void remember(const std::type_info& type, ChildWindow* window);
void forget(const ChildWindow* window);
} // namespace detail

// The loaded window of that class, or null.
template <class T> T* find() {
    return static_cast<T*>(detail::lookup(typeid(T)));
}

// The window of that class, loaded and shown first when it is not loaded; a window that is loaded
// now is made with the arguments given.
template <class T, class... Args> T* get(Args&&... args) {
    if (T* window = find<T>()) return window;
    T* window = new T(std::forward<Args>(args)...);
    window->open(); // registers the window before its Load runs
    return window;
}

// The one window of that class brought to the front of the others when it is loaded (it keeps what
// it shows), else loaded and shown as get does.
template <class T, class... Args> T* toFront(Args&&... args) {
    if (T* window = find<T>()) {
        window->bringToFront();
        return window;
    }
    return get<T>(std::forward<Args>(args)...);
}

} // namespace Forms
