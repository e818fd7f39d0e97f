/*
 * Moves component fields between JSON and live objects. The reader looks up each field by name,
 * converts it, and on a wrong type logs an error and carries on. Object references cannot be set
 * while the tree is still being built, so the reader queues a path with a setter; ResolveRefPath
 * later turns such a path into an object. The writer produces the same path forms through PathOf,
 * so saved state can be read back into a copy.
 */
#include "platform/core/json_fields.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

// Marks the key as used even if its value later proves to have the wrong type, so Unused reports
// only names that no field asked for. A missing key gives null, and the callers then leave the
// field at its current value.
const Json* JsonFieldReader::Take(const char* n) {
    auto it = j_.find(n);
    if (it == j_.end()) return nullptr;
    used_.insert(n);
    return &*it;
}

template <class T>
void JsonFieldReader::Num(const char* n, T& v) {
    if (auto* e = Take(n)) {
        if (e->is_number())
            v = e->get<T>();
        else if (e->is_boolean())
            v = T(e->get<bool>());
        else
            log::Error(where_ + ": field " + n + " must be a number");
    }
}

template <class T>
void JsonFieldReader::Vec(const char* n, std::vector<T>& v) {
    if (auto* e = Take(n)) {
        try {
            // The conversion finishes before the assignment, so a throw on one bad element leaves
            // the old list whole.
            v = e->get<std::vector<T>>();
        } catch (const std::exception&) {
            log::Error(where_ + ": field " + n + " has the wrong type");
        }
    }
}

void JsonFieldReader::Field(const char* n, float& v) {
    Num(n, v);
}
void JsonFieldReader::Field(const char* n, double& v) {
    Num(n, v);
}
void JsonFieldReader::Field(const char* n, int& v) {
    Num(n, v);
}
void JsonFieldReader::Field(const char* n, std::vector<float>& v) {
    Vec(n, v);
}
void JsonFieldReader::Field(const char* n, std::vector<int>& v) {
    Vec(n, v);
}
void JsonFieldReader::Field(const char* n, std::vector<std::string>& v) {
    Vec(n, v);
}

void JsonFieldReader::Field(const char* n, bool& v) {
    if (auto* e = Take(n)) {
        if (e->is_boolean())
            v = e->get<bool>();
        else if (e->is_number())
            v = e->get<double>() != 0;
        else
            log::Error(where_ + ": field " + n + " must be true or false");
    }
}

void JsonFieldReader::Field(const char* n, std::string& v) {
    if (auto* e = Take(n)) {
        if (e->is_string())
            v = e->get<std::string>();
        else
            log::Error(where_ + ": field " + n + " must be a text");
    }
}

namespace {
// Needs at least n numbers and ignores extra elements. The callers pass the address of a first
// member, so x, y, z or r, g, b, a must lie next to each other as floats.
bool ReadFloats(const Json& e, float* out, size_t n) {
    if (!e.is_array() || e.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!e[i].is_number()) return false;
        out[i] = e[i].get<float>();
    }
    return true;
}
}  // namespace

void JsonFieldReader::Field(const char* n, Vec2& v) {
    if (auto* e = Take(n); e && !ReadFloats(*e, &v.x, 2))
        log::Error(where_ + ": field " + n + " must be [x, y]");
}
void JsonFieldReader::Field(const char* n, Vec3& v) {
    if (auto* e = Take(n); e && !ReadFloats(*e, &v.x, 3))
        log::Error(where_ + ": field " + n + " must be [x, y, z]");
}
void JsonFieldReader::Field(const char* n, Color& v) {
    auto* e = Take(n);
    if (!e) return;
    if (e->is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = e->get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            try {
                unsigned long x = std::stoul(s.substr(1), nullptr, 16);
                // Six digits get an opaque alpha: "#ff8000" becomes 0xff8000ff, giving r 1, g
                // 128/255, b 0, a 1.
                if (s.size() == 7) x = (x << 8) | 0xff;
                v = {((x >> 24) & 255) / 255.f, ((x >> 16) & 255) / 255.f, ((x >> 8) & 255) / 255.f,
                     (x & 255) / 255.f};
                return;
            } catch (...) {
            }
        }
    } else if (e->is_array() && e->size() == 3 && ReadFloats(*e, &v.r, 3)) {
        v.a = 1;
        return;
    } else if (ReadFloats(*e, &v.r, 4)) {
        return;
    }
    log::Error(where_ + ": field " + n + " must be a colour");
}

