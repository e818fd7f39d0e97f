/*
 * Shows one piece in a popup and carries out the actions on it. showEquip keeps the piece and the
 * side it came from, wires the buttons, activates the object and draws. Draw reads from the kept
 * piece, so OnLvlUp only calls it again after a successful step. Hide deactivates the object, and
 * OnDisable then clears the piece's new mark.
 */
#include "progression/bag/ui_equip_tip.h"

#include <cmath>

#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "progression/bag/strengthen.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/bag/widgets.h"
#include "services/analytics/data_report.h"
#include "shell/text/ctt.h"

namespace qv {

UIEquipTip* UIEquipTip::inst = nullptr;

UIEquipTip::UIEquipTip() {
    inst = this;
}
UIEquipTip::~UIEquipTip() {
    // Only the current holder clears the pointer, so destroying an older popup leaves a newer one
    // reachable.
    if (inst == this) inst = nullptr;
}

void UIEquipTip::Fields(FieldVisitor& v) {
    v.Field("close", close);
    v.Field("equip", equip);
    v.Field("lvlUp", lvlUp);
    v.Field("equipIcon", equipIcon);
    v.Field("equipName", equipName);
    v.Field("desc", desc);
    v.Field("attriDesc", attriDesc);
    v.Field("levelNum", levelNum);
    v.Field("equipText", equipText);
    v.Field("lvlUpCoin", lvlUpCoin);
    v.Field("matIcon", matIcon);
    v.Field("matNum", matNum);
    v.Field("matDesc", matDesc);
    v.Field("uieff_quang_hua", uieff_quang_hua);
}

void UIEquipTip::Awake() {
    // showEquip calls this directly, so the guard keeps a second run from attaching the handlers
    // again.
    if (wired_) return;
    wired_ = true;
    wid::OnClick(close.get(), "", [this] { Hide(); });
    wid::OnClick(equip.get(), "", [this] { OnEquip(); });
    wid::OnClick(lvlUp.get(), "", [this] { OnLvlUp(); });
}

bool UIEquipTip::StengthEnable(const dbEquip& e) {
    return Strengthen::Enable(e);
}

void UIEquipTip::ReGiveItemsConsumedByLvlUp(const dbEquip& e) {
    Strengthen::Refund(e);
}

void UIEquipTip::showEquip(std::shared_ptr<dbEquip> e, int w) {
    if (!e || !e->known()) return;
    Awake();
    selected = std::move(e);
    where = w;
    gameObject()->SetActive(true);
    Draw();
}

void UIEquipTip::Draw() {
    const dbEquip* e = selected.get();
    if (!e) return;
    // where is 1 for a piece lying in the bag, which the button offers to wear; other values mean
    // a worn piece.
    wid::Text(equipText.get(), "", where == 1 ? ctt::equip() : ctt::unequip());
    if (UIItemBag* bag = UIItemBag::inst) {
        GameObject* frame = equipIcon ? equipIcon->parent() : nullptr;
        bag->DrawItemIcon(frame, e->sdId, false);
        bag->SetTxtColorByQuality(equipName.get(), e->sdId);
    }
    wid::Sprite(equipIcon.get(), "", wid::Icon(e->getIcon()));
    wid::Text(equipName.get(), "", EquipSD::safeget(e->sdId, "name"));
    wid::Text(desc.get(), "", EquipSD::safeget(e->sdId, "desc"));
    // No row above the current level leaves next empty: the coin text is blank and the need is 0,
    // so 4 held reads "4/0" in green.
    std::optional<StrengthSD::Cost> next = StrengthSD::CostOf(e->level + 1);
    wid::Text(lvlUpCoin.get(), "", next ? "X" + std::to_string(next->coin) : std::string());
    // Attribute lines, the first with the strengthening bonus.
    std::vector<std::string> lines;
    std::string all = EquipSD::safeget(e->sdId, "attriDesc");
    size_t from = 0;
    // The loop cuts before each bar and the push after it adds the tail, so "a|b" gives two lines
    // and a text with no bar gives one.
    for (size_t bar; (bar = all.find('|', from)) != std::string::npos; from = bar + 1)
        lines.push_back(all.substr(from, bar - from));
    lines.push_back(all.substr(from));
    if (e->level > 0 && !lines.empty()) {
        const float f = EquipSD::StrengthFactor(e->sdId).value_or(0.f);
        // The bonus is cut to a whole number: level 3 with a factor of 2.5 is 7.5 and shows +7.
        lines[0] += "(<color=#00ff00ff>+" + std::to_string(int(std::trunc(float(e->level) * f))) +
                    "</color>)";
    }
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    wid::Text(attriDesc.get(), "", text);
    // Material.
    const int32_t m = Strengthen::MaterialOf(*e);
    wid::Sprite(matIcon.get(), "", wid::Icon(ItemSD::safeget(m, "icon")));
    const int32_t held = Role::GetMatNum(m), need = next ? next->itemnum : 0;
    wid::Text(matNum.get(), "", std::to_string(held) + "/" + std::to_string(need));
    wid::TextColor(matNum.get(), "",
                   held < need ? Color{1, 0.25f, 0.25f, 1} : Color{0.3f, 1, 0.3f, 1});
    wid::Text(matDesc.get(), "", ItemSD::safeget(m, "name"));
    wid::Text(levelNum.get(), "",
              std::to_string(e->level) + "/" + std::to_string(StrengthSD::MaxLevel()));
}

void UIEquipTip::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UIEquipTip::OnDisable() {
    // Closing the popup counts as having seen the piece. The bag is redrawn only while it is
    // active itself.
    if (selected && selected->IsNew) {
        selected->IsNew = false;
        if (UIItemBag* b = UIItemBag::inst; b && b->gameObject()->activeInHierarchy())
            b->UpdateBag();
    }
}

void UIEquipTip::OnEquip() {
    // The local copy keeps the piece alive while Role moves it.
    auto e = selected;
    if (!e) return;
    if (where == 1) {
        if (Role::equip(e)) DataReport::RbPuton(e->sdId);
    } else
        Role::UnEquip(e, true);
    Hide();
}

void UIEquipTip::OnLvlUp() {
    if (!selected) return;
    // Taken before LevelUp changes them. The report sends the old level and the difference in
    // coins: 500 before and 380 after is 120 spent.
    const int32_t oldLevel = selected->level, coins = Role::ssd ? Role::ssd->mCurCoin : 0;
    Strengthen::Result r = Strengthen::LevelUp(*selected);
    if (r != Strengthen::Result::ok) {
        Strengthen::Tip(r);
        return;
    }
    DataReport::RbEquipUpgrade(selected->sdId, oldLevel,
                               coins - (Role::ssd ? Role::ssd->mCurCoin : 0),
                               Strengthen::MaterialOf(*selected));
    if (UIItemBag* b = UIItemBag::inst) b->UpdateBag();
    Draw();
    // Switched off first, so an effect still active from the last step is activated afresh.
    wid::Show(uieff_quang_hua.get(), "", false);
    wid::Show(uieff_quang_hua.get(), "", true);
}

}  // namespace qv
