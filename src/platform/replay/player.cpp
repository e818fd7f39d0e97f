/*
 * Plays recorded frames back by writing their values into the process-wide input, screen and clock
 * state. Feed advances the index before it returns, so Check must follow it to compare with that
 * same frame.
 */
#include "platform/replay/player.h"

#include <atomic>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/screen.h"

namespace qv::replay {

namespace {
std::atomic<int64_t> g_replayedUtc{0};
}  // namespace

Player::Player(Replay r, int64_t startUtc) : r_(std::move(r)) {
    g_replayedUtc = startUtc;
    SetUtcSource([] { return g_replayedUtc.load(); });
}

Player::~Player() {
    SetUtcSource(nullptr);
}

float Player::Feed() {
    const Frame& f = r_.frames[played_++];
    input::BeginFrame();
    screen::Set(f.width, f.height);
    g_replayedUtc = f.utc;
    for (bool gained : f.focus) {
        if (Engine::Exists())
            Engine::Get().ApplicationPause(!gained);
        else
            input::NoteFocus(gained);
    }
    for (const PointerEvent& e : f.events) input::Push(e);
    input::SetKeys(f.heldKeys, f.pressedKeys);
    return f.dt;
}

bool Player::Check(uint32_t state) {
    // Feed has already advanced played_, so it is the frame's number counted from 1, and 0 is free
    // to mean no mismatch yet.
    if (partedAt_ == 0 && played_ > 0 && state != r_.frames[played_ - 1].state) partedAt_ = played_;
    return partedAt_ == 0;
}

}  // namespace qv::replay
