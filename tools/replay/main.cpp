// quivra-replay: what a replay file holds, and where two of them part.
//   quivra-replay info FILE   the header, the starting profile's files, the
//                             frames, the inputs and the closing lines
//   quivra-replay diff A B    the first frame where the two runs' inputs or
//                             states part (A and B recorded from one run on
//                             two machines, e.g. B by `quivra --replay A
//                             --record B`)
// Exit codes: 0 done (diff: the same run), 1 (diff) they part, 2 bad usage or
// a file that cannot be read.
#include <bit>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/io/files.h"
#include "platform/replay/replay_file.h"

namespace {

using qv::replay::Frame;
using qv::replay::Replay;

int Usage() {
    std::cerr << "usage: quivra-replay info FILE\n"
                 "       quivra-replay diff A B\n";
    return 2;
}

// Reports every failure itself on stderr, so callers only turn false into exit code 2. The catch
// also covers files that open but that Read rejects by throwing; r is assigned only once Read has
// returned.
bool Load(const std::string& file, Replay& r) {
    try {
        auto bytes = qv::io::ReadWholeFile(file, size_t(512) << 20);
        if (!bytes) {
            std::cerr << "quivra-replay: no file " << file << "\n";
            return false;
        }
        r = qv::replay::Read(*bytes);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "quivra-replay: " << file << ": " << e.what() << "\n";
        return false;
    }
}

int Info(const std::string& file) {
    Replay r;
    if (!Load(file, r)) return 2;
    std::cout << "format " << qv::replay::kFormatVersion << "\n";
    for (const auto& [name, value] : r.header.fields) std::cout << name << ": " << value << "\n";
    for (const auto& [name, bytes] : r.header.files)
        std::cout << "profile file " << name << " (" << bytes.size() << " bytes)\n";
    size_t events = 0, downs = 0, keys = 0, focus = 0;
    double seconds = 0;
    // Starts at no keys held, so keys already down in the first frame count as changes.
    uint32_t prevHeld = 0;
    for (const Frame& f : r.frames) {
        events += f.events.size();
        // Presses are a subset of the pointer events, which is why the inputs total below leaves
        // downs out.
        for (const auto& e : f.events) downs += e.type == qv::PointerEvent::Down;
        // The first term counts keys whose held bit flipped since the last frame; the second adds
        // keys pressed in this frame but not held in it, which the held bits alone would miss.
        // With prevHeld 01, heldKeys 10 and pressedKeys 110 (binary), that is 2 + 1 = 3.
        keys += std::popcount(f.heldKeys ^ prevHeld) + std::popcount(f.pressedKeys & ~f.heldKeys);
        prevHeld = f.heldKeys;
        focus += f.focus.size();
        seconds += f.dt;
    }
    std::cout << "frames: " << r.frames.size();
    char play[64];
    std::snprintf(play, sizeof play, " (%.1f s of play)", seconds);
    std::cout << play << "\n";
    // front() on an empty vector is undefined, so a replay without frames prints no screen line.
    if (!r.frames.empty())
        std::cout << "screen: " << r.frames.front().width << "x" << r.frames.front().height << "\n";
    std::cout << "inputs: " << events + keys + focus << " (" << events << " pointer events, "
              << downs << " presses; " << keys << " key changes; " << focus << " focus changes)\n";
    if (r.end) {
        std::cout << "end:\n";
        for (const std::string& l : r.end->lines) std::cout << "  " << l << "\n";
    } else {
        std::cout << "end: none (the run was killed or crashed; it plays up to frame "
                  << r.frames.size() << ")\n";
    }
    return 0;
}

// Compares what was fed into the frame and leaves out its state, so Diff can tell differing input
// from a differing result.
bool SameInput(const Frame& a, const Frame& b) {
    // Floats are compared by their bits: 0.0 and -0.0 count as different, and a NaN equals itself
    // when its bits match. The event counts are checked here too, so the loop below can index both
    // lists.
    if (std::bit_cast<uint32_t>(a.dt) != std::bit_cast<uint32_t>(b.dt) || a.utc != b.utc ||
        a.width != b.width || a.height != b.height || a.heldKeys != b.heldKeys ||
        a.pressedKeys != b.pressedKeys || a.focus != b.focus || a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const auto &x = a.events[i], &y = b.events[i];
        if (x.type != y.type || x.id != y.id || x.cancelled != y.cancelled ||
            std::bit_cast<uint32_t>(x.pos.x) != std::bit_cast<uint32_t>(y.pos.x) ||
            std::bit_cast<uint32_t>(x.pos.y) != std::bit_cast<uint32_t>(y.pos.y))
            return false;
    }
    return true;
}

int Diff(const std::string& fa, const std::string& fb) {
    Replay a, b;
    if (!Load(fa, a) || !Load(fb, b)) return 2;
    // Differing header fields are printed for information and don't end the comparison; the exit
    // code comes from the frames.
    for (const auto& [name, value] : a.header.fields) {
        const std::string* other = b.header.Field(name);
        if (!other || *other != value)
            std::cout << "header " << name << ": " << value << " / " << (other ? *other : "(none)")
                      << "\n";
    }
    if (a.header.files != b.header.files)
        std::cout << "the starting profiles differ: the runs began apart\n";
    // Only frames that both replays have can be compared; a difference in length is handled after
    // the loop.
    const size_t n = std::min(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < n; ++i) {
        // Inputs are checked before states, because a differing state says something about the
        // simulation only when both runs were fed the same input. Frame numbers are printed from
        // 1.
        if (!SameInput(a.frames[i], b.frames[i])) {
            std::cout << "frame " << i + 1 << ": the inputs part (not one run played twice)\n";
            return 1;
        }
        if (a.frames[i].state != b.frames[i].state) {
            std::cout << "frame " << i + 1 << ": the states part (same input, another result)\n";
            return 1;
        }
    }
    // One of the two differences is always 0: with 500 and 480 frames, n is 480 and the line
    // reports 20 more and 0 more.
    if (a.frames.size() != b.frames.size()) {
        std::cout << "the same for " << n << " frames; then " << fa << " has "
                  << a.frames.size() - n << " more, " << fb << " " << b.frames.size() - n
                  << " more\n";
        return 1;
    }
    std::cout << "the same run: " << n << " frames, inputs and states alike\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "info") return Info(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "diff") return Diff(argv[2], argv[3]);
    return Usage();
}
