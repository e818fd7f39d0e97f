#pragma once
// Internal: builds object trees from template data (used by the engine's
// Instantiate and by the scene loader). Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/json_fields.h"

namespace qv {

struct TemplateBuilder {
    explicit TemplateBuilder(Engine& e) : engine(e) {}
    // Builds the tree without running any hook; nullptr on a fatal error.
    // `tplRoot` is the root of the template `j` belongs to (nullptr: `j` starts one).
    GameObject* Build(const Json& j, GameObject* parent, const std::string& where, int depth,
                      GameObject* tplRoot = nullptr);
    // Resolves object references (scene roots first for "/..." paths).
    void Resolve(GameObject* root, const std::vector<GameObject*>& sceneRoots);
    // Wakes the tree: Awake and OnEnable in tree order.
    void Activate(GameObject* root);

    Engine& engine;
    std::vector<GameObject*> built;
    std::vector<PendingRef> refs;
    bool ok = true;
};

}  // namespace qv
