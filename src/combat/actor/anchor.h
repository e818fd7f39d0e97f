#pragma once
// AAnchor: a unit's named anchor points (where hits land, the weapon, the
// shot origin, the feet, the hp bar, the follow object and the two
// weapon-buff slot holders) and the hero's multi-shot fire points.
// Lifetime: a value inside its unit; the follow object "posf" it creates is
// kept across scene loads and destroyed with the unit (OnDestroy).
// Threading: main thread only.
#include <array>
#include <vector>

#include "platform/core/object.h"

namespace qv {

class Actor;

struct FirePoints {
    Ref<GameObject> firePoint1;
    std::array<Ref<GameObject>, 2> firePoint2;
    std::array<Ref<GameObject>, 3> firePoint3;
};
struct FirePoints2 {
    FirePoints left, right;
};
struct HeroFirePointConfig {
    std::string anchor;  // never read
    FirePoints fowrard, back;
    FirePoints2 slope, horizontal;
};

class AAnchor {
  public:
    static constexpr int api_pos = 0, api_hurtpos = 1, api_weapon = 2, api_fpoint = 3, api_foot = 4,
                         api_hp = 5, api_posf = 6, api_wbuff_slot = 7, api_wbuff_slot2 = 8,
                         api_num = 9;

    std::array<Ref<GameObject>, api_num> points;
    Ref<GameObject> followtf;
    Ref<GameObject> wbuffSlots, wbuffSlots2;
    std::vector<HeroFirePointConfig> MultiShootConfig;

    // Makes the follow object and the hp bar anchor and fills points.
    void Init(Actor& a);
    // Reads the fire points under the unit's child "firePoints".
    void InitHeroAnchor(Actor& a);
    // The point for an index (outside 0..8 means 0); an absent point is the
    // unit's own object.
    GameObject* getAnchor(int idx) const;
    Vec3 getAnchorPos(int idx) const;
    // Puts sub on a weapon-buff slot holder (7, 8) and spreads the holder's
    // children over yaw 0, s, 2s, ... (s = 180 / count), or under the anchor.
    void Place2Slot(GameObject* sub, int apoint);
    void Update(Actor& a);
    void ShowFollow(bool bshow);
    void OnDestroy();
    // The unit the anchors fall back to (set when the unit is created).
    void Bind(GameObject* unit) { self_ = unit; }

  private:
    Ref<GameObject> self_;
};

}  // namespace qv
