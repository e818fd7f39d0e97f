#pragma once
// ProfileBuild: what a balance profile holds beyond a new one, and how it is
// put into the loaded profile records. A new profile is made from the
// "borth" row by the game's own load; this then raises the account level,
// clears the chapters before the one to play, and wears the named pieces and
// sets the talent levels (empty lists leave the new profile's gear and
// talents as they are).
// Threading: main thread, after Role::LoadDatas succeeded.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct ProfileBuild {
    int32_t accountExp = 0;   // cumulative account experience (0: a new account)
    int chaptersCleared = 0;  // normal chapters 1..n cleared
    int hardChaptersCleared = 0;
    struct Piece {
        int32_t id = 0, level = 0;
    };
    std::vector<Piece> wear;             // equipment put on, at its strengthening level
    std::vector<uint32_t> talentLevels;  // one per talent, in table order
    // The idle-reward clock started this many seconds before now (-1: as a
    // new profile has it).
    int64_t idleSeconds = -1;
};

// Applies `b` to the loaded profile; false with `err` set when a value is out
// of the tables' range (nothing is written then).
bool ApplyProfileBuild(const ProfileBuild& b, std::string& err);

}  // namespace qv
