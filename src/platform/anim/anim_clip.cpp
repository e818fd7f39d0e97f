/*
 * Turns one clip text into an AnimClip by splitting it into words and reading them left to right.
 * The first two words are the name and the length; each later one is tried as loop flag, then
 * event, then pose, and a word that fits none ends the parse with an error.
 */
#include "platform/anim/anim_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/charconv.h"

namespace qv {

namespace {

// The views point into s, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

// The whole word must be a finite number, so 0.3s is refused; out is written only on success.
bool Number(std::string_view w, float& out) {
    float f = 0;
    auto [p, ec] = num::from_chars(w.data(), w.data() + w.size(), f, std::chars_format::fixed);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(f)) return false;
    out = f;
    return true;
}

std::optional<AnimPose> PoseOf(std::string_view w) {
    if (w == "none") return AnimPose::None;
    if (w == "bob") return AnimPose::Bob;
    if (w == "lean") return AnimPose::Lean;
    if (w == "sway") return AnimPose::Sway;
    if (w == "spin") return AnimPose::Spin;
    if (w == "fall") return AnimPose::Fall;
    return std::nullopt;
}

std::optional<AnimClip> Fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return std::nullopt;
}

}  // namespace

std::optional<AnimClip> ParseAnimClip(std::string_view text, std::string* error) {
    auto w = Words(text);
    if (w.size() < 2) return Fail(error, "a clip needs a name and a length");
    AnimClip c;
    c.name = std::string(w[0]);
    if (!Number(w[1], c.length) || c.length <= 0)
        return Fail(error, "clip " + c.name + ": length must be a positive number");
    for (size_t i = 2; i < w.size(); ++i) {
        std::string_view x = w[i];
        if (x == "loop" || x == "once") {
            c.loop = x == "loop";
        } else if (auto at = x.find('@'); at != std::string_view::npos) {
            AnimEvent e;
            e.name = std::string(x.substr(0, at));
            if (e.name.empty() || !Number(x.substr(at + 1), e.time) || e.time < 0 ||
                e.time > c.length)
                return Fail(error, "clip " + c.name + ": bad event " + std::string(x));
            c.events.push_back(std::move(e));
        } else if (auto p = PoseOf(x)) {
            c.pose = *p;
            if (i + 1 < w.size() && Number(w[i + 1], c.amount)) ++i;
        } else {
            return Fail(error, "clip " + c.name + ": unknown word " + std::string(x));
        }
    }
    // Stable, so events at the same time keep their text order, which is also the order they fire
    // in.
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return c;
}

}  // namespace qv
