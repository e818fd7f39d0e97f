/*
 * Turns the command line into an AppOptions, or into one message in `err` and a false result.
 * ParseArgs walks the arguments and looks each name up in kOptions, whose row tells whether a
 * value follows and which function checks and stores it. Once the whole line is read, CheckOptions
 * judges the combinations, so the order in which options are given does not matter to it. Setters
 * store as they go: after a failure the AppOptions may be partly filled and should not be used.
 * Nothing is printed here; that is left to the caller.
 */
#include "app/options.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "app/autoplay.h"
#include "platform/core/charconv.h"

namespace qv {

// The stop moments are written out by hand here, while --autoplay-stop is checked against
// Autoplay's own list, so a new moment has to be added in both places.
const char* UsageText() {
    return "usage: quivra [--headless] [--data-dir DIR] [--frames N | --seconds S]\n"
           "              [--fixed-dt S] [--seed N] [--dev] [--screenshot FILE]\n"
           "              [--size WxH] [--autoplay CHAPTER[:MODE]] [--scene NAME]\n"
           "              [--chapter CHAPTER[:MODE]] [--config-url URL] [--analytics FILE]\n"
           "              [--open settings]\n"
           "              [--tap BUTTON,BUTTON,...] [--record FILE]\n"
           "       quivra --replay FILE [--headless] [--until FRAME] [--screenshot FILE]\n"
           "              [--force] [--record FILE] [--data-dir EMPTY-DIR]\n"
           "              [--autoplay-stop walk|kill|perk|revive|settlement|menu|giveup|again|\n"
           "                               npc|shot|crit|pickup|levelup|revived]\n"
           "  --tap NAMES       after start-up, tap these buttons in order, 0.5 s apart;\n"
           "                    drag:FROM>TO drags a widget onto another, hold:FROM>TO\n"
           "                    too but keeps the finger down, NAME@DX swipes DX pixels\n"
           "                    sideways across NAME, key:back or key:escape presses\n"
           "                    the phone's back key or Escape\n"
           "  --autoplay-stop M  the bot stops at moment M (the last frame shows it);\n"
           "                    menu: a second after it closed the settlement;\n"
           "                    giveup: it abandons level 1 through the pause panel;\n"
           "                    again: then starts the chapter anew, stops before level 1;\n"
           "                    npc: the first NPC talk on a cleared level;\n"
           "                    shot, crit, pickup, levelup, revived: on that effect\n"
           "                    (drawn runs only)\n"
           "  --config-url URL  (with --dev) fetch the configuration from URL\n"
           "  --analytics FILE  write analytics events to FILE, one JSON object a line\n"
           "                    (- is standard output);\n"
           "                    events are sent only with a developer key in the\n"
           "                    environment variable QUIVRA_ANALYTICS_KEY\n"
           "  --open settings   open the settings screen once start-up is ready\n"
           "  --record FILE     write a replay of the run to FILE as it goes: the\n"
           "                    starting profile, the seed and every input\n"
           "  --replay FILE     play FILE's run again from its starting profile, in a\n"
           "                    scratch data folder; the last lines tell the outcome\n"
           "                    and the saves' digest, as the recorded run's did\n"
           "  --until FRAME     (with --replay) stop after that frame\n"
           "  --force           (with --replay) play a replay of another version or\n"
           "                    other tables, with a warning\n";
}

namespace {
// The whole text has to be a number: "30x" stops at the x, so r.ptr is not e and the result is
// false. `out` may have been written by then, so callers must not use it after a false.
template <class T>
bool Num(const char* s, T& out) {
    const char* e = s + std::strlen(s);
    auto r = num::from_chars(s, e, out);
    return r.ec == std::errc() && r.ptr == e;
}
// CHAPTER or CHAPTER:MODE, MODE normal|hard|0|1.
bool ParseChapter(const std::string& arg, int& chapter, int& mode) {
    std::string s = arg, m;
    // "3:hard" splits into chapter "3" and mode "hard", giving 3 and 1. "3" and "3:" both leave
    // the mode empty, which means normal.
    if (auto c = s.find(':'); c != std::string::npos) {
        m = s.substr(c + 1);
        s = s.substr(0, c);
    }
    // Chapters start at 1 because CheckOptions reads a chapter of 0 as an option that was not
    // given.
    if (!Num(s.c_str(), chapter) || chapter < 1) return false;
    if (m.empty() || m == "normal" || m == "0")
        mode = 0;
    else if (m == "hard" || m == "1")
        mode = 1;
    else
        return false;
    return true;
}

// "bad NAME VALUE" and an optional hint; always false.
bool Bad(std::string& err, std::string_view name, std::string_view v, std::string_view hint = "") {
    // Returning false lets a setter end in `check || Bad(...)`: a good value gives true and skips
    // the message, a bad one writes it and gives false.
    err = "bad " + std::string(name) + " " + std::string(v) + std::string(hint);
    return false;
}

bool SetSize(AppOptions& o, const char* v, std::string& err) {
    std::string s = v;
    auto x = s.find('x');
    // The text is cut at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails
    // because "960x2" is not a number. The npos test has to come first, since the two substr calls
    // rely on x being a real position. Each side must be at least 16.
    if (x == std::string::npos || !Num(s.substr(0, x).c_str(), o.width) ||
        !Num(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16)
        return Bad(err, "--size", s, " (want WIDTHxHEIGHT)");
    return true;
}

bool SetTaps(AppOptions& o, const char* v, std::string& err) {
    std::string list = v;
    // The loop runs while `at` equals the length too, so that an empty last name is seen. For "a,"
    // the second round starts at 2, the length, finds an empty name and fails; with < it would
    // pass. For "a,b" the last round sets `at` to 4, past the length of 3, and ends.
    for (size_t at = 0; at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(at, comma - at);
        if (name.empty()) return Bad(err, "--tap", list, " (an empty name)");
        // Names are appended, so a second --tap adds to the first, where other options overwrite.
        // Only emptiness is checked here; forms such as drag:FROM>TO are stored as they stand.
        o.taps.push_back(name);
        at = comma + 1;
    }
    return true;
}

// Shared by --autoplay and --chapter; `name` serves only the error message.
bool SetChapter(const char* name, int& chapter, int& mode, const char* v, std::string& err) {
    if (!ParseChapter(v, chapter, mode))
        return Bad(err, name, v, " (want CHAPTER or CHAPTER:MODE, MODE normal or hard)");
    return true;
}

// A flag (no value: `v` is null) or an option with one value. `set` checks
// the value, stores it and, on a bad one, says why in `err`.
struct Option {
    // Spelled as typed, dashes included.
    const char* name;
    // Decides whether ParseArgs takes the next argument as this option's value.
    bool takesValue;
    // A plain function pointer, so the lambdas in the table must not capture anything. A flag's
    // lambda returns the value of its assignment, which is true and so counts as success.
    bool (*set)(AppOptions& o, const char* v, std::string& err);
};

// Every option of the command line. A new option is one row here and one line
// of UsageText().
constexpr Option kOptions[] = {
    {"--headless", false,
     [](AppOptions& o, const char*, std::string&) { return o.headless = true; }},
    {"--dev", false, [](AppOptions& o, const char*, std::string&) { return o.dev = true; }},
    {"--help", false, [](AppOptions& o, const char*, std::string&) { return o.help = true; }},
    {"-h", false, [](AppOptions& o, const char*, std::string&) { return o.help = true; }},
    {"--data-dir", true,
     [](AppOptions& o, const char* v, std::string&) {
         o.dataDir = v;
         return true;
     }},
    {"--frames", true,
     [](AppOptions& o, const char* v, std::string& err) {
         // 0 is a valid count. Negative numbers are refused because CheckOptions takes a value of
         // 0 or more as given and a negative one as not given; --seconds follows the same rule.
         return (Num(v, o.frames) && o.frames >= 0) || Bad(err, "--frames", v);
     }},
    {"--seconds", true,
     [](AppOptions& o, const char* v, std::string& err) {
         // Infinity would pass the >= 0 test, so it is ruled out separately.
         return (Num(v, o.seconds) && std::isfinite(o.seconds) && o.seconds >= 0) ||
                Bad(err, "--seconds", v);
     }},
    {"--fixed-dt", true,
     [](AppOptions& o, const char* v, std::string& err) {
         // The step must lie above 0 and at most 1 second: 0 is refused, as no simulated time
         // would pass, and 1 is accepted.
         return (Num(v, o.fixedDt) && std::isfinite(o.fixedDt) && o.fixedDt > 0 &&
                 o.fixedDt <= 1) ||
                Bad(err, "--fixed-dt", v);
     }},
    {"--seed", true,
     [](AppOptions& o, const char* v, std::string& err) {
         return Num(v, o.seed) || Bad(err, "--seed", v);
     }},
    {"--screenshot", true,
     [](AppOptions& o, const char* v, std::string&) {
         o.screenshot = v;
         return true;
     }},
    {"--scene", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.scene = v;
         // Two dots in a row are refused anywhere in the name, so "a..b" fails as well.
         return (!o.scene.empty() && o.scene.find("..") == std::string::npos) ||
                Bad(err, "--scene", v);
     }},
    {"--autoplay", true,
     [](AppOptions& o, const char* v, std::string& err) {
         // The chapter number doubles as the switch for the bot: above 0 means it plays.
         return SetChapter("--autoplay", o.autoplay, o.autoplayMode, v, err);
     }},
    {"--chapter", true,
     [](AppOptions& o, const char* v, std::string& err) {
         return SetChapter("--chapter", o.chapter, o.chapterMode, v, err);
     }},
    {"--autoplay-stop", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.autoplayStop = v;
         return Autoplay::IsStop(o.autoplayStop) || Bad(err, "--autoplay-stop", v);
     }},
    {"--open", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.open = v;
         return o.open == "settings" || Bad(err, "--open", v, " (want settings)");
     }},
    {"--config-url", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.configUrl = v;
         // The comma expression sets the message and then returns false. An empty value has to
         // fail here because CheckOptions takes an empty configUrl as an option that was not
         // given.
         if (o.configUrl.empty()) return err = "bad --config-url (empty)", false;
         return true;
     }},
    {"--analytics", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.analyticsFile = v;
         // The web page's main replaces an empty name with "-", so an empty value let through
         // would not be told from an absent one.
         if (o.analyticsFile.empty()) return err = "bad --analytics (empty)", false;
         return true;
     }},
    {"--tap", true, SetTaps},
    {"--record", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.record = v;
         if (o.record.empty()) return err = "bad --record (empty)", false;
         return true;
     }},
    {"--replay", true,
     [](AppOptions& o, const char* v, std::string& err) {
         o.replay = v;
         // An empty name let through would make CheckOptions treat the run as an ordinary one,
         // without a replay.
         if (o.replay.empty()) return err = "bad --replay (empty)", false;
         return true;
     }},
    {"--until", true,
     [](AppOptions& o, const char* v, std::string& err) {
         return (Num(v, o.until) && o.until >= 1) ||
                Bad(err, "--until", v, " (want a frame, 1 or more)");
     }},
    {"--force", false, [](AppOptions& o, const char*, std::string&) { return o.force = true; }},
    {"--size", true, SetSize},
};

