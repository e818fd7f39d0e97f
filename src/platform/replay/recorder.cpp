/*
 * Turns a frame's input, clock and state digest into an encoded record and appends it to the file
 * at once. Capture fills one frame buffer before the engine runs, and EndFrame completes and
 * writes it, so an EndFrame without a Capture writes nothing. Pinned time lives in a file-wide
 * atomic that the clock source reads.
 */
#include "platform/replay/recorder.h"

#include <atomic>

#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/screen.h"
#include "platform/io/file_sync.h"

namespace qv::replay {

namespace {
std::atomic<int64_t> g_pinnedUtc{0};
}  // namespace

Recorder::Recorder(const std::string& path, const Header& header, bool pinClock, int64_t startUtc)
    : file_(path), pinClock_(pinClock) {
    file_.Append(enc_.Begin(header));
    if (pinClock_) {
        g_pinnedUtc = startUtc;
        SetUtcSource([] { return g_pinnedUtc.load(); });
    }
}

Recorder::~Recorder() {
    if (pinClock_) SetUtcSource(nullptr);
}

void Recorder::BeginFrame() {
    if (pinClock_) g_pinnedUtc = SystemUtcNow();
}

void Recorder::Capture(float dt) {
    frame_.dt = dt;
    frame_.utc = UtcNow();
    frame_.width = screen::Width();
    frame_.height = screen::Height();
    frame_.heldKeys = input::HeldKeys();
    frame_.pressedKeys = input::PressedKeys();
    frame_.events = input::Events();
    frame_.focus = input::FocusChanges();
    captured_ = true;
}

void Recorder::EndFrame(uint32_t state) {
    if (!captured_ || finished_) return;
    captured_ = false;
    frame_.state = state;
    file_.Append(enc_.Add(frame_));
    ++frames_;
    if (frames_ - persistedAt_ >= 50) Persist();
}

void Recorder::Persist() {
    if (!io::PersistIsAsynchronous() || *persisting_) return;
    // Counted from the start of a mirror; if one is still pending at 50 frames, the next EndFrame
    // after it completes starts another.
    persistedAt_ = frames_;
    *persisting_ = true;
    // The callback holds its own share of the flag, so it can run after the recorder is destroyed.
    io::Persist([flag = persisting_](bool) { *flag = false; });
}

void Recorder::Finish(const std::vector<std::string>& lines) {
    if (finished_) return;
    finished_ = true;
    file_.Append(enc_.Finish(End{frames_, lines}));
    *persisting_ = false;  // the end must be in the next mirror
    Persist();
}

}  // namespace qv::replay
