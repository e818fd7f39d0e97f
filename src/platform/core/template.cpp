// Building object trees from template data, and copying live objects.
#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/template_builder.h"

namespace qv {

// Constructed at the first call, so code that runs during static initialisation can already use
// it, whatever the order of the source files.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

namespace {

// True also when the key is missing, with out unchanged, so callers pass in the value to keep.
// Elements are stored as they are checked: [1, 2, "x"] returns false with the first two already
// replaced.
bool ReadVec3(const Json& j, const char* key, Vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

}  // namespace

GameObject* TemplateBuilder::Build(const Json& j, GameObject* parent, const std::string& where,
                                   int depth, GameObject* tplRoot) {
    // Children and includes both count: the top object is at depth 0, 32 is still built and 33
    // fails. A child that is itself an include uses two levels, one for its node and one for the
    // template's root.
    if (depth > 32) {
        log::Error(where + ": templates nest too deep (a template includes itself?)");
        ok = false;
        return nullptr;
    }
    if (!j.is_object()) {
        log::Error(where + ": an object must be a JSON object");
        ok = false;
        return nullptr;
    }
    GameObject* go = nullptr;
    if (auto p = j.find("prefab"); p != j.end()) {
        if (!p->is_string()) {
            log::Error(where + ": \"prefab\" must be a path");
            ok = false;
            return nullptr;
        }
        auto tpl = Resources::Get().Template(p->get<std::string>());
        if (!tpl) {
            log::Error(where + ": template " + p->get<std::string>() + " not found");
            ok = false;
            return nullptr;
        }
        // The including node and the template's root are one object: the template is built first
        // and this node's values are then laid over it. The null tplRoot makes that object the
        // base for references written inside the included template.
        go = Build(tpl->data, parent, tpl->path, depth + 1, nullptr);
        if (!go) return nullptr;
        go->setTemplatePath(tpl->path);
    } else {
        go = engine.Create(j.value("name", std::string("object")), nullptr);
        // Stays set until Activate clears it for everything in built.
        go->constructing_ = true;
        built.push_back(go);
        if (parent) go->SetParentRaw(parent);
    }
    // Paths in this node's own data are relative to the template it is written in.
    GameObject* base = tplRoot ? tplRoot : go;
    // Own values (or overrides of an included template).
    if (j.contains("name") && j["name"].is_string()) go->setName(j["name"].get<std::string>());
    if (j.contains("layer") && j["layer"].is_number_integer()) go->setLayer(j["layer"].get<int>());
    if (j.contains("tag") && j["tag"].is_string()) go->setTag(j["tag"].get<std::string>());
    if (j.contains("active") && j["active"].is_boolean()) go->activeSelf_ = j["active"].get<bool>();
    Transform& tf = go->transform();
    // The current values are the defaults, so a key left out keeps what an included template set.
    Vec3 p = tf.localPosition(), r = tf.localEulerAngles(), s = tf.localScale();
    bool hasRot = j.contains("rot");
    if (!ReadVec3(j, "pos", p) || !ReadVec3(j, "rot", r) || !ReadVec3(j, "scale", s)) {
        log::Error(where + ": pos, rot and scale must be [x, y, z]");
        ok = false;
    }
    tf.setLocalPosition(p);
    // Without a rot key the rotation is left alone instead of going through Euler angles and back.
    if (hasRot) tf.setLocalEulerAngles(r);
    tf.setLocalScale(s);

    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array()) {
            log::Error(where + ": \"components\" must be a list");
            ok = false;
        } else {
            for (auto& cj : *c) {
                std::string type = cj.is_object() ? cj.value("type", std::string()) : "";
                auto comp = ComponentRegistry::Get().Create(type);
                if (!comp) {
                    log::Error(where + ": unknown component type \"" + type + "\" on " +
                               go->name());
                    continue;
                }
                // Fields may append to refs; what lies from this index on belongs to this
                // component. With 5 entries before and 7 after, entries 5 and 6 get the base.
                size_t firstRef = refs.size();
                JsonFieldReader rd(cj, refs, where + ":" + go->name() + "." + type);
                comp->Fields(rd);
                for (size_t k = firstRef; k < refs.size(); ++k) refs[k].base = base;
                for (auto& k : rd.Unused())
                    log::Warn(where + ": " + type + " on " + go->name() + " has no field " + k);
                go->Attach(std::move(comp), false);
            }
        }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            log::Error(where + ": \"children\" must be a list");
            ok = false;
        } else {
            // A child that cannot be built is left out with ok cleared, and its siblings are still
            // built. Passing base keeps paths relative to the template's root at every level.
            for (auto& cj : *ch) Build(cj, go, where, depth + 1, base);
        }
    }
    return go;
}

