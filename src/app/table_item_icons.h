#pragma once
// TableItemIcons: item slots drawn from the tables' icons. A material shows
// the "icon" of its row in the "items" table, an equipment piece the "icon"
// of its row in the "equip" table (its quality frame is the equipment
// screens' to add). The slot's picture is its "item" child, or the slot
// itself when it has none; a row without an icon leaves the slot as it is.
// Lifetime: one object in the composition root, for the whole run.
// Threading: main thread only.
#include <string>

#include "ui/notices/item_icons.h"

namespace qv {

class TableItemIcons : public ItemIcons {
  public:
    void DrawEquip(GameObject* slot, int id) override;
    void DrawMaterial(GameObject* slot, int id) override;
    std::string MaterialIcon(int id) override;
    // The sprite path of row `id` of `table` ("" when it has none).
    static std::string IconOf(const char* table, int id);
};

}  // namespace qv
