#pragma once
// Animation clips as data: a name, a length, a loop flag, a simple
// procedural pose and named events at times. A template lists its clips as
// one text per clip:
//
//   "NAME LENGTH [loop|once] [POSE AMOUNT] [EVENT@TIME ...]"
//   e.g. "attack 0.6 once lean 25 shoot@0.3 done@0.55"
//
// POSE is one of none, bob (up and down by AMOUNT units), lean (forward by
// AMOUNT degrees and back), sway (side to side by AMOUNT degrees), spin (AMOUNT
// turns per clip), fall (tips over by AMOUNT degrees and stays).
// Lifetime: plain values. Threading: pure functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class AnimPose { None, Bob, Lean, Sway, Spin, Fall };

struct AnimEvent {
    std::string name;
    float time = 0;
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    AnimPose pose = AnimPose::None;
    float amount = 0;
    std::vector<AnimEvent> events;  // sorted by time
};

// Parses one clip text; nullopt and `error` set for a bad one (no name,
// length not a positive number, event outside 0..length, unknown word).
std::optional<AnimClip> ParseAnimClip(std::string_view text, std::string* error = nullptr);

}  // namespace qv
