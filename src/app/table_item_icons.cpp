/*
 * Looks up a row's icon by table name and id, resolves it to a sprite path and sets it on the
 * slot's Image.
 */
#include "app/table_item_icons.h"

#include "battle/settle/icon_path.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "shell/static_data_mgr.h"

namespace qv {

namespace {
void Draw(GameObject* slot, const std::string& icon) {
    // An empty path means no icon was found, so the picture already there stays.
    if (!slot || icon.empty()) return;
    GameObject* pic = slot->Find("item");
    if (!pic) pic = slot;
    if (auto* img = pic->GetComponent<Image>()) img->SetSprite(icon);
}
}  // namespace

std::string TableItemIcons::IconOf(const char* table, int id) {
    // No manager yet, an unknown table, a missing row and a row without the field all give an
    // empty string, so callers need no checks of their own.
    const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table(table) : nullptr;
    const SdRecord* r = t ? t->Find(id) : nullptr;
    if (!r || !r->Has("icon")) return {};
    return settle::ResolveIcon(r->Get("icon"));
}

void TableItemIcons::DrawEquip(GameObject* slot, int id) {
    Draw(slot, IconOf("equip", id));
}

void TableItemIcons::DrawMaterial(GameObject* slot, int id) {
    Draw(slot, MaterialIcon(id));
}

std::string TableItemIcons::MaterialIcon(int id) {
    return IconOf("items", id);
}

}  // namespace qv
