#pragma once
// BagItemIcons: the bag's way of drawing a piece or a material into an item
// slot, for the notices and the settlement (ItemIcons). With the bag screen
// made it draws as the bag does; before that, with the default quality
// frames.
// Lifetime: provided for the process. Threading: main thread only.
#include <string>

#include "ui/notices/item_icons.h"

namespace qv {

class BagItemIcons : public ItemIcons {
  public:
    void DrawEquip(GameObject* slot, int id) override;
    void DrawMaterial(GameObject* slot, int id) override;
    std::string MaterialIcon(int id) override;
    std::string EquipName(int id) override;
    std::string MaterialName(int id) override;
};

}  // namespace qv
