/*
 * Draws equipment and materials into item slots, by handing the work to the bag screen while
 * UIItemBag::inst is set and by reading the item tables directly otherwise. The names and the
 * material icon come from the tables in both cases.
 */
#include "progression/bag/bag_item_icons.h"

#include <algorithm>

#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/bag/widgets.h"
#include "shell/tables/number_text.h"

namespace qv {

void BagItemIcons::DrawEquip(GameObject* slot, int id) {
    if (UIItemBag* b = UIItemBag::inst) {
        b->DrawItemIcon(slot, id, true);
        return;
    }
    // An id without a row hides the icon and leaves the frame as it was.
    if (!slot || !EquipSD::table.Contains(id)) {
        wid::Show(slot, "item", false);
        return;
    }
    // Keeps the frame name within q1 to q5: a quality of 7 gives q5, an unreadable one q1.
    const int q = std::clamp(Util::ParseInt32(EquipSD::safeget(id, "quality")).value_or(1), 1, 5);
    wid::Sprite(slot, "", "UI/quality/q" + std::to_string(q));
    wid::Sprite(slot, "item", wid::Icon(EquipSD::safeget(id, "icon")));
    wid::Show(slot, "item", true);
}

void BagItemIcons::DrawMaterial(GameObject* slot, int id) {
    if (UIItemBag* b = UIItemBag::inst) {
        b->DrawMaterialIcon(slot, id);
        return;
    }
    wid::Sprite(slot, "item", MaterialIcon(id));
    wid::Show(slot, "item", id >= 0);
}

std::string BagItemIcons::MaterialIcon(int id) {
    return wid::Icon(ItemSD::safeget(id, "icon"));
}

std::string BagItemIcons::EquipName(int id) {
    return EquipSD::safeget(id, "name");
}

std::string BagItemIcons::MaterialName(int id) {
    return ItemSD::safeget(id, "name");
}

}  // namespace qv
