#pragma once
// BagEvents: what the bag tells its screens. `changed` asks them to redraw
// (after a wear, a take-off or a compose); `newEquip` says a new piece
// entered the bag (the bag tab's "new" flag).
// Lifetime: process-wide signals; listeners hold their Connection.
// Threading: main thread only.
#include "platform/core/signal.h"

namespace qv {

struct BagEvents {
    static inline Signal<> changed;
    static inline Signal<> newEquip;
};

}  // namespace qv
