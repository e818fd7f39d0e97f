#pragma once
// The replay file: everything a run consumed from outside the game, so that
// another run fed the same reaches the same frame, bit for bit.
//
// A header names the build and the run (text fields: the game's version, the
// tables' digest, the seed, the options that change play) and carries the
// files of the starting profile (paths relative to the data folder, their
// bytes as they were when the run began). Then one record per frame: its
// frame time, the wall clock's second, the screen size, the keys, the
// pointer events in screen pixels (the screen size beside them normalises
// them), the focus changes, and a digest of the game's state after the frame
// (where two runs of one file part). Values that did not change since the
// previous frame are left out, so a frame with no new input costs a few
// bytes. Each frame ends with a check of everything before it, so a damaged
// byte is found in the frame it is in. A run that ends normally closes the
// file with an end record (its frame count and closing lines); a file that
// stops inside a frame is a run that was killed or crashed: it reads up to
// its last whole frame.
//
// Layout (little-endian; varints are LEB128, signed ones zigzag):
//   "QVREPLAY" u16 format-version
//   varint n, n x (text name, text value)       text = varint length, bytes
//   varint n, n x (text path, blob bytes)       blob = varint length, bytes
//   u32 crc32 of all bytes so far
//   frames: u8 0x80|flags, varint length of what follows up to the check,
//           [f32 dt] [svarint utc - previous utc]
//           [varint width, varint height] [varint held keys, varint pressed]
//           [varint n, n x event] [varint n, n x u8 focus]  u32 state
//           u16 low half of the crc32 of all bytes so far
//     (the length tells a file cut inside its last frame, whose record runs
//     past the end, from damage, which fails the check or the length)
//     flags: 1 dt, 2 utc, 4 screen, 8 keys, 16 events, 32 focus (a missing
//     dt, utc, screen or held keys repeats the previous frame's; pressed
//     keys are then none)
//     event: u8 type(0 down,1 move,2 up) | 4 cancelled | 8 same x | 16 same y
//            svarint pointer id, [f32 x] [f32 y]   (same: as this pointer's
//            previous event)
//   end: u8 0x01, varint frames, varint n, n x text line, u32 crc32
//
// Lifetime: plain values. Threading: any thread.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/input.h"

namespace qv::replay {

inline constexpr uint16_t kFormatVersion = 1;
inline constexpr size_t kMaxEventsPerFrame = 4096;
inline constexpr size_t kMaxFocusPerFrame = 64;
inline constexpr size_t kMaxFileSize = 16u << 20;  // one starting-profile file
inline constexpr int kMaxScreen = 16384;
inline constexpr size_t kMaxFrameBytes =
    16 + 4 * 10 + 2 * 5 + kMaxEventsPerFrame * 14 + kMaxFocusPerFrame + 4;

struct Header {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // The value of a field, or nullptr.
    const std::string* Field(std::string_view name) const;
};

struct Frame {
    float dt = 0;
    int64_t utc = 0;
    int width = 0, height = 0;
    uint32_t heldKeys = 0, pressedKeys = 0;
    std::vector<PointerEvent> events;
    std::vector<bool> focus;  // true: gained
    uint32_t state = 0;
};

struct End {
    uint32_t frames = 0;
    std::vector<std::string> lines;
};

struct Replay {
    Header header;
    std::vector<Frame> frames;  // frame 1 first
    std::optional<End> end;     // none: the run stopped without closing
    bool cutShort = false;      // the file stops inside a frame
};

// A file that cannot be played: `frame` is the frame the fault is in (0 for
// the header), what() says the frame and the reason.
class ReplayError : public std::runtime_error {
  public:
    ReplayError(uint32_t frame, const std::string& reason);
    uint32_t frame;
};

// Reads a whole file; throws ReplayError.
Replay Read(std::span<const uint8_t> bytes);

// Writes a file in pieces as a run goes: Begin once, a Frame per frame, End
// when the run closes. Each returns the bytes to append. Values must be
// valid (finite, inside the limits above).
class Encoder {
  public:
    std::vector<uint8_t> Begin(const Header& h);
    std::vector<uint8_t> Add(const Frame& f);
    std::vector<uint8_t> Finish(const End& e);

  private:
    uint32_t crc_ = 0;
    Frame prev_;
    std::map<int, Vec2> last_;
};

// The whole file of a replay (tests, tools).
std::vector<uint8_t> Write(const Replay& r);

}  // namespace qv::replay
