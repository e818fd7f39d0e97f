/*
 * Draws the idle reward and pays out exactly what was drawn. Showing the screen leads to UpdateUI,
 * which either schedules its own next run while the wait lasts or rolls the pieces and arms the
 * click on `reward`. The members equips, mats, coins and carry hold the roll from drawing to
 * click, where IdleRewards::Collect receives them. Each UpdateUI on a due reward therefore rolls
 * anew and replaces the offer before it.
 */
#include "economy/idle/ui_gua_ji.h"

#include <cmath>

#include "economy/idle/idle_rewards.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progression/talents/inborn_sd.h"
#include "shell/main.h"
#include "shell/sound_out.h"
#include "shell/tables/game_time.h"
#include "shell/text/text_widget.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/notice_widgets.h"

namespace qv {

UIGuaJi* UIGuaJi::inst = nullptr;

namespace {
constexpr int kRedrawTag = 1;
const auto SetText = &textwidget::Set;
// The shared widget helpers, under this screen's names.
const auto ShowObj = &noticew::SetActive;
const auto OnClick = &noticew::SetClick;
}  // namespace

void UIGuaJi::Show() {
    if (IdleRewards::TalentLevel() == 0 || !inst) return;
    // A screen already active is redrawn directly; a hidden one draws through OnEnable.
    if (inst->gameObject()->activeSelf())
        inst->UpdateUI();
    else
        inst->gameObject()->SetActive(true);
}

UIGuaJi::UIGuaJi() {
    inst = this;
}
UIGuaJi::~UIGuaJi() {
    if (inst == this) inst = nullptr;
}

void UIGuaJi::Fields(FieldVisitor& v) {
    v.Field("itemClass", itemClass);
    v.Field("time", time);
    v.Field("coinTime", coinTime);
    v.Field("reward", reward);
    v.Field("timeReward", timeReward);
    v.Field("close", close);
    v.Field("iconColumns", iconColumns);
    v.Field("iconStep", iconStep);
}

void UIGuaJi::OnEnable() {
    if (!wired_) {
        wired_ = true;
        noticew::SetCloseClick(close.get(), gameObject());
        ShowObj(itemClass.get(), false);
    }
    sound::Page();
    UpdateUI();
}

void UIGuaJi::OnDisable() {
    // UpdateUI schedules its own successor, so a redraw left pending here could keep a hidden
    // screen drawing.
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kRedrawTag);
    ClearIcons();
    equips.clear();
    mats.clear();
    coins = 0;
}

void UIGuaJi::ClearIcons() {
    for (auto& r : icons)
        if (GameObject* g = r.get()) {
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
    icons.clear();
}

void UIGuaJi::UpdateUI() {
    // Show can call this while a redraw is pending; removing that one first keeps a single redraw
    // waiting.
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kRedrawTag);
    ClearIcons();
    equips.clear();
    mats.clear();
    coins = 0;
    // Both are hidden first, and each branch below shows its own one again.
    ShowObj(reward.get(), false);
    ShowObj(timeReward.get(), false);
    const InbornSD* rates = IdleRewards::Rates();
    const float offlc = rates ? rates->offlc : 0;
    const IdleOffer o = IdleRewards::OfferNow();
    // Rounded down for display only: a rate of 2.5 shows as "+2/M", while the offer is computed
    // from the full rate.
    SetText(coinTime.get(), "+" + std::to_string(int64_t(std::floor(offlc))) + "/M");
    SetText(time.get(), Util::GetTimeHMS(o.idle));
    if (!o.due) {
        ShowObj(timeReward.get(), true);
        // After 3000 idle seconds this shows 600. The idle time is below kDue in this branch, so
        // the unsigned difference cannot wrap.
        SetText(timeReward.get() ? timeReward->Find("t") : nullptr,
                Util::GetTimeHMS(IdleRewards::kDue - o.idle));
        if (Main* m = Main::inst) {
            // The callback asks the Ref again when it runs and does nothing if it gives null, so
            // it does not rely on the screen still existing.
            Ref<UIGuaJi> self(this);
            m->AddInvoke(
                gameObject(),
                [self] {
                    if (UIGuaJi* g = self.get()) g->UpdateUI();
                },
                1.1f, kRedrawTag);
        }
        return;
    }
    equips = IdleRewards::Roll("equip", o.pieces);
    mats = IdleRewards::Roll("items", o.pieces);
    coins = o.coins;
    carry = o.carry;
    GameObject* tpl = itemClass.get();
    ItemIcons* draw = Seam<ItemIcons>::get();
    auto place = [&](int32_t id, bool equip) {
        if (!tpl) return;
        GameObject* go = Engine::Get().Instantiate(tpl, tpl->parent());
        if (!go) return;
        // Taken before the copy is appended below would be too late, hence the order: the first
        // icon is 0 and stands on the template's place. With 12 columns and a step of 68, index 13
        // falls in column 1 of row 1, 68 right and 68 down. iconColumns divides here and must not
        // be 0.
        const int i = int(icons.size());
        icons.emplace_back(go);
        auto* from = tpl->GetComponent<RectTransform>();
        if (auto* rt = go->GetComponent<RectTransform>(); rt && from)
            rt->anchoredPosition =
                from->anchoredPosition +
                Vec2(iconStep * float(i % iconColumns), -iconStep * float(i / iconColumns));
        if (draw) {
            if (equip)
                draw->DrawEquip(go, id);
            else
                draw->DrawMaterial(go, id);
        }
        ShowObj(go, true);
    };
    // Materials go on in the same grid straight after the equipment, since the index runs on
    // through `icons`.
    for (int32_t id : equips) place(id, true);
    for (int32_t id : mats) place(id, false);
    ShowObj(reward.get(), true);
    Ref<UIGuaJi> self(this);
    // Armed at each due drawing, because a payment removes the handler.
    OnClick(reward.get(), [self] {
        UIGuaJi* g = self.get();
        if (!g) return;
        sound::Button();
        // Paid once: the handler goes with the payment.
        OnClick(g->reward.get(), nullptr);
        IdleRewards::Collect(g->equips, g->mats, g->coins, g->carry);
        g->equips.clear();
        g->mats.clear();
        g->coins = 0;
        // Hiding also runs OnDisable, which clears the icons of the paid roll.
        ShowObj(g->gameObject(), false);
    });
}

}  // namespace qv
