#pragma once
// Configs: the content of the configuration file "RemoteConfigs.json": A/B
// test groups per application version and the limited-time activity packs,
// both in file order.
//
// ParseConfigs checks the whole shape before it returns anything, so a file
// is either taken whole or refused with one clear error.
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

// Parses and checks a configuration text. On failure returns nullopt with
// the reason (a JSON syntax error or the path of the wrong field) in `error`.
// A negative group weight is refused.
std::optional<Configs> ParseConfigs(std::string_view text, std::string& error);

}  // namespace qv
