#pragma once
// Recorder: writes a run's replay file as the run goes (see replay_file.h).
// It sits where input and the clock enter the game, the same for every
// backend: the frame loop calls BeginFrame before the backend pumps its
// events, Capture once every input of the frame is in (the backend's, a
// bot's, scripted taps) and the frame time is known, just before the engine
// runs the frame, and EndFrame after it with the digest of the game's state.
// A recorder of a live run pins the wall clock from its construction until
// it is destroyed: it reads `startUtc` until the first frame, then the
// second taken at the start of each frame, for every reader in the process,
// so what the recorded run saw is what its replay will see. A recorder that
// follows a replay (pinClock false) keeps whatever clock the player set.
// Every frame is handed to the file system when it ends, so a killed run
// leaves a file that plays up to its last whole frame. Where files reach
// lasting storage only when mirrored (the browser), the file is mirrored
// about once a second of frames and at the end.
// Lifetime: one per recorded run, owned by the frame loop; it restores the
// system wall clock when destroyed. Threading: main thread (the wall clock
// it pins may be read from any thread).
#include <memory>
#include <string>
#include <vector>

#include "platform/io/append_file.h"
#include "platform/replay/replay_file.h"

namespace qv::replay {

class Recorder {
  public:
    // Creates the file and writes the header; throws io::FileError.
    Recorder(const std::string& path, const Header& header, bool pinClock, int64_t startUtc);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void BeginFrame();
    void Capture(float dt);
    // Throws io::FileError when the file cannot be written.
    void EndFrame(uint32_t state);
    // Closes the file with the run's closing lines (once; later calls and
    // frames are ignored).
    void Finish(const std::vector<std::string>& lines);

    uint32_t frames() const { return frames_; }
    const std::string& path() const { return file_.path(); }

  private:
    io::AppendFile file_;
    Encoder enc_;
    Frame frame_;
    uint32_t frames_ = 0, persistedAt_ = 0;
    std::shared_ptr<bool> persisting_ = std::make_shared<bool>(false);
    void Persist();
    bool captured_ = false, finished_ = false, pinClock_ = false;
};

}  // namespace qv::replay
