/*
 * Ties a run's replay to what its input alone does not hold: the version, the tables, the play
 * options and the starting profile. A recording run packs these into a header with
 * MakeReplayHeader. A replaying run goes the other way: LoadReplay checks version and tables,
 * ApplyReplayHeader turns the fields back into options, and RestoreProfile writes the profile's
 * files out. The digests boil live state and save records down to values two runs can compare, and
 * RunWatch turns the battle's state, seen frame by frame, into the closing line.
 */
#include "app/replay_run.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "battle/run/battle_run.h"
#include "battle/run/lvls_config.h"
#include "combat/actor/actor.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/io/files.h"
#include "platform/io/md5.h"
#include "services/config/remote_configs.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// 512 * 2^20 = 536870912 bytes, the limit LoadReplay gives for reading a replay.
constexpr size_t kMaxReplayFile = size_t(512) << 20;

// Two digits a byte, high half first, leading zero kept: 0x0a is "0a".
std::string Hex(const io::Md5Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// A view, not a copy: the string must outlive its use. The temporaries passed below last until the
// end of the Update call's statement.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Files under `root`, as paths relative to it, in name order.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that does not exist counts as one without files, not as an error.
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), root, ec).string());
    // Directory order is unspecified; sorting keeps the digest and the header's file list the same
    // for the same files.
    std::sort(out.begin(), out.end());
    return out;
}

// The data folder's files that are the profile: the save folder's and the
// preferences.
std::vector<std::string> ProfileFiles() {
    std::vector<std::string> out;
    const std::string saves(kLocalArchive);
    // Names stay relative to the data folder, so that RestoreProfile can join them to another one.
    for (const std::string& f : FilesUnder(fs::path(paths::DataDir()) / saves))
        out.push_back(saves + "/" + f);
    if (io::FileExists(paths::DataDir() + "prefs.json")) out.push_back("prefs.json");
    return out;
}

// True only when the whole string is one number in T's range: "" and "12x" fail. `out` may be
// written even then ("12x" leaves 12 in it).
template <class T>
bool Num(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// FNV-1a over n bytes, going on from `h`, so calls can be chained; the product wraps at 32 bits.
uint32_t Fnv(uint32_t h, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    return h;
}
// Hashes the value's bytes as they lie in memory, so the width of T counts (an int 1 and a
// uint64_t 1 differ) and floats compare by bits: 0.0 and -0.0 differ. Use it only for types
// without padding.
template <class T>
uint32_t Mix(uint32_t h, T v) {
    return Fnv(h, &v, sizeof v);
}

}  // namespace

// The folder follows the development mode at the time of the call, which LoadReplay relies on.
// Each file's name goes in before its bytes, so a renamed table changes the digest even when its
// content does not.
std::string TablesDigest() {
    const fs::path root = paths::DevMode() ? fs::path(paths::ProjectDir()) / "Assets/Game/Config/db"
                                           : fs::path(paths::ResourceDir()) / "db";
    io::Md5 md5;
    for (const std::string& f : FilesUnder(root)) {
        auto bytes = io::ReadWholeFile((root / f).string());
        md5.Update(Bytes(f + '\n'));
        if (bytes) md5.Update(*bytes);
    }
    return Hex(md5.Final());
}

// Each record is serialised into a fresh stream in memory. The order of Storage::objs() is part of
// the result, as is each record's file name.
std::string SavesDigest() {
    io::Md5 md5;
    for (const Storage::fobj* r : Storage::objs()) {
        ByteStream s(Storage::kSaveBufferSize);
        r->writeto(s);
        md5.Update(Bytes(io::NameOf(r->fpath) + '\n'));
        md5.Update(s.written());
    }
    return Hex(md5.Final());
}

// The order and the types of the Mix calls are part of the digest: changing either changes its
// value for the same state. A missing engine or profile is left out, not hashed as zeros.
uint32_t GameStateDigest() {
    uint32_t h = 2166136261u;
    if (Engine::Exists()) {
        const Clock& c = Engine::Get().clock();
        h = Mix(h, c.frameCount());
        h = Mix(h, c.time());
        h = Mix(h, c.realtimeSinceStartup());
        h = Mix(h, c.timeScale());
        // The cast fixes the width at 8 bytes, whatever the platform's size type.
        h = Mix(h, uint64_t(Engine::Get().ObjectCount()));
    }
    h = Mix(h, rnd::Draws());
    h = Mix(h, int(BattleRun::state()));
    h = Mix(h, Role::CurChapter);
    h = Mix(h, Role::CurLevel);
    h = Mix(h, LvlsConfig::MonsterCount);
    // Units are hashed in team order, then in their order within the team; empty references add
    // nothing.
    for (const auto& team : Actor::teams)
        for (const Ref<Actor>& r : team)
            if (Actor* a = r.get()) {
                const Vec3 p = a->transform().position();
                h = Mix(h, p.x);
                h = Mix(h, p.y);
                h = Mix(h, p.z);
                h = Mix(h, a->mCurAttri.getv(AAttri::hp));
            }
    if (Role::ssd) {
        h = Mix(h, Role::ssd->mCurCoin);
        h = Mix(h, Role::ssd->mDiamond);
        h = Mix(h, Role::ssd->mTili);
        h = Mix(h, Role::ssd->mAccountExp);
    }
    return h;
}

