/*
 * Turns the totals that BattleRun gathered into the end-of-run screen, its analytics record and an
 * optional ad reward. Enabling the object starts a fresh showing: flags are reset and Fill
 * rebuilds everything from the static run and profile data. The ad reward spans an asynchronous
 * wait, so OnAdBonus notes the epoch of the current showing and GrantBonus runs only if that
 * showing is still open. The totals must therefore stay intact until the screen closes.
 */
#include "battle/settle/ui_jie_shuan.h"

#include <algorithm>

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/settle/icon_path.h"
#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "services/analytics/data_report.h"
#include "shell/sound_out.h"
#include "shell/static_data_mgr.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIJieShuan* UIJieShuan::inst = nullptr;

namespace {
void Sound() {
    sound::Button();
}

void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

// The ItemIcons provider decides when there is one; otherwise the item table's icon cell is
// resolved. An id without a row gives an empty string.
std::string ItemIcon(int id) {
    if (ItemIcons* icons = Seam<ItemIcons>::get()) return icons->MaterialIcon(id);
    const SdRecord* r = ItemSD::table.Find(id);
    if (!r) return {};
    return settle::ResolveIcon(r->Get("icon"));
}

// A chapter outside the array counts as 0: with 12 entries, chapter 12 is already past the end.
int Counter(const array_t<uint8_t>& a, int c) {
    return c >= 0 && c < a.Length() ? int(a[c]) : 0;
}
}  // namespace

UIJieShuan::UIJieShuan() {
    inst = this;
}

UIJieShuan::~UIJieShuan() {
    // Only the registered instance clears the pointer, so destroying an older screen leaves a
    // newer one reachable.
    if (inst == this) inst = nullptr;
}

void UIJieShuan::Fields(FieldVisitor& v) {
    v.Field("images", images);
    v.Field("playerLvl", playerLvl);
    v.Field("chapter", chapter);
    v.Field("lvl", lvl);
    v.Field("exp", exp);
    v.Field("win", win);
    v.Field("fail", fail);
    v.Field("btnClose", btnClose);
    v.Field("adClose", adClose);
    v.Field("CoinSprite", CoinSprite);
}

void UIJieShuan::Wire() {
    // Both Awake and OnEnable call this; the flag lets whichever comes first attach the handlers,
    // once.
    if (wired_) return;
    wired_ = true;
    if (GameObject* g = btnClose.get())
        if (auto* b = g->GetComponent<Button>()) b->SetOnClick([this] { OnClose(); });
    if (GameObject* g = adClose.get())
        if (auto* b = g->GetComponent<Button>()) b->SetOnClick([this] { OnAdBonus(); });
}

void UIJieShuan::Awake() {
    Wire();
}

void UIJieShuan::DelayShowJieShuan() {
    // Shows the screen immediately; any delay is up to the caller.
    if (inst) Show(inst->gameObject(), true);
}

bool UIJieShuan::IsShown() {
    return inst && inst->gameObject()->activeInHierarchy();
}

settle::ItemCounts UIJieShuan::ItemTotals() {
    settle::ItemCounts out;
    for (const auto& [id, n] : BattleRun::chapter_total_item) out.emplace_back(id, n);
    return out;
}

void UIJieShuan::OnEnable() {
    Wire();
    // Each opening and each closing moves the epoch on. An ad begun at epoch 1 finds 2 after a
    // close and 3 after a reopening, so its late answer matches neither.
    ++epoch_;
    bonusTaken_ = false;
    waitingAd_ = false;
    Fill();
}

