#pragma once
// The busy cursor over every window of the program for the life of the object: for work that keeps
// the user waiting a second or more, so a slow read or a pause of the link is not taken for a hang.
// Nested objects keep one busy cursor until the outermost ends.
#include <functional>

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Told whenever a busy cursor is put up (tests see work that gives the user no other sign);
    // an empty function removes it.
    static void SetShownHandler(std::function<void()> handler);

private:
    bool shown_ = false;
};
