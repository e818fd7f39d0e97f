/*
 * Applies a named set of camera and light fields from a JSON file to the main camera and main
 * light. Apply parses the file anew on each call, takes the name from `theme` or else from the
 * chapter list, and tries both parts on throwaway components before it writes to the live ones.
 * Parts are read through each component's own Fields method, so the keys a theme may use are the
 * field names those components declare.
 */
#include "platform/ui/scene_theme.h"

#include <string>
#include <vector>

#include "platform/core/json_fields.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/render_components.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {
constexpr const char* kFile = "Settings/themes.json";

// The first resource folder's themes file, parsed; a discarded value when
// it is missing or malformed.
Json LoadThemes() {
    std::vector<std::string> roots = Resources::Get().Roots();
    if (roots.empty()) {
        if (!paths::ResourceDir().empty()) roots.push_back(paths::ResourceDir());
        roots.push_back(paths::ProjectDir() + "/Assets/Game/Resources");
    }
    // The first root that has the file decides. A malformed file there ends the search with an
    // error and does not fall through to a later root.
    for (const auto& root : roots) {
        auto bytes = ReadFileBytes(root + "/" + kFile);
        if (!bytes) continue;
        Json j = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("themes") ||
            !j["themes"].is_object()) {
            log::Error(root + "/" + kFile + " is not a themes file (want {\"themes\": {...}})");
            return Json(Json::value_t::discarded);
        }
        return j;
    }
    log::Error(std::string("no ") + kFile + " in the resource folders");
    return Json(Json::value_t::discarded);
}

// True when `part` reads cleanly into a component of type T: an object
// whose every key is a field of T with a value of the field's kind.
template <class T>
bool Readable(const Json& part, const std::string& where) {
    if (!part.is_object()) {
        log::Error(where + " must be an object");
        return false;
    }
    T probe;
    std::vector<PendingRef> refs;
    // Fields returns nothing, so a bad value is noticed by the error count rising while the probe
    // reads.
    int before = log::ErrorCount();
    JsonFieldReader r(part, refs, where);
    probe.Fields(r);
    for (auto& k : r.Unused()) log::Error(where + ": unknown field " + k);
    return r.Unused().empty() && log::ErrorCount() == before;
}

// A null component is skipped, so a scene without a main camera still gets its light and Apply
// still returns true.
void Read(Component* c, const Json& part, const std::string& where) {
    if (!c) return;
    std::vector<PendingRef> refs;
    JsonFieldReader r(part, refs, where);
    c->Fields(r);
}
}  // namespace

std::string SceneTheme::ThemeOfChapter(const Json& themes, int chapter) {
    auto it = themes.find("chapters");
    // Chapters below 1 are refused before the subtraction, which would otherwise wrap to a huge
    // index, and an empty list before the modulo. With three names, chapter 4 gives 3 % 3 = 0, the
    // first name again.
    if (chapter < 1 || it == themes.end() || !it->is_array() || it->empty()) return {};
    const Json& name = (*it)[size_t(chapter - 1) % it->size()];
    return name.is_string() ? name.get<std::string>() : std::string();
}

std::string SceneTheme::ThemeOfChapter(int chapter) {
    Json all = LoadThemes();
    return all.is_discarded() ? std::string() : ThemeOfChapter(all, chapter);
}

bool SceneTheme::Apply() {
    Json all = LoadThemes();
    if (all.is_discarded()) return false;
    std::string name = theme.empty() ? ThemeOfChapter(all, chapter) : theme;
    auto it = all["themes"].find(name);
    if (name.empty() || it == all["themes"].end() || !it->is_object()) {
        log::Error("theme \"" + name + "\" is not in " + kFile + "; the scene keeps its look");
        return false;
    }
    // Stands in for a part the theme leaves out. It is a named local because the two references
    // below may bind to it.
    const Json empty = Json::object();
    const Json& camPart = it->contains("camera") ? (*it)["camera"] : empty;
    const Json& sunPart = it->contains("light") ? (*it)["light"] : empty;
    std::string where = std::string(kFile) + " theme " + name;
    // Both parts are checked before either is applied: all or nothing.
    if (!Readable<Camera>(camPart, where + " camera") ||
        !Readable<DirectionalLight>(sunPart, where + " light"))
        return false;
    Read(Camera::main(), camPart, where + " camera");
    Read(DirectionalLight::main(), sunPart, where + " light");
    return true;
}

}  // namespace qv
