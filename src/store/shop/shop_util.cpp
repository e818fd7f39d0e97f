/*
 * Stateless helpers between the shop widgets and the engine, the bag and the tables. The widget
 * helpers accept a null object and do nothing, so a lookup with Child can be passed straight on
 * without a check. Text from tables goes through Lines before it is shown, and icon names go
 * through settle::ResolveIcon.
 */
#include "store/shop/shop_util.h"

#include <cmath>

#include "battle/settle/icon_path.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv::shop {

uint32_t Now() {
    return Util::get_game_time_sec();
}

GameObject* Child(GameObject* root, const std::string& path) {
    return root ? root->Find(path) : nullptr;
}

void SetText(GameObject* go, const std::string& s) {
    if (auto* t = go ? go->GetComponent<Text>() : nullptr) t->SetText(s);
}

void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void OnTap(GameObject* go, std::function<void()> fn) {
    if (!go) return;
    Button* b = go->GetComponent<Button>();
    if (!b) b = go->AddComponent<Button>();
    b->SetOnClick(std::move(fn));
}

void Interactable(GameObject* go, bool on) {
    if (auto* b = go ? go->GetComponent<Button>() : nullptr) b->interactable = on;
}

std::string Lines(std::string s) {
    return ReplaceAll(std::move(s), "^", "\n");
}

bool BagTakes(int pieces, const std::vector<int32_t>& materials) {
    // Without a bag the answer is no and no tip shows; the tip is kept for a bag that is really
    // full.
    if (!Role::bag) return false;
    if (Role::bag->HasRoomFor(pieces, materials)) return true;
    UIErrorTip::onErrTip(ctt::bag_full());
    return false;
}

void Message(const std::string& title, const std::string& content, const std::string& amount) {
    // The amount goes in first, then line breaks are made over the whole text.
    UIMsgBox::ShowChkBox(title, Lines(ReplaceAll(content, "&", amount)), ctt::queding(), nullptr);
}

uint32_t HoursToSec(float hours) {
    // Written as a negation so that NaN gives 0 too, along with zero and negative hours.
    if (!(hours > 0)) return 0;
    const double s = std::floor(double(hours) * 3600.0);
    // Clamped before the cast, since converting a double too large for uint32_t is undefined. 1.5
    // hours give 5400; 2000000 hours would be 7.2e9 seconds and give 4294967295.
    return s >= 4294967295.0 ? 4294967295u : uint32_t(s);
}

std::string EquipIcon(int id) {
    const std::string icon = EquipSD::safeget(id, "icon");
    return icon.empty() ? icon : settle::ResolveIcon(icon);
}

std::string MaterialIcon(int id) {
    const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table("items") : nullptr;
    const std::string icon = t ? Util::safeget(*t, id, "icon") : std::string();
    return icon.empty() ? icon : settle::ResolveIcon(icon);
}

}  // namespace qv::shop
