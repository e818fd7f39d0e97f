#pragma once
// The game's command line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    int frames = -1;     // stop after this many frames
    float seconds = -1;  // or after this much game-clock real time
    float fixedDt = 0.02f;
    uint64_t seed = 1;
    bool dev = false;
    std::string screenshot;  // PNG of the last frame when the run stops
    int width = 0, height = 0;
    std::string scene;     // first scene instead of "splash"
    int autoplay = 0;      // chapter to autoplay, 0 = none
    int autoplayMode = 0;  // its mode: 0 normal, 1 hard ("--autoplay 2:hard")
    // A moment the bot stops at, the run's last frame (for screenshots):
    // "" plays to the end; see Autoplay::kStops.
    std::string autoplayStop;
    // Chapter the player starts right after start-up (until the chapter map
    // exists), 0 = none; same CHAPTER[:MODE] form.
    int chapter = 0;
    int chapterMode = 0;
    // Development: the configuration file is fetched from here instead of
    // the bundled one (needs --dev).
    std::string configUrl;
    // Where the analytics events go, one JSON object a line (default: the
    // data folder's analytics.jsonl).
    std::string analyticsFile;
    // Buttons to tap after start-up, in order (--tap A,B,...).
    std::vector<std::string> taps;
    // A screen opened once start-up is ready ("settings"), empty = none.
    std::string open;
    // Writes the run's replay here as it goes (--record FILE).
    std::string record;
    // Plays a replay file instead of taking input (--replay FILE), up to
    // frame `until` (0: all of it); `force` plays one made by another build.
    std::string replay;
    uint32_t until = 0;
    bool force = false;
    bool help = false;
    // Only for a program that embeds the game (the career simulator), never
    // set from the command line: called once a frame after start-up is ready
    // and before the bot's first step, until it returns false.
    std::function<bool()> beforeAutoplay;
};

// Parses argv; false with a message in `err` on a bad option.
bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& err);

// The pieces ParseArgs is made of, for anything else that speaks in the same
// options (a query string, say). ApplyOption sets one option by its name
// ("--frames"); `value` is null for a flag, or when the value is missing,
// which is an error for an option that takes one. CheckOptions checks the
// options that go together, once all are set; `given` names every option
// given, in order ("--seed", ...). Both: false with a message in `err`, the
// same messages as ParseArgs.
bool OptionTakesValue(std::string_view name);
bool ApplyOption(std::string_view name, const char* value, AppOptions& o, std::string& err);
bool CheckOptions(const AppOptions& o, const std::vector<std::string>& given, std::string& err);
const char* UsageText();

}  // namespace qv
