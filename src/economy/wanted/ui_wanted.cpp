/*
 * Shows the bounties as a list that is rebuilt whole: updateUI destroys the old entries and clones
 * one template per table row, picked by the bounty's state. The reward and assist buttons act
 * through Bounties and then call updateUI again, so a changed state appears as a different
 * template. Their handlers hold a Ref to the screen and the bounty's id, not the entry, because
 * the redraw they cause destroys that entry.
 */
#include "economy/wanted/ui_wanted.h"

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "economy/wanted/bounties.h"
#include "economy/wanted/wanted_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_view.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/notice_widgets.h"

namespace qv {

UIWanted* UIWanted::inst = nullptr;

namespace {
const auto SetText = &textwidget::Set;
// The shared widget helpers, under this screen's names.
const auto ShowObj = &noticew::SetActive;
const auto OnClick = &noticew::SetClick;
// Puts the chapter number in place of "&", then turns a backslash followed by "n" in the text into
// a real line break.
std::string ChapterText(int c) {
    std::string s = ReplaceAll(ctt::cstr(31), "&", std::to_string(c));
    return ReplaceAll(s, "\\n", "\n");
}

// The entry template of a bounty's state (null when the screen lacks it).
GameObject* EntryTemplate(const UIWanted& u, Bounties::State st) {
    switch (st) {
        case Bounties::State::fightable:
            return u.CanFireClass.get();
        case Bounties::State::collectable:
            return u.CanRecvClass.get();
        case Bounties::State::collected:
            return u.RecvedClass.get();
        default:
            return u.LockClass.get();
    }
}

// What every entry shows: the boss, its chapter, the reward and its kind.
void FillEntry(const UIWanted& u, GameObject* go, const WantedSD& w) {
    if (auto* img =
            go->Find("l/snapshot") ? go->Find("l/snapshot")->GetComponent<Image>() : nullptr)
        img->SetSprite(w.icon);
    SetText(go->Find("l/snapshot/Text"), w.name);
    SetText(go->Find("l/t"), ChapterText(w.chapter));
    SetText(go->Find("l/c"), std::to_string(w.rc));
    GameObject* item = go->Find("l/item");
    ShowObj(item, true);
    // The same split as in RecvReward: "c" is coins and any other kind is diamonds, so the picture
    // matches what is paid.
    if (auto* img = item ? item->GetComponent<Image>() : nullptr)
        img->SetSprite(w.rt == "c" ? u.CoinSprite : u.DiamondSprite);
}

// "go": the chapter on the map, the list closed.
void WireFightable(const Ref<UIWanted>& self, GameObject* go, int chapter) {
    OnClick(go->Find("go"), [self, chapter] {
        sound::Button();
        // A view that does not exist is skipped, and the list closes in either case.
        if (MainView* m = MainView::inst) m->SelectTab(MainView::kTabMap);
        if (MapView* map = MapView::inst) map->OpenChapter(chapter);
        if (UIWanted* u = self.get()) ShowObj(u->gameObject(), false);
    });
}

// "get" takes the reward, "adg" twice the reward after a watched ad.
void WireCollectable(const Ref<UIWanted>& self, GameObject* go, int32_t sid) {
    OnClick(go->Find("get"), [self, sid] {
        sound::Button();
        Bounties::RecvReward(sid, 1);
        if (UIWanted* u = self.get()) u->updateUI();
    });
    OnClick(go->Find("adg"), [self, sid] {
        sound::Button();
        // Checked before the ad, so that none is watched for a reward already taken. RecvReward
        // checks again afterwards, as the state may have changed while the ad ran.
        if (Bounties::StateOf(sid) != Bounties::State::collectable) return;
        if (!adoffer::Available()) return;
        BattleAds::Look(
            [self, sid] {
                if (BattleAds::ChkResult() != 0) return;
                // Paid before the screen is looked up, so the reward does not depend on the list
                // still existing. A reward of 50 pays 100 here.
                Bounties::RecvReward(sid, 2);
                if (UIWanted* u = self.get()) u->updateUI();
            },
            AdWhere::wanted);
    });
    AdOfferLook::Refresh(go->Find("adg"));
}

// The assisting boss is marked; "canzz" chooses another.
void WireCollected(const Ref<UIWanted>& self, GameObject* go, int32_t sid, bool assisting) {
    // Exactly one of the two shows, so the current assisting boss offers no button to choose it
    // again.
    ShowObj(go->Find("zhuzhanzhong"), assisting);
    ShowObj(go->Find("canzz"), !assisting);
    OnClick(go->Find("canzz"), [self, sid] {
        sound::Button();
        Bounties::ChooseAssist(sid);
        if (UIWanted* u = self.get()) u->updateUI();
    });
}
}  // namespace

void UIWanted::Open() {
    // Does nothing until the screen has been constructed; showing it leads to OnEnable, which
    // draws the list.
    if (inst) ShowObj(inst->gameObject(), true);
}

UIWanted::UIWanted() {
    inst = this;
}
UIWanted::~UIWanted() {
    if (inst == this) inst = nullptr;
}

void UIWanted::Fields(FieldVisitor& v) {
    v.Field("contents", contents);
    v.Field("LockClass", LockClass);
    v.Field("CanFireClass", CanFireClass);
    v.Field("CanRecvClass", CanRecvClass);
    v.Field("RecvedClass", RecvedClass);
    v.Field("close", close);
    v.Field("CoinSprite", CoinSprite);
    v.Field("DiamondSprite", DiamondSprite);
    v.Field("rowStep", rowStep);
}

void UIWanted::OnEnable() {
    if (!wired_) {
        wired_ = true;
        noticew::SetCloseClick(close.get(), gameObject());
        // The templates serve only as sources for copies, so they are hidden once and each copy is
        // switched on in updateUI.
        for (GameObject* t :
             {LockClass.get(), CanFireClass.get(), CanRecvClass.get(), RecvedClass.get()})
            ShowObj(t, false);
    }
    sound::Page();
    updateUI();
}

void UIWanted::updateUI() {
    for (auto& e : entries)
        if (GameObject* g = e.get()) {
            // Hidden before being destroyed, so the old entry is out of sight at once, whenever
            // the engine completes the destruction.
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
    entries.clear();
    if (!contents.get()) return;
    // Runs before the entries are built, so that a first collected bounty is already marked as
    // assisting in this same draw.
    Bounties::EnsureAssist();
    const pd::Wanted* p = Bounties::Pdata();
    Ref<UIWanted> self(this);
    int index = 0;
    for (const WantedSD& w : WantedSD::table) {
        const Bounties::State st = Bounties::StateOf(w.sid);
        GameObject* tpl = EntryTemplate(*this, st);
        // A bounty without a template takes up no row: index does not advance, and the next entry
        // closes the gap.
        if (!tpl) continue;
        GameObject* go = Engine::Get().Instantiate(tpl, contents.get());
        if (!go) continue;
        entries.emplace_back(go);
        // Rows are placed downwards from the template's own position: with a rowStep of 120, the
        // entry at index 2 sits 240 below it.
        if (auto* rt = go->GetComponent<RectTransform>())
            if (auto* first = tpl->GetComponent<RectTransform>())
                rt->anchoredPosition = first->anchoredPosition - Vec2(0, rowStep * float(index));
        ++index;
        ShowObj(go, true);
        FillEntry(*this, go, w);
        if (st == Bounties::State::fightable)
            WireFightable(self, go, w.chapter);
        else if (st == Bounties::State::collectable)
            WireCollectable(self, go, w.sid);
        else if (st == Bounties::State::collected)
            WireCollected(self, go, w.sid, p && p->AtkHelpBossId == uint32_t(w.sid));
    }
    // The content grows to fit but does not shrink: 5 rows of 120 need 640, so a height of 500
    // becomes 640 and one of 900 stays.
    if (auto* rt = contents->GetComponent<RectTransform>())
        rt->sizeDelta.y = std::max(rt->sizeDelta.y, rowStep * float(index) + 40);
}

}  // namespace qv
