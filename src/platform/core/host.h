#pragma once
// What the host the game runs on can do, where that changes how a subsystem
// works. A page served without special headers has no shared memory, so no
// threads: work that a thread does on the desktop is done on the main thread.
// Lifetime: constants. Threading: any thread.

namespace qv::host {

constexpr bool HasThreads() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace qv::host