void JsonFieldReader::Field(const char* n, Ref<GameObject>& v) {
    auto* e = Take(n);
    if (!e || e->is_null()) return;
    if (!e->is_string()) {
        log::Error(where_ + ": field " + n + " must be an object path");
        return;
    }
    // The setter holds a reference to the field itself, so the component must stay in place until
    // the queued references are resolved.
    refs_.push_back({e->get<std::string>(), [&v](GameObject* g) { v = g; }, {}});
}

void JsonFieldReader::Field(const char* n, std::vector<Ref<GameObject>>& v) {
    auto* e = Take(n);
    if (!e) return;
    if (!e->is_array()) {
        log::Error(where_ + ": field " + n + " must be a list of object paths");
        return;
    }
    // Sized once up front because the setters index into it later. An entry that is not a string
    // keeps its place as a null reference: ["a", 5, "b"] gives three slots and queues setters for
    // 0 and 2.
    v.assign(e->size(), Ref<GameObject>());
    for (size_t i = 0; i < e->size(); ++i)
        if ((*e)[i].is_string())
            refs_.push_back({(*e)[i].get<std::string>(), [&v, i](GameObject* g) { v[i] = g; }, {}});
}

void JsonFieldReader::ComponentRef(const char* n, std::function<void(GameObject*)> set,
                                   std::function<GameObject*()>) {
    auto* e = Take(n);
    if (!e || e->is_null()) return;
    if (!e->is_string()) {
        log::Error(where_ + ": field " + n + " must be an object path");
        return;
    }
    refs_.push_back({e->get<std::string>(), std::move(set), {}});
}

// Meaningful only after the component's Fields has run; before that, every key except "type" would
// be listed.
std::vector<std::string> JsonFieldReader::Unused() const {
    std::vector<std::string> out;
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (it.key() != "type" && !used_.count(it.key())) out.push_back(it.key());
    return out;
}

void JsonFieldWriter::Field(const char* n, std::vector<Ref<GameObject>>& v) {
    // Starts as an array so that an empty list is written as [], which the reader accepts, and not
    // as null, which it rejects.
    Json a = Json::array();
    for (auto& r : v) a.push_back(PathOf(r.get()));
    j_[n] = a;
}

// Climbs from the object towards the root, putting each name in front. With c under b under root_,
// the result is "b/c"; root_ adds no name and gives "" for itself. If the climb never meets root_,
// the object lies outside the copied tree and is saved as "#" plus its handle key.
std::string JsonFieldWriter::PathOf(GameObject* g) const {
    if (!g) return "";
    std::string path;
    for (GameObject* a = g; a; a = a->parent()) {
        if (a == root_) return path;
        path = path.empty() ? a->name() : a->name() + "/" + path;
    }
    return "#" + std::to_string(Ref<GameObject>(g).key());
}

// The first character picks the lookup: "#" a live handle, "/" a search from the scene roots,
// anything else a path below root. Root must not be null for that last case. An unreadable handle
// number or a path with no match gives null.
GameObject* ResolveRefPath(GameObject* root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    if (path[0] == '#') {
        try {
            return Ref<GameObject>::FromKey(std::stoull(path.substr(1))).get();
        } catch (...) {
            return nullptr;
        }
    }
    if (path[0] == '/') return Engine::Get().Find(path);
    if (auto* g = root->Find(path)) return g;
    return nullptr;
}

}  // namespace qv
