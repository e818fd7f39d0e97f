/*
 * Opens and closes the perk choice panel and keeps the pool of perks it draws from. DelayShow
 * readies the re-spin button and arms one timer that ends in Show. Show and HidePanel switch the
 * panel object and the PerkChoice hold together, and the strip rolls or gives back its perk as it
 * becomes active or inactive. The timer and the ad callback hold a Ref and test it when they run,
 * since the panel may be gone by then.
 */
#include "battle/perks/ui_skill_sel.h"

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/perks/skill_scroll.h"
#include "battle/run/battle_time.h"
#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/small_components.h"
#include "ui/notices/notice_widgets.h"

namespace qv {

UISkillSel* UISkillSel::inst = nullptr;
std::vector<SkillRPPtr> UISkillSel::SkillLib;

UISkillSel::UISkillSel() {
    inst = this;
}
UISkillSel::~UISkillSel() {
    if (inst == this) inst = nullptr;
}

void UISkillSel::Fields(FieldVisitor& v) {
    v.Field("btnFreshOnAD", btnFreshOnAD);
    v.Field("scroll", scroll);
}

void UISkillSel::OnDestroy() {
    // A panel torn down while open must not leave game time stopped.
    if (gameObject()->activeSelf()) BattleTime::Set(BattleTime::Hold::PerkChoice, false);
}

void UISkillSel::ResetSkillLib() {
    skilllib::Reset(SkillLib, SkillSD::ordered);
}

// pollCount is how many more rolls the entry has before it leaves the library. With 2, the first
// roll leaves it at 1 and still listed; the second brings it to 0 and removes it.
SkillRPPtr UISkillSel::RollOneSkill() {
    SkillRPPtr e = skilllib::Pick(SkillLib);
    if (!e) return nullptr;
    if (--e->pollCount <= 0) skilllib::Remove(SkillLib, e);
    return e;
}

void UISkillSel::ReAddOne(const SkillRPPtr& e) {
    if (!e) return;
    // Tests the count before raising it: at 0 the roll had removed the entry, so it is listed
    // again with 1, while an entry still at 1 becomes 2 without being listed twice.
    if (e->pollCount++ <= 0) skilllib::Add(SkillLib, e);
}

std::vector<std::string> UISkillSel::HeroPerkIcons() {
    std::vector<std::string> icons;
    Actor* hero = Actor::Hero();
    if (!hero) return icons;
    for (const auto& p : SkillSD::picked(*hero))
        if (p.sd) icons.push_back(p.sd->icon);
    return icons;
}

UISkillSel* UISkillSel::Ensure(GameObject* parent) {
    if (inst) return inst;
    if (!Engine::Exists()) return nullptr;
    if (!parent && UICanvas::inst) parent = UICanvas::inst->gameObject();
    if (!parent) parent = Engine::Get().Find("Launcher/Canvas");
    GameObject* go = Engine::Get().Instantiate(kTemplate, parent);
    // The constructor sets inst, so an object made without inst being set has no UISkillSel on it
    // and is destroyed again.
    if (!go || !inst) {
        log::Error("skill choice panel could not be made from " + std::string(kTemplate));
        if (go) Engine::Get().DestroyImmediate(go);
        return nullptr;
    }
    return inst;
}

bool UISkillSel::IsOpen() {
    return inst && inst->gameObject()->activeSelf();
}
bool UISkillSel::IsPending() {
    return inst && inst->pending_;
}

void UISkillSel::DelayShow(float dt) {
    UISkillSel* p = Ensure();
    if (!p) return;
    p->Wire();
    // Comes before the open test, so a panel that is already up gets its re-spin back too.
    noticew::SetActive(p->btnFreshOnAD.get(), true);
    AdOfferLook::Refresh(p->btnFreshOnAD.get());
    if (IsOpen()) return;
    p->CancelInvoke(kShowTag);
    p->pending_ = true;
    Ref<UISkillSel> self(p);
    p->Invoke(
        [self] {
            if (UISkillSel* s = self.get()) {
                s->pending_ = false;
                s->Show();
            }
        },
        dt, kShowTag);
}

void UISkillSel::Hide() {
    if (!inst) return;
    inst->CancelInvoke(kShowTag);
    inst->pending_ = false;
    inst->HidePanel();
}

void UISkillSel::Wire() {
    if (wired_) return;
    wired_ = true;
    Ref<UISkillSel> self(this);
    noticew::SetClick(btnFreshOnAD.get(), [self] {
        if (UISkillSel* s = self.get()) s->OnClickFresh();
    });
}

bool UISkillSel::Show() {
    Wire();
    if (SkillLib.empty()) {
        log::Info("perk library empty: no perk choice");
        return false;
    }
    if (gameObject()->activeSelf()) return true;
    BattleTime::Set(BattleTime::Hold::PerkChoice, true);
    gameObject()->SetActive(true);
    return true;
}

void UISkillSel::HidePanel() {
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    BattleTime::Set(BattleTime::Hold::PerkChoice, false);
}

void UISkillSel::OnClickFresh() {
    if (!adoffer::Available()) return;
    Ref<UISkillSel> self(this);
    BattleAds::Look(
        [self] {
            if (BattleAds::ChkResult() != 0) return;
            UISkillSel* s = self.get();
            if (!s || !s->gameObject()->activeSelf()) return;
            // Show returns early on an active panel, so it is closed first; that makes the strip
            // hand back its perk and roll anew. The button then stays hidden until the next
            // DelayShow.
            s->HidePanel();
            noticew::SetActive(s->btnFreshOnAD.get(), false);
            s->Show();
        },
        AdWhere::refreshSkill);
}

}  // namespace qv
