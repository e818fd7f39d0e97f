#pragma once
// What the game adds to the platform's replay files (--record, --replay):
// the header of a run (the game's version, the tables' digest, the seed, the
// options that change play, the starting profile), the digest of the game's
// state after each frame, the digest of the save records, and the closing
// lines both a recorded run and its replays print:
//   run: <outcome> level <N> sim=<seconds> frames=<N>
//   run: saves <md5 of the save records>
// outcome is that of the last chapter run: win, fall or breaked once it is
// over, playing while it is on, menu when none began. Two replays of one
// file, and the run that recorded it, end with the same two lines.
// Lifetime: free functions and one RunWatch per run. Threading: main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/replay/replay_file.h"

namespace qv {

// Header of a recorded run: the play options of `opt`, whether effects are
// drawn, the wall clock's second at the start, and the files of the data
// folder's profile (the save folder and the preferences) as they are now.
// False with a message when the profile cannot be read.
bool MakeReplayHeader(const AppOptions& opt, bool drawn, int64_t startUtc, replay::Header& out,
                      std::string& err);

// Reads and checks a replay file: refused (false, message) when damaged, or
// made by another version or with other tables, unless `force`, which adds a
// warning to `warnings` instead.
bool LoadReplay(const std::string& file, bool force, replay::Replay& out,
                std::vector<std::string>& warnings, std::string& err);

// The play options a replay's header gives (seed, development mode, first
// scene, chapter, screen to open) applied over `opt`, the effects flag and
// the start second. False with a message on a malformed value.
bool ApplyReplayHeader(const replay::Header& h, AppOptions& opt, bool& drawn, int64_t& startUtc,
                       std::string& err);

// Writes the header's profile files into `dataDir` (which must hold no
// files). False with a message.
bool RestoreProfile(const replay::Header& h, const std::string& dataDir, std::string& err);

// Hex MD5 of the tables this build loads (in development mode the plain
// ones), file by file in name order.
std::string TablesDigest();
// Hex MD5 of every save record as it would be written now.
std::string SavesDigest();
// A digest of the game's state after a frame: clocks, draws of the random
// source, object count, the run's state and level, every unit's place and
// hit points, the currencies.
uint32_t GameStateDigest();

// Follows the chapter runs frame by frame for the closing line.
class RunWatch {
  public:
    void AfterFrame();
    std::string Line(uint32_t frames) const;

  private:
    bool began_ = false, settled_ = false, over_ = false, won_ = false;
    int level_ = 0;
};

}  // namespace qv
