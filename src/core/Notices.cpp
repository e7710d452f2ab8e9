/*
 * Returns the single program-wide Notices object, made on its first call.
 */
#include "core/Notices.h"

Notices& Notices::get() {
    static Notices notices;
    return notices;
}
