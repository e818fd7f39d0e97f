/*
 * Turns a configuration text into a Configs value in three stages: TooLarge scans the raw
 * characters, the JSON library parses them, and the shape checks walk the result. The checks
 * report a fault by throwing ShapeError with the path of the field; ParseConfigs catches it and
 * hands the text back through its error argument. A/B groups become typed structs, while the
 * activity packs stay JSON and are only checked. The two Find methods then search the finished
 * value.
 */
#include "services/config/configs.h"

#include <limits>
#include <stdexcept>

#include "platform/core/log.h"

namespace qv {

namespace {
using ojson = nlohmann::ordered_json;

// A type of its own lets ParseAbTests drop a group for a bad value while other exceptions, such as
// running out of memory, still reach ParseConfigs.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ShapeError(path + ": " + what);
}

// The result refers into `obj`, which must outlive its use.
const ojson& Need(const ojson& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(path, std::string("missing \"") + key + "\"");
    return *it;
}

int64_t Int(const ojson& v, const std::string& path, int64_t lo, int64_t hi) {
    int64_t n = 0;
    // The unsigned case comes first because is_number_integer() is also true for unsigned values.
    // Casting 9223372036854775808 directly would turn it negative, so it is refused before the
    // cast. Fractions, and even 3.0, are not whole numbers here.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) Fail(path, "number out of range");
        n = int64_t(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else {
        Fail(path, "want a whole number");
    }
    if (n < lo || n > hi) Fail(path, "number out of range");
    return n;
}

// Accepts 0 to 4294967295; the value itself is discarded, since only the check matters.
void CheckUnsigned(const ojson& obj, const char* key, const std::string& path) {
    Int(Need(obj, key, path), path + "." + key, 0, std::numeric_limits<uint32_t>::max());
}

std::vector<ABVersion> ParseAbTests(const ojson& ab) {
    if (!ab.is_object()) Fail("ab_tests", "want an object");
    std::vector<ABVersion> out;
    for (auto& [ver, groups] : ab.items()) {
        const std::string vpath = "ab_tests." + ver;
        if (!groups.is_object()) Fail(vpath, "want an object of groups");
        ABVersion v{ver, {}};
        for (auto& [name, g] : groups.items()) {
            const std::string gpath = vpath + "." + name;
            // This throws outside the try below, so a group that is not an object refuses the
            // whole file, unlike a bad weight.
            if (!g.is_object()) Fail(gpath, "want an object");
            ABGroup grp{name, {}};
            // A bad value drops its group only: the others still draw.
            try {
                // A missing key keeps the default from ABTOptions. A weight of -1 or 2147483648
                // throws, and the group is dropped.
                if (auto it = g.find("weight"); it != g.end())
                    grp.options.weight = int32_t(Int(*it, gpath + ".weight", 0, INT32_MAX));
                if (auto it = g.find("ad_re_chapter"); it != g.end())
                    grp.options.ad_re_chapter =
                        int32_t(Int(*it, gpath + ".ad_re_chapter", INT32_MIN, INT32_MAX));
            } catch (const ShapeError& e) {
                log::Error(std::string("remote configs: ") + e.what() + "; the group is left out");
                continue;
            }
            v.groups.push_back(std::move(grp));
        }
        // A version is kept even when all its groups were dropped, so users of the list must
        // expect it to be empty.
        out.push_back(std::move(v));
    }
    return out;
}

// Stops at the first fault. An empty array passes, and keys not named here are kept unchecked.
void CheckActivePays(const ojson& arr) {
    if (!arr.is_array()) Fail("active_pays", "want an array");
    for (size_t i = 0; i < arr.size(); ++i) {
        const ojson& a = arr[i];
        const std::string path = "active_pays[" + std::to_string(i) + "]";
        if (!a.is_object()) Fail(path, "want an object");
        CheckUnsigned(a, "id", path);
        CheckUnsigned(a, "pid", path);
        CheckUnsigned(a, "buyc", path);
        Int(Need(a, "dt", path), path + ".dt", INT32_MIN, INT32_MAX);
        if (!Need(a, "ot", path).is_string()) Fail(path + ".ot", "want a text");
        const ojson& items = Need(a, "items", path);
        if (!items.is_array()) Fail(path + ".items", "want an array");
        for (size_t j = 0; j < items.size(); ++j) {
            const ojson& it = items[j];
            const std::string ipath = path + ".items[" + std::to_string(j) + "]";
            if (!it.is_object()) Fail(ipath, "want an object");
            if (!Need(it, "type", ipath).is_string()) Fail(ipath + ".type", "want a text");
            CheckUnsigned(it, "id", ipath);
            CheckUnsigned(it, "c", ipath);
        }
    }
}
// Depth and value count of a JSON text, measured without building it; stops
// at the first limit passed. Strings (with their escapes) are skipped.
std::optional<std::string> TooLarge(std::string_view text) {
    // Values are counted as opening brackets plus commas, which needs no token parsing:
    // {"a":[1,2]} counts 3, for two brackets and one comma.
    int depth = 0, values = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make brackets inside the text count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Depth 32 passes and the 33rd open bracket is refused. An opening bracket then
                // falls through to be counted as a value too.
                if (++depth > kMaxConfigDepth)
                    return "nested deeper than " + std::to_string(kMaxConfigDepth);
                [[fallthrough]];
            case ',':
                if (++values > kMaxConfigValues)
                    return "more than " + std::to_string(kMaxConfigValues) + " values";
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}
}  // namespace

// The pointer refers into ab_tests, so it is valid only until this Configs is changed or
// destroyed.
const ABVersion* Configs::FindVersion(std::string_view version) const {
    if (!ab_tests) return nullptr;
    for (auto& v : *ab_tests)
        if (v.version == version) return &v;
    return nullptr;
}

const ABGroup* Configs::FindGroup(std::string_view version, std::string_view name) const {
    const ABVersion* v = FindVersion(version);
    if (!v) return nullptr;
    for (auto& g : v->groups)
        if (g.name == name) return &g;
    return nullptr;
}

std::optional<Configs> ParseConfigs(std::string_view text, std::string& error) {
    if (auto why = TooLarge(text)) {
        error = "refused before parsing: " + *why;
        return std::nullopt;
    }
    ojson root;
    try {
        root = ojson::parse(text.begin(), text.end());
    } catch (const std::exception& ex) {
        error = std::string("not valid JSON: ") + ex.what();
        return std::nullopt;
    }
    try {
        if (!root.is_object()) Fail("(top)", "want an object");
        Configs c;
        // A missing key leaves the field nullopt, but a key that is present with null is refused
        // as the wrong type.
        if (auto it = root.find("ab_tests"); it != root.end()) c.ab_tests = ParseAbTests(*it);
        if (auto it = root.find("active_pays"); it != root.end()) {
            CheckActivePays(*it);
            c.active_pays = *it;
        }
        return c;
    } catch (const std::exception& ex) {
        error = ex.what();
        return std::nullopt;
    }
}

}  // namespace qv
