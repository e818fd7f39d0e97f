#pragma once
// The unit forms of the shared scene-object operations: they act on a
// unit's object and do nothing for no unit (and, for visibility, for a unit
// marked destroyed).
// Threading: main thread only.
namespace qv {
class Actor;
class GameObject;
}  // namespace qv

namespace qv::Util {

// The unit's object moves under `pid` (keeping its local scale, local
// position zero, no rotation), or to the scene root without a parent.
void setpid_keep_lscale(Actor* actor, GameObject* pid);
// Shows or hides the unit's object while the unit exists and is not marked
// destroyed.
void safe_set_active(Actor* actor, bool bactive);

}  // namespace qv::Util
