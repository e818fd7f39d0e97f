/*
 * Makes a copy of an effect template and puts it under a parent or at a world point; the result
 * may be nullptr and needs a test before use.
 */
#include "skills/skill_effects.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/timers.h"
#include "shell/util_objects.h"
#include "skills/skill_tables.h"

namespace qv {

GameObject* SpawnEffect(const std::string& path, GameObject* parent, const Vec3* worldPos,
                        float life) {
    if (path.empty()) return nullptr;
    auto tpl = LoadSkillTemplate(path);
    if (!tpl) {
        log::Error("effect template not found: " + path);
        return nullptr;
    }
    GameObject* go = Engine::Get().Instantiate(*tpl);
    if (!go) return nullptr;
    // The parent wins when both are given, and with neither the copy is not moved.
    if (parent)
        Util::setpid_keep_lscale(go, parent);
    else if (worldPos)
        go->transform().setPosition(*worldPos);
    if (life > 0) Engine::Get().Destroy(go, life);
    return go;
}

}  // namespace qv
