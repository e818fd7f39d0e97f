// Reads arbitrary bytes as a replay file. The reader must either refuse them
// with the frame and a reason, or return a replay that writes back to a file
// reading as the same replay (whole frames only, values inside the limits).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/replay/replay_file.h"

namespace {
bool SameFrame(const qv::replay::Frame& a, const qv::replay::Frame& b) {
    if (std::memcmp(&a.dt, &b.dt, sizeof a.dt) != 0 || a.utc != b.utc || a.width != b.width ||
        a.height != b.height || a.heldKeys != b.heldKeys || a.pressedKeys != b.pressedKeys ||
        a.focus != b.focus || a.state != b.state || a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const auto &x = a.events[i], &y = b.events[i];
        if (x.type != y.type || x.id != y.id || x.cancelled != y.cancelled ||
            std::memcmp(&x.pos, &y.pos, sizeof x.pos) != 0)
            return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv::replay;
    Replay r;
    try {
        r = Read(std::span(data, size));
    } catch (const ReplayError& e) {
        if (std::strlen(e.what()) == 0) std::abort();
        return 0;
    }
    if (r.end && r.cutShort) std::abort();
    for (const Frame& f : r.frames)
        if (f.width < 1 || f.height < 1 || !(f.dt >= 0 && f.dt <= 1) ||
            f.events.size() > kMaxEventsPerFrame)
            std::abort();
    const Replay again = Read(Write(r));
    if (again.cutShort || again.header.fields != r.header.fields ||
        again.header.files != r.header.files || again.frames.size() != r.frames.size() ||
        bool(again.end) != bool(r.end))
        std::abort();
    for (size_t i = 0; i < r.frames.size(); ++i)
        if (!SameFrame(r.frames[i], again.frames[i])) std::abort();
    if (r.end && again.end->lines != r.end->lines) std::abort();
    return 0;
}