// ApplyReplayHeader is the reader of these fields, so names and value forms must match there.
// Seed, dev, effects and utc are required by it and always written; scene, chapter and open are
// written only when set, and their absence means the default. On false, `out` is left partly
// filled.
bool MakeReplayHeader(const AppOptions& opt, bool drawn, int64_t startUtc, replay::Header& out,
                      std::string& err) {
    out = {};
    auto field = [&](const char* name, std::string value) {
        out.fields.emplace_back(name, std::move(value));
    };
    field("version", RemoteConfigs::kAppVersion);
    field("tables", TablesDigest());
    field("seed", std::to_string(opt.seed));
    field("dev", opt.dev ? "1" : "0");
    field("effects", drawn ? "1" : "0");
    field("utc", std::to_string(startUtc));
    if (!opt.scene.empty()) field("scene", opt.scene);
    // Chapter 2 with chapterMode 1 becomes "2:hard". The mode is always written, since the reader
    // refuses a chapter without one.
    if (opt.chapter > 0)
        field("chapter", std::to_string(opt.chapter) + (opt.chapterMode ? ":hard" : ":normal"));
    if (!opt.open.empty()) field("open", opt.open);
    // What made the input (for people reading the header; a replay does not
    // need it).
    if (opt.autoplay > 0)
        field("made by", "autoplay " + std::to_string(opt.autoplay) +
                             (opt.autoplayMode ? ":hard" : ":normal") +
                             (opt.autoplayStop.empty() ? "" : " stop " + opt.autoplayStop));
    else
        field("made by", opt.headless ? "headless" : "window");
    try {
        for (const std::string& f : ProfileFiles()) {
            auto bytes = io::ReadWholeFile(paths::DataDir() + f, replay::kMaxFileSize);
            if (bytes) out.files.emplace_back(f, std::move(*bytes));
        }
    } catch (const io::FileError& e) {
        err = std::string("cannot record the starting profile: ") + e.what();
        return false;
    }
    return true;
}

// `force` relaxes only the version and tables checks; a file that is absent, unreadable, damaged
// or without a whole frame is refused all the same.
bool LoadReplay(const std::string& file, bool force, replay::Replay& out,
                std::vector<std::string>& warnings, std::string& err) {
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = io::ReadWholeFile(file, kMaxReplayFile);
    } catch (const io::FileError& e) {
        err = e.what();
        return false;
    }
    if (!bytes) {
        err = "no replay file " + file;
        return false;
    }
    try {
        out = replay::Read(*bytes);
    } catch (const replay::ReplayError& e) {
        err = file + " is refused: " + e.what();
        return false;
    }
    if (out.frames.empty()) {
        err = file + " is refused: it holds no whole frame";
        return false;
    }
    // True means go on: the values match, or `force` turned the difference into a warning. A field
    // the header lacks compares as "(none)", so it counts as a difference.
    auto same = [&](const char* name, const std::string& here, const char* what) {
        const std::string* there = out.header.Field(name);
        const std::string was = there ? *there : "(none)";
        if (was == here) return true;
        const std::string msg = std::string("the replay was made with ") + what + " " + was +
                                ", this build has " + here;
        if (force) {
            warnings.push_back(msg + " (--force: playing it anyway)");
            return true;
        }
        err = file + " is refused: " + msg + "; give --force to play it anyway";
        return false;
    };
    if (!same("version", RemoteConfigs::kAppVersion, "version")) return false;
    // The tables digest depends on development mode, which the header sets.
    const bool dev = paths::DevMode();
    const std::string* d = out.header.Field("dev");
    // The recorded mode is on only while the digest is made. It is put back before the comparison,
    // whose early return would otherwise leave it switched.
    paths::SetDevMode(d && *d == "1");
    const std::string tables = TablesDigest();
    paths::SetDevMode(dev);
    if (!same("tables", tables, "tables")) return false;
    if (out.cutShort || !out.end)
        warnings.push_back("the recording stops after frame " + std::to_string(out.frames.size()) +
                           " without its end (the run was killed or crashed); playing its " +
                           std::to_string(out.frames.size()) + " whole frames");
    return true;
}