void UIJieShuan::Fill() {
    const int c = Role::CurChapter;
    // The chapter record: the run's continues and play time are counted
    // while it runs; the rest is filled here.
    DataReport::SetChapterResult(c, BattleRun::chapter_total_coin);
    if (Role::LvlProgress)
        DataReport::SetChapterTimes(Counter(Role::LvlProgress->firetimes, c),
                                    Counter(Role::LvlProgress->failtimes, c));

    textwidget::Set(playerLvl.get(), std::to_string(Role::ssd_pd::mAccountLvl));
    textwidget::Set(chapter.get(), ReplaceAll(ctt::dijizhang(), "&", std::to_string(c)));
    if (const SdRecord* row = ChapterSD::Row(c); row && row->Has("lvls"))
        textwidget::Set(lvl.get(), std::to_string(Role::CurLevel) + "/" + row->Get("lvls"));
    if (GameObject* e = exp.get()) {
        // Without a profile the bar is drawn empty. The slider takes the raw progress, while the
        // image fill is held to 0..1.
        float fill = 0;
        if (Role::ssd) fill = Role::ssd->AccountLvlProgress();
        if (auto* s = e->GetComponent<Slider>()) s->SetValue(fill, false);
        if (auto* img = e->GetComponent<Image>()) img->fillAmount = std::clamp(fill, 0.f, 1.f);
    }

    // Hides what an earlier showing left behind, since the loop below touches only the slots
    // filled this time.
    for (auto& r : images) Show(r.get(), false);
    // The list is capped at the number of images, which keeps images[i] in bounds below. An unset
    // image loses its slot's picture, but the item stays in the analytics text.
    const settle::List list =
        settle::BuildList(ItemTotals(), BattleRun::chapter_total_coin, images.size());
    DataReport::SetLevelItems(list.levelitemNum);
    for (size_t i = 0; i < list.slots.size(); ++i) {
        GameObject* g = images[i].get();
        if (!g) continue;
        const settle::Slot& s = list.slots[i];
        if (auto* img = g->GetComponent<Image>())
            img->SetSprite(s.coin ? CoinSprite : ItemIcon(s.id));
        Show(g, true);
        UIMsgBox::NameOnTap(g, s.coin ? "c" : "m", s.id);  // a tap names it
        GameObject* badge = g->children().empty() ? nullptr : g->children().front();
        if (s.badge) textwidget::Set(badge, s.badgeText);
        Show(badge, s.badge);
    }

    Show(win.get(), BattleRun::IsWinPass);
    Show(fail.get(), !BattleRun::IsWinPass);

    // Cleared before this run, not by it: a first clear has no ad bonus.
    AdOfferLook::Refresh(adClose.get());
    Show(adClose.get(), BattleRun::chapterPassedBefore);

    // Comes after the DataReport setters above, so that the chapter, the times and the item text
    // are in place.
    DataReport::RpJieShuanData();
}

void UIJieShuan::OnDisable() {
    // The account experience total ends with the showing, so a bonus must be worked out before
    // this runs.
    BattleRun::ClearAccountExp();
    ++epoch_;
    waitingAd_ = false;
}

void UIJieShuan::OnClose() {
    Sound();
    sound::Music("menu");
    Show(gameObject(), false);
    BattleRun::ExitBattle();
}

void UIJieShuan::OnAdBonus() {
    // Refuses a second tap while an ad is pending and any tap after the bonus was given.
    if (bonusTaken_ || waitingAd_) return;
    Sound();
    // No ad service: the reason is shown and the offer stays as it is.
    if (!adoffer::Available()) return;
    Show(adClose.get(), false);
    waitingAd_ = true;
    // The callback may outlive this showing or the component itself, so it carries a Ref and the
    // epoch instead of relying on this.
    const int epoch = epoch_;
    Ref<UIJieShuan> self(this);
    BattleAds::Look(
        [self, epoch] {
            UIJieShuan* s = self.get();
            // The screen closed meanwhile: its totals are gone, nothing to give.
            if (!s || s->epoch_ != epoch || !s->waitingAd_) return;
            // Reset before the result is examined: after a nonzero result the button returns and a
            // new attempt must get past the check in OnAdBonus.
            s->waitingAd_ = false;
            if (BattleAds::ChkResult() != 0) {
                Show(s->adClose.get(), true);
                return;
            }
            s->GrantBonus();
        },
        AdWhere::reLvl2);
}

void UIJieShuan::GrantBonus() {
    // Marked before anything is handed out; only the next OnEnable makes the bonus available
    // again.
    bonusTaken_ = true;
    const settle::Bonus b = settle::AdBonus(BattleRun::chapter_total_account_exp,
                                            BattleRun::chapter_total_coin, ItemTotals());
    // The saturating sum keeps an experience value near the 32-bit limit from wrapping to a
    // negative one.
    if (b.accountExp > 0 && Role::ssd)
        Role::ssd->SetAccountExp(settle::SatAdd(Role::ssd->mAccountExp, b.accountExp));
    std::vector<UIMsgBox::ItemBoxC> shown;
    // Rewards that could not be stored, for want of a profile or a bag or because the bag refused
    // them, are skipped and so stay out of the box shown at the end.
    for (const settle::Reward& r : b.rewards) {
        if (r.t == "c") {
            if (!Role::ssd) continue;
            Role::ssd->AddCoin(r.c);
        } else {
            if (!Role::bag || !Role::bag->AddItem2bag(r.id, r.c)) continue;
        }
        shown.push_back({r.t, r.id, r.c});
    }
    if (!shown.empty()) UIMsgBox::ShowGetItemsBox(shown);
}

}  // namespace qv