void TemplateBuilder::Resolve(GameObject* root, const std::vector<GameObject*>& sceneRoots) {
    for (auto& pr : refs) {
        GameObject* target = nullptr;
        // "/Menu/Top/Ok" splits into head Menu and tail Top/Ok; "/Menu" has no tail and means the
        // root itself. Roots may share a name, so the search goes on until one of them holds the
        // tail.
        if (!pr.path.empty() && pr.path[0] == '/') {
            std::string rest = pr.path.substr(1);
            std::string head = rest.substr(0, rest.find('/'));
            std::string tail = rest.size() > head.size() ? rest.substr(head.size() + 1) : "";
            for (auto* r : sceneRoots)
                if (r->name() == head) {
                    target = tail.empty() ? r : r->Find(tail);
                    if (target) break;
                }
        }
        if (!target) {
            // Reached for relative paths and for "/..." paths that matched no scene root. A null
            // base falls back to root.
            GameObject* from = pr.base.get();
            target = ResolveRefPath(from ? from : root, pr.path);
        }
        if (!target && !pr.path.empty())
            log::Warn("reference " + pr.path + " not found under " + root->name());
        // Called for a missing target too, so the field is then given null.
        pr.set(target);
    }
    refs.clear();
}

void TemplateBuilder::Activate(GameObject* root) {
    for (auto* g : built) g->constructing_ = false;
    root->activeInHier_ = false;
    // Only a root without parent or under an active parent wakes up now.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {  // reset hierarchy flags so RefreshActive walks everything
        GameObject* g = stack.back();
        stack.pop_back();
        g->activeInHier_ = false;
        for (auto* k : g->children_) stack.push_back(k);
    }
    root->RefreshActive(root->parent_ ? root->parent_->activeInHier_ : true);
    built.clear();
}

// The order matters: the parent is linked before Activate, which reads the parent's active state,
// and references are resolved before Activate, so Awake can already use them.
GameObject* Engine::Instantiate(const TemplateRes& tpl, GameObject* parent) {
    TemplateBuilder b(*this);
    GameObject* root = b.Build(tpl.data, nullptr, tpl.path, 0);
    if (!root) {
        for (auto* g : b.built)
            if (!g->parent_) DestroyImmediate(g);
        return nullptr;
    }
    // Replaces the path Build has set when the template's root is itself an include.
    root->setTemplatePath(tpl.path);
    if (parent) {
        root->SetParentRaw(parent);
    }
    b.Resolve(root, {});
    b.Activate(root);
    return root;
}

GameObject* Engine::Instantiate(std::string_view path, GameObject* parent) {
    auto tpl = Resources::Get().Template(path);
    if (!tpl) {
        log::Error("template " + std::string(path) + " not found");
        return nullptr;
    }
    return Instantiate(*tpl, parent);
}

namespace {
// Writes the shape Build reads, but without rotation, which the caller copies, and without prefab
// keys, so the copy is one template and its root is the base of every reference.
Json SaveTree(GameObject* g, GameObject* root) {
    Json j = Json::object();
    j["name"] = g->name();
    j["layer"] = g->layer();
    if (!g->tag().empty()) j["tag"] = g->tag();
    // The object's own flag, not its state in the hierarchy: a copy of an object under an inactive
    // parent can still be active elsewhere.
    j["active"] = g->activeSelf();
    Vec3 p = g->transform().localPosition(), s = g->transform().localScale();
    j["pos"] = {p.x, p.y, p.z};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (auto& c : g->components()) {
        JsonFieldWriter w(root);
        c->Fields(w);
        Json cj = Json::object();
        cj["type"] = c->TypeName();
        for (auto it = w.out().begin(); it != w.out().end(); ++it) cj[it.key()] = it.value();
        comps.push_back(cj);
    }
    j["components"] = comps;
    Json kids = Json::array();
    for (auto* k : g->children()) kids.push_back(SaveTree(k, root));
    j["children"] = kids;
    return j;
}
}  // namespace

GameObject* Engine::Instantiate(GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    TemplateRes tpl;
    tpl.path = original->templatePath();
    tpl.data = SaveTree(original, original);
    GameObject* copy = Instantiate(tpl, parent);
    if (copy) {
        // Rotations are copied exactly rather than through Euler angles.
        std::vector<std::pair<GameObject*, GameObject*>> stack{{original, copy}};
        while (!stack.empty()) {
            auto [a, b] = stack.back();
            stack.pop_back();
            b->transform().setLocalRotation(a->transform().localRotation());
            for (size_t i = 0; i < a->children().size() && i < b->children().size(); ++i)
                stack.push_back({a->children()[i], b->children()[i]});
        }
        if (!parent) {
            // The saved position is relative to the original's parent, which a copy without a
            // parent lacks. An original at local (1, 0, 0) under an unrotated, unscaled parent at
            // (10, 0, 0) puts the copy at (11, 0, 0).
            copy->transform().setPosition(original->transform().position());
            copy->transform().setRotation(original->transform().rotation());
        }
    }
    return copy;
}

}  // namespace qv
