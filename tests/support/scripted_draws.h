#pragma once
// The game's random source scripted for a test while this lives: each draw
// takes the next number of `next`; past the script every draw is 0.99 and
// `overrun` is set (a test that meant every draw checks it). `taken` counts
// the draws.
#include <deque>

#include "platform/core/random.h"

namespace qv::test_support {

struct Draws {
    std::deque<float> next;
    int taken = 0;
    bool overrun = false;
    Draws() {
        rnd::SetSource([this] {
            ++taken;
            if (next.empty()) {
                overrun = true;
                return 0.99f;
            }
            float v = next.front();
            next.pop_front();
            return v;
        });
    }
    ~Draws() { rnd::SetSource(nullptr); }
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;
};

}  // namespace qv::test_support