// Fields are applied as they are checked, so on false `opt` may be half changed.
bool ApplyReplayHeader(const replay::Header& h, AppOptions& opt, bool& drawn, int64_t& startUtc,
                       std::string& err) {
    auto bad = [&](const char* name) {
        const std::string* v = h.Field(name);
        err = std::string("the replay's ") + name + " is bad: '" + (v ? *v : "") + "'";
        return false;
    };
    // The seed is unsigned, so "-1" is refused here, while utc may be negative.
    const std::string* v = h.Field("seed");
    if (!v || !Num(*v, opt.seed)) return bad("seed");
    v = h.Field("utc");
    if (!v || !Num(*v, startUtc)) return bad("utc");
    v = h.Field("dev");
    if (!v || (*v != "0" && *v != "1")) return bad("dev");
    opt.dev = *v == "1";
    v = h.Field("effects");
    if (!v || (*v != "0" && *v != "1")) return bad("effects");
    drawn = *v == "1";
    v = h.Field("scene");
    opt.scene = v ? *v : "";
    if (opt.scene.find("..") != std::string::npos) return bad("scene");
    // Cleared first, so a chapter already in `opt` does not survive a header that names none.
    opt.chapter = 0;
    if ((v = h.Field("chapter"))) {
        // "2:hard" splits into "2" and "hard", giving chapter 2, mode 1. A bare "2" has an empty
        // mode and is refused, as is "0:normal".
        const auto colon = v->find(':');
        const std::string mode = colon == std::string::npos ? "" : v->substr(colon + 1);
        if (!Num(v->substr(0, colon), opt.chapter) || opt.chapter < 1 ||
            (mode != "normal" && mode != "hard"))
            return bad("chapter");
        opt.chapterMode = mode == "hard";
    }
    v = h.Field("open");
    opt.open = v ? *v : "";
    if (!opt.open.empty() && opt.open != "settings") return bad("open");
    return true;
}

bool RestoreProfile(const replay::Header& h, const std::string& dataDir, std::string& err) {
    std::error_code ec;
    // Only regular files count: a folder that does not exist yet, or holds just empty folders, is
    // accepted.
    if (fs::exists(dataDir, ec) && !FilesUnder(dataDir).empty()) {
        err = "the replay's data folder " + dataDir + " holds files; give an empty one";
        return false;
    }
    try {
        for (const auto& [name, bytes] : h.files) {
            const std::string path = (fs::path(dataDir) / name).string();
            io::MakeFolders(io::FolderOf(path));
            io::WriteFileDurable(path, bytes);
        }
        // Makes the data folder even when the header carries no files, in which case the loop made
        // nothing.
        io::MakeFolders(dataDir);
    } catch (const io::FileError& e) {
        err = std::string("cannot restore the starting profile: ") + e.what();
        return false;
    }
    return true;
}

// Call once a frame. A run is a stretch of frames whose state is not Idle; the first Idle frame
// after it ends it.
void RunWatch::AfterFrame() {
    const RunState st = BattleRun::state();
    if (st != RunState::Idle) {
        // The first busy frame after a finished run, or the first ever, starts a new one and
        // forgets the last run's outcome and level.
        if (over_ || !began_) {
            began_ = true;
            settled_ = over_ = won_ = false;
            level_ = 0;
        }
        // Keeps the highest level seen, even if CurLevel drops later in the run.
        level_ = std::max(level_, Role::CurLevel);
        // Kept as a flag, because by the time the run is over the state is Idle again.
        if (st == RunState::Settlement) settled_ = true;
    } else if (began_ && !over_) {
        // The win is read once, on the frame the run ends; later Idle frames do not touch it.
        over_ = true;
        won_ = BattleRun::IsPassAllLvl;
    }
}

std::string RunWatch::Line(uint32_t frames) const {
    // The tests go from least to most progress. A run that ended without reaching Settlement is
    // "breaked", whatever won_ says.
    const char* outcome = !began_    ? "menu"
                          : !over_   ? "playing"
                          : settled_ ? (won_ ? "win" : "fall")
                                     : "breaked";
    const double sim = Engine::Exists() ? Engine::Get().clock().realtimeSinceStartup() : 0;
    char line[160];
    std::snprintf(line, sizeof line, "run: %s level %d sim=%.1f frames=%u", outcome, level_, sim,
                  frames);
    return line;
}

}  // namespace qv
