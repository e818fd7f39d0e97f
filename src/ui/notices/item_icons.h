#pragma once
// ItemIcons: how an equipment piece or a material is drawn into an item slot
// (its icon, quality frame), which sprite shows a material by id, and the
// names a tapped slot shows. The
// notices and the settlement draw received items through it; the equipment
// subsystem provides it. Without a provider slots keep their empty look.
// Lifetime: the provider outlives every screen. Threading: main thread only.
#include <string>

#include "platform/core/seam.h"

namespace qv {

class GameObject;

struct ItemIcons {
    virtual ~ItemIcons() = default;
    // Draws equipment row `id` into `slot` (its "item" image and frame).
    virtual void DrawEquip(GameObject* slot, int id) = 0;
    // Draws material row `id` into `slot`.
    virtual void DrawMaterial(GameObject* slot, int id) = 0;
    // The sprite path of material row `id` ("" when it has none).
    virtual std::string MaterialIcon(int id) = 0;
    // The name of equipment row `id` / material row `id` in the language in
    // use ("" when unknown).
    virtual std::string EquipName(int id) {
        (void)id;
        return {};
    }
    virtual std::string MaterialName(int id) {
        (void)id;
        return {};
    }
};
QV_SEAM(ItemIcons, "icons of equipment pieces and materials in item slots");

}  // namespace qv
