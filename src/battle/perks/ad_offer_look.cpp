/*
 * Greys a button's graphics while no ad service exists and restores them later. Refresh attaches
 * the component on first need and passes the current state to Apply, which saves each colour
 * before replacing it.
 */
#include "battle/perks/ad_offer_look.h"

#include "battle/perks/battle_ads.h"
#include "platform/ui/graphic.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

namespace {
constexpr int kNoAdService = 79;  // "errcode" row: no video ads in this version

// Walks the whole subtree and picks up every component derived from Graphic, so labels and icons
// are greyed with the button.
void Collect(GameObject* g, std::vector<Graphic*>& out) {
    for (const auto& c : g->components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get())) out.push_back(gr);
    for (GameObject* k : g->children()) Collect(k, out);
}
}  // namespace

void AdOfferLook::Refresh(GameObject* button) {
    if (!button) return;
    const bool grey = !BattleAds::Available();
    auto* look = button->GetComponent<AdOfferLook>();
    if (!look) {
        if (!grey) return;  // never greyed: its own colours stand
        look = button->AddComponent<AdOfferLook>();
    }
    look->Apply(grey);
}

void AdOfferLook::Apply(bool grey) {
    // Repeated calls must stop here: greying twice would save the grey colours as the button's
    // own.
    if (grey == greyed_) return;
    greyed_ = grey;
    if (grey) {
        own_.clear();
        std::vector<Graphic*> all;
        Collect(gameObject(), all);
        for (Graphic* g : all) {
            own_.emplace_back(Ref<Graphic>(g), g->color);
            g->color = adoffer::Greyed(g->color);
        }
        return;
    }
    for (auto& [g, c] : own_)
        if (Graphic* gr = g.get()) gr->color = c;
    own_.clear();
}

namespace adoffer {

bool Available() {
    if (BattleAds::Available()) return true;
    UIErrorTip::onErrTip(kNoAdService);
    return false;
}

Color Greyed(const Color& c) {
    // Weighted brightness squeezed into 0.12 to 0.72: white becomes 0.72, black 0.12 and pure red
    // 0.30.
    const float v = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.6f + 0.12f;
    return Color{v, v, v, c.a};
}

}  // namespace adoffer

}  // namespace qv
