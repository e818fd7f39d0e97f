#pragma once
// Scene-object operations shared by many subsystems.
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace qv::Util {

// Moves `sub` under `pid` keeping its local scale, with local position zero
// and no rotation; with no parent, to the scene root keeping its local scale.
void setpid_keep_lscale(GameObject* sub, GameObject* pid);
// Destroys the object when it exists and clears the caller's reference.
void safedestroy(GameObject*& go);
void safedestroy(Ref<GameObject>& go);
// Sets the layer of the object and all its descendants.
void setlayer(GameObject* go, int layer);
// Local position zero, local scale one, no rotation.
void zerol(Transform& tf);
// Local position zero and no rotation, scale untouched.
void zerol_rp(Transform& tf);
// Changes visibility only when it differs.
void setActive(GameObject* go, bool on);
inline void setActive(Transform* tf, bool on) {
    if (tf) setActive(tf->gameObject(), on);
}
// The object's component of kind T, added when missing.
template <class T>
T* alwaysget(GameObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
}

}  // namespace qv::Util
