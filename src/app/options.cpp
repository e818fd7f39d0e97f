#include "app/options.h"

#include <cmath>
#include <cstring>

#include "app/autoplay.h"
#include "platform/core/charconv.h"

namespace qv {

const char* UsageText() {
    return "usage: quivra [--headless] [--data-dir DIR] [--frames N | --seconds S]\n"
           "              [--fixed-dt S] [--seed N] [--dev] [--screenshot FILE]\n"
           "              [--size WxH] [--autoplay CHAPTER[:MODE]] [--scene NAME]\n"
           "              [--chapter CHAPTER[:MODE]] [--config-url URL] [--analytics FILE]\n"
           "              [--open settings]\n"
           "              [--tap BUTTON,BUTTON,...]\n"
           "              [--autoplay-stop walk|kill|perk|revive|settlement|menu|giveup|again|\n"
           "                               npc|shot|crit|pickup|levelup|revived]\n"
           "  --tap NAMES       after start-up, tap these buttons in order, 0.5 s apart;\n"
           "                    drag:FROM>TO drags a widget onto another, hold:FROM>TO\n"
           "                    too but keeps the finger down, NAME@DX swipes DX pixels\n"
           "                    sideways across NAME\n"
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
           "  --open settings   open the settings screen once start-up is ready\n";
}

namespace {
template <class T>
bool Num(const char* s, T& out) {
    const char* e = s + std::strlen(s);
    auto r = num::from_chars(s, e, out);
    return r.ec == std::errc() && r.ptr == e;
}
// CHAPTER or CHAPTER:MODE, MODE normal|hard|0|1.
bool ParseChapter(const std::string& arg, int& chapter, int& mode) {
    std::string s = arg, m;
    if (auto c = s.find(':'); c != std::string::npos) {
        m = s.substr(c + 1);
        s = s.substr(0, c);
    }
    if (!Num(s.c_str(), chapter) || chapter < 1) return false;
    if (m.empty() || m == "normal" || m == "0")
        mode = 0;
    else if (m == "hard" || m == "1")
        mode = 1;
    else
        return false;
    return true;
}
}  // namespace

bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                err = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!Num(v, o.frames) || o.frames < 0)
                return err = "bad --frames " + std::string(v), false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!Num(v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0)
                return err = "bad --seconds " + std::string(v), false;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            if (!Num(v, o.fixedDt) || !std::isfinite(o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1)
                return err = "bad --fixed-dt " + std::string(v), false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!Num(v, o.seed)) return err = "bad --seed " + std::string(v), false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
            if (o.scene.empty() || o.scene.find("..") != std::string::npos)
                return err = "bad --scene " + o.scene, false;
        } else if (a == "--autoplay" || a == "--chapter") {
            if (!value(v)) return false;
            bool bot = a == "--autoplay";
            if (!ParseChapter(v, bot ? o.autoplay : o.chapter,
                              bot ? o.autoplayMode : o.chapterMode))
                return err = "bad " + a + " " + std::string(v) +
                             " (want CHAPTER or CHAPTER:MODE, MODE normal or hard)",
                       false;
        } else if (a == "--autoplay-stop") {
            if (!value(v)) return false;
            o.autoplayStop = v;
            if (!Autoplay::IsStop(o.autoplayStop))
                return err = "bad --autoplay-stop " + o.autoplayStop, false;
        } else if (a == "--open") {
            if (!value(v)) return false;
            o.open = v;
            if (o.open != "settings")
                return err = "bad --open " + o.open + " (want settings)", false;
        } else if (a == "--config-url") {
            if (!value(v)) return false;
            o.configUrl = v;
            if (o.configUrl.empty()) return err = "bad --config-url (empty)", false;
        } else if (a == "--analytics") {
            if (!value(v)) return false;
            o.analyticsFile = v;
            if (o.analyticsFile.empty()) return err = "bad --analytics (empty)", false;
        } else if (a == "--tap") {
            if (!value(v)) return false;
            std::string list = v;
            for (size_t at = 0; at <= list.size();) {
                size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                std::string name = list.substr(at, comma - at);
                if (name.empty()) return err = "bad --tap " + list + " (an empty name)", false;
                o.taps.push_back(name);
                at = comma + 1;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            std::string s = v;
            auto x = s.find('x');
            if (x == std::string::npos || !Num(s.substr(0, x).c_str(), o.width) ||
                !Num(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16)
                return err = "bad --size " + s + " (want WIDTHxHEIGHT)", false;
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    if (o.autoplay > 0 && o.chapter > 0) {
        err = "give --autoplay or --chapter, not both";
        return false;
    }
    if (!o.autoplayStop.empty() && o.autoplay == 0) {
        err = "--autoplay-stop needs --autoplay";
        return false;
    }
    if (!o.configUrl.empty() && !o.dev) {
        err = "--config-url is a development option: give --dev too";
        return false;
    }
    if (o.frames >= 0 && o.seconds >= 0) {
        err = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

}  // namespace qv
