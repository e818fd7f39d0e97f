#pragma once
// Player: feeds a replay's frames to the game in place of the backend's
// input and clock (see replay_file.h). Each frame, after the backend pumped
// its window (with its own input ignored), Feed() puts the recorded frame's
// input in: the screen size, the wall clock's second, the focus changes
// (told to the engine's components as the backend would), the pointer
// events and the keys; the engine then runs the frame with the frame time
// Feed returned, and Check() compares the game's state with the recording's.
// Lifetime: one per replayed run, owned by the frame loop; from its
// construction the wall clock reads `startUtc`, then each fed frame's
// second; destroying it restores the system clock.
// Threading: main thread (the pinned wall clock may be read from any thread).
#include <cstdint>

#include "platform/replay/replay_file.h"

namespace qv::replay {

class Player {
  public:
    Player(Replay r, int64_t startUtc);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const Replay& replay() const { return r_; }
    // Frames fed so far (the frame being played once Feed returned).
    uint32_t played() const { return played_; }
    bool done() const { return played_ >= r_.frames.size(); }
    // The next frame's input; returns its frame time. Only while !done().
    float Feed();
    // The state after the frame just fed: false from the first frame whose
    // state differs from the recorded one; partedAt() then names it.
    bool Check(uint32_t state);
    uint32_t partedAt() const { return partedAt_; }

  private:
    Replay r_;
    uint32_t played_ = 0, partedAt_ = 0;
};

}  // namespace qv::replay