const Option* FindOption(std::string_view name) {
    // Only the full name matches, so "--frames=10" is not found; the value has to be an argument
    // of its own.
    for (const Option& opt : kOptions)
        if (name == opt.name) return &opt;
    return nullptr;
}
}  // namespace

// False for an unknown name too, so ParseArgs does not take the argument after it and ApplyOption
// then reports the name.
bool OptionTakesValue(std::string_view name) {
    const Option* opt = FindOption(name);
    return opt && opt->takesValue;
}

bool ApplyOption(std::string_view name, const char* value, AppOptions& o, std::string& err) {
    const Option* opt = FindOption(name);
    if (!opt) return err = "unknown option " + std::string(name), false;
    // The setters read `v` without testing it for null, so an option that takes a value must not
    // get past this line without one.
    if (opt->takesValue && !value) return err = std::string(name) + " needs a value", false;
    return opt->set(o, value, err);
}

// `given` holds the option names as typed. It is needed beside `o` because a stored value cannot
// tell whether, say, --seed was typed or left at its default. The first broken rule found is the
// one reported.
bool CheckOptions(const AppOptions& o, const std::vector<std::string>& given, std::string& err) {
    auto has = [&given](const char* opt) {
        return std::find(given.begin(), given.end(), opt) != given.end();
    };
    if (o.autoplay > 0 && o.chapter > 0)
        return err = "give --autoplay or --chapter, not both", false;
    if (!o.autoplayStop.empty() && o.autoplay == 0)
        return err = "--autoplay-stop needs --autoplay", false;
    if (!o.configUrl.empty() && !o.dev)
        return err = "--config-url is a development option: give --dev too", false;
    if (o.frames >= 0 && o.seconds >= 0) return err = "give --frames or --seconds, not both", false;
    // Without a replay, --until and --force have nothing to act on. With one, options that would
    // change the run are refused even if they repeat its values, while those about where and how
    // it is shown or written, such as --headless and --screenshot, stay allowed.
    if (o.replay.empty()) {
        for (const char* opt : {"--until", "--force"})
            if (has(opt)) return err = std::string(opt) + " needs --replay", false;
    } else {
        // The replay file holds the run: everything that changes play.
        for (const char* opt :
             {"--autoplay", "--autoplay-stop", "--chapter", "--tap", "--open", "--scene", "--seed",
              "--dev", "--config-url", "--size", "--fixed-dt", "--frames", "--seconds"})
            if (has(opt))
                return err = std::string(opt) +
                             " cannot go with --replay: the replay file gives the run",
                       false;
    }
    if (!o.record.empty() && !o.configUrl.empty())
        return err =
                   "--record cannot go with --config-url: a fetched configuration is not recorded",
               false;
    // Recording writes its file as the run goes, and here that would be the file the run is read
    // from. The names are compared as written.
    if (!o.record.empty() && o.record == o.replay)
        return err = "--record and --replay name the same file", false;
    return true;
}

bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& err) {
    std::vector<std::string> given;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        given.emplace_back(name);
        const char* value = nullptr;
        // The extra ++i steps over the value, so it is neither looked up as an option nor put in
        // `given`. In "--frames 10 --dev" the loop goes from --frames straight to --dev. The value
        // is taken whatever it looks like, so "--seconds -1" reaches the setter, which refuses it.
        // An option at the very end keeps a null value, and ApplyOption reports that it needs one.
        if (OptionTakesValue(name) && i + 1 < argc) value = argv[++i];
        if (!ApplyOption(name, value, o, err)) return false;
    }
    return CheckOptions(o, given, err);
}

}  // namespace qv
