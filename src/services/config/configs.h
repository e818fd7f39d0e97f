#pragma once
// Configs: the content of the configuration file "RemoteConfigs.json": A/B
// test groups per application version and the limited-time activity packs,
// both in file order.
//
// ParseConfigs checks the whole shape before it returns anything, so a file
// is either taken whole or refused with one clear error; the one exception
// is an A/B group whose weight or chapter is wrong, which is left out (and
// logged with its path) while the rest of the file is taken. Before the
// text is parsed its nesting depth and element count are checked, so a
// hostile reply cannot make the parser build millions of values.
// Lifetime: plain values. Threading: any.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct ABTOptions {
    int32_t weight = 10;
    int32_t ad_re_chapter = 1;
    friend bool operator==(const ABTOptions&, const ABTOptions&) = default;
};

struct ABGroup {
    std::string name;
    ABTOptions options;
};

// The groups listed for one application version, in file order.
struct ABVersion {
    std::string version;
    std::vector<ABGroup> groups;
};

struct Configs {
    // "ab_tests"; nullopt when the file has none.
    std::optional<std::vector<ABVersion>> ab_tests;
    // "active_pays": an array of activity definitions, each an object with
    // "id", "pid", "buyc" (unsigned), "dt" (integer), "ot" (text) and
    // "items" (array of objects with "type" text, "id" and "c" unsigned);
    // nullopt when the file has none.
    std::optional<nlohmann::ordered_json> active_pays;

    const ABVersion* FindVersion(std::string_view version) const;
    const ABGroup* FindGroup(std::string_view version, std::string_view name) const;
};

// The largest configuration: nesting depth and count of values (containers,
// members and elements) of the text.
inline constexpr int kMaxConfigDepth = 32;
inline constexpr int kMaxConfigValues = 50000;

// Parses and checks a configuration text. On failure returns nullopt with
// the reason (a JSON syntax error, a text nested too deep or too large, or
// the path of the wrong field) in `error`.
std::optional<Configs> ParseConfigs(std::string_view text, std::string& error);

}  // namespace qv
