/*
 * Helpers that reparent, destroy, reset and toggle scene objects; those taking an object pointer
 * accept null.
 */
#include "shell/util_objects.h"

namespace qv::Util {

void setpid_keep_lscale(GameObject* sub, GameObject* pid) {
    if (!sub) return;
    // Saved before SetParent and written back last, so the local scale holds whatever the
    // reparenting does to it.
    Vec3 ls = sub->transform().localScale();
    if (pid) {
        sub->transform().SetParent(&pid->transform(), false);
        sub->transform().setLocalPosition(Vec3(0));
        sub->transform().setLocalRotation(QuatIdentity());
    } else {
        sub->transform().SetParent(nullptr, true);
    }
    sub->transform().setLocalScale(ls);
}

void safedestroy(GameObject*& go) {
    if (go) Engine::Get().Destroy(go);
    go = nullptr;
}

void safedestroy(Ref<GameObject>& go) {
    // When get() gives null nothing is destroyed, but the reference is still reset.
    if (auto* g = go.get()) Engine::Get().Destroy(g);
    go.reset();
}

void setlayer(GameObject* go, int layer) {
    if (!go) return;
    go->setLayer(layer);
    // Recursion reaches the whole subtree, overwriting layers that descendants had of their own.
    for (auto* c : go->children()) setlayer(c, layer);
}

void zerol(Transform& tf) {
    tf.setLocalPosition(Vec3(0));
    tf.setLocalScale(Vec3(1));
    tf.setLocalRotation(QuatIdentity());
}

void zerol_rp(Transform& tf) {
    tf.setLocalPosition(Vec3(0));
    tf.setLocalRotation(QuatIdentity());
}

void setActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace qv::Util
