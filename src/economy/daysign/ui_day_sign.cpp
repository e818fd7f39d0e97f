/*
 * Runs the sign-in calendar: decides whether today's gift can be taken, grants it, moves the
 * position on and redraws the days. The rules are static and work on the loaded table and the
 * role's profile, so they need no screen; an existing screen is reached through inst. Both claim
 * buttons end in Claim(), the ad button only after the ad and with doubled counts. Nothing can be
 * claimed until Load() has run.
 */
#include "economy/daysign/ui_day_sign.h"

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/db_equip.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "shell/sound_out.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "shell/text/ui_setting.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/notice_widgets.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIDaySign* UIDaySign::inst = nullptr;
DaySignTable UIDaySign::table;
bool UIDaySign::loaded = false;

namespace {
void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
const auto SetText = &textwidget::Set;
// The shared widget helpers, under this screen's names.
const auto OnClick = &noticew::SetClick;
}  // namespace

void UIDaySign::Load(const SdTable& t) {
    table = DaySignTable::Read(t);
    loaded = true;
    // A calendar on screen is redrawn at once; a hidden one catches up in OnEnable.
    if (inst && inst->gameObject()->activeInHierarchy()) inst->ReshUIAdd();
}

uint32_t UIDaySign::Today() {
    // Whole days of game time: second 172799 is day 1 and 172800 is day 2. Callers take day 0 to
    // mean there is no usable time.
    return Util::get_game_time_sec() / 86400;
}

pd::DaySign* UIDaySign::Pdata() {
    return Role::ssd ? &Role::ssd->mDaySign : nullptr;
}

int32_t UIDaySign::CurrentPos() {
    pd::DaySign* p = Pdata();
    const int32_t pos = p ? p->RecvPos : 1;
    // A saved position the table does not have, such as 30 with 28 cells, falls back to 1. An
    // empty table also yields 1, which is why callers still check Find().
    return table.Find(pos) ? pos : 1;
}

bool UIDaySign::Claimable() {
    pd::DaySign* p = Pdata();
    const uint32_t today = Today();
    // The days are compared for being different, not for order, and the position moves only on a
    // claim, so missed days neither skip a cell nor block the next one.
    return loaded && p && today != 0 && today != p->RecvDay && table.Find(CurrentPos());
}

// Grants cell pos once per day, with each count multiplied by twice. All conditions are checked
// here again because pos may have been picked earlier, before an ad for instance; if the day was
// claimed meanwhile, nothing is granted and false comes back.
bool UIDaySign::Claim(int32_t pos, int twice) {
    pd::DaySign* p = Pdata();
    const uint32_t today = Today();
    if (!p || !loaded || today == 0 || today == p->RecvDay || pos != CurrentPos() ||
        !table.Find(pos))
        return false;
    GetRewards(pos, twice);
    Role::SaveBagBeforeProfile();  // the day's goods before its mark
    p->SetRecvDay(today);
    // After the last cell the calendar starts over: with 7 cells, claiming 3 stores 4 and claiming
    // 7 stores 1. SignTotal keeps counting across rounds.
    p->SetRecvPos(pos == table.Last() ? 1 : uint32_t(pos + 1));
    p->SetSignTotal(uint32_t(p->SignTotal) + 1);
    // Redrawn only after the marks are set, so the cells and buttons already show the day as
    // taken.
    if (inst) inst->ReshUIAdd();
    DataReport::RpSign(p->SignTotal, twice);
    return true;
}

void UIDaySign::GetRewards(int32_t sid, int twice) {
    const DaySignCell* cell = table.Find(sid);
    if (!cell) return;
    std::vector<UIMsgBox::ItemBoxC> lines;
    auto* s = Role::ssd.get();
    for (const DaySignReward& r : cell->rewards) {
        if (!r.valid) continue;
        const int n = r.c * twice;
        // Each piece of equipment is an object of its own: a count of 2 with twice at 2 adds four.
        // Materials go in as a single amount.
        if (r.t == "e") {
            if (Role::bag)
                for (int k = 0; k < n; ++k) Role::bag->Add2bag(std::make_shared<dbEquip>(r.id, 0));
        } else if (r.t == "m") {
            if (Role::bag) Role::bag->AddItem2bag(r.id, n);
        } else if (r.t == "c") {
            if (s) s->AddCoin(n);
        } else if (r.t == "d") {
            if (s) s->AddDiamond(n);
        } else {
            // Read() marks only e, m, c and d as valid, so a table it built does not get here; the
            // continue keeps an unknown type out of the box.
            log::Warn("reward item type error");
            continue;
        }
        lines.push_back({r.t, r.id, n});
    }
    UIMsgBox::ShowGetItemsBox(lines);
}

void UIDaySign::Open() {
    // Switching the object on is enough, since OnEnable draws the calendar.
    if (inst) Show(inst->gameObject(), true);
}

UIDaySign::UIDaySign() {
    inst = this;
}
UIDaySign::~UIDaySign() {
    if (inst == this) inst = nullptr;
}

void UIDaySign::Fields(FieldVisitor& v) {
    v.Field("DaysPid", DaysPid);
    v.Field("PassDayClass", PassDayClass);
    v.Field("LockDayClass", LockDayClass);
    v.Field("CurrentDayClass", CurrentDayClass);
    v.Field("btnClose", btnClose);
    v.Field("btnSign", btnSign);
    v.Field("btnAd", btnAd);
    v.Field("nextText", nextText);
    v.Field("CoinSprite", CoinSprite);
    v.Field("DiamondSprite", DiamondSprite);
    v.Field("columns", columns);
    v.Field("cellStep", cellStep);
}

void UIDaySign::Awake() {
    // The rewards' names come from the tables a language change reloads.
    languageListener_ = UISetting::AddLanguageListener([this] {
        // A hidden calendar can skip this because opening it redraws everything.
        if (gameObject()->activeInHierarchy()) ReshUI();
    });
}

void UIDaySign::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    UISetting::RemoveLanguageListener(languageListener_);
}

void UIDaySign::OnEnable() {
    // OnEnable runs at each opening, but the buttons are wired and the templates hidden only the
    // first time.
    if (!wired_) {
        wired_ = true;
        GameObject* me = gameObject();
        OnClick(btnClose.get(), [me] {
            sound::Button();
            Show(me, false);
        });
        // The claim buttons take whichever cell is current at the press.
        OnClick(btnSign.get(), [] {
            sound::Button();
            Claim(CurrentPos(), 1);
        });
        OnClick(btnAd.get(), [this] {
            sound::Button();
            OnAdClaim(CurrentPos());
        });
        for (GameObject* tpl : {PassDayClass.get(), LockDayClass.get(), CurrentDayClass.get()})
            Show(tpl, false);
    }
    sound::Page();
    ReshUIAdd();
}

void UIDaySign::ReshUIAdd() {
    if (loaded) ReshUI();
}

// Rebuilds the calendar from nothing: drops the old cells, clones one template per table row and
// sets the buttons to match Claimable().
void UIDaySign::ReshUI() {
    // Deferred destruction: the press being handled may be on one of these.
    for (auto& c : cells)
        if (GameObject* g = c.get()) {
            // Hidden at once because the destruction comes later; otherwise old and new cells
            // would overlap until then.
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
    cells.clear();
    // Without a usable day or a parent for the cells, the claim controls are hidden as well,
    // leaving no button without a calendar.
    if (Today() == 0 || !DaysPid.get()) {
        Show(btnSign.get(), false);
        Show(btnAd.get(), false);
        Show(nextText.get(), false);
        return;
    }
    pd::DaySign* p = Pdata();
    const int32_t pos = CurrentPos();
    // No profile counts as claimed, so no cell is drawn as the current one.
    const bool claimedToday = !p || p->RecvDay == Today();
    int index = 0;
    for (const DaySignCell& cell : table.cells) {
        // With position 3 still open, 1 and 2 are passed, 3 is current and the rest locked. Once
        // claimed the position is 4, and 4 onwards are locked until the next day. Claiming the
        // last cell returns to 1, so all show locked.
        GameObject* tpl = cell.key < pos                   ? PassDayClass.get()
                          : cell.key > pos || claimedToday ? LockDayClass.get()
                                                           : CurrentDayClass.get();
        if (!tpl) continue;
        GameObject* go = Engine::Get().Instantiate(tpl, DaysPid.get());
        if (!go) continue;
        cells.emplace_back(go);
        // The templates were hidden in OnEnable, so a copy has to be switched on.
        Show(go, true);
        // With 7 columns, index 9 lands in column 2 of row 1. Zero or fewer columns puts
        // everything in one row.
        const int col = columns > 0 ? index % columns : index;
        const int row = columns > 0 ? index / columns : 0;
        ++index;
        auto* first = tpl->GetComponent<RectTransform>();
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->anchoredPosition = (first ? first->anchoredPosition : Vec2(0, 0)) +
                                   Vec2(cellStep.x * float(col), -cellStep.y * float(row));
        SetText(go->Find("day"), cell.title);
        for (int i = 0; i < 4; ++i)
            DrawSlot(go->Find("r" + std::to_string(i + 1)), cell.rewards[size_t(i)]);
        // A tap on a day names what it gives.
        OnClick(go, [what = RewardsText(cell)] {
            sound::Button();
            UIErrorTip::onErrTip(what);
        });
    }
    // Today's gift is taken with the buttons under the calendar; once it is,
    // a line says when the next one comes.
    const bool claimable = Claimable();
    Show(btnSign.get(), claimable);
    Show(btnAd.get(), claimable);
    if (claimable) AdOfferLook::Refresh(btnAd.get());
    Show(nextText.get(), !claimable);
    SetText(nextText.get(), ctt::sign_tomorrow());
}

void UIDaySign::OnAdClaim(int32_t pos) {
    // Checked before the ad starts, so nobody watches one for a gift that cannot be taken.
    if (!Claimable() || pos != CurrentPos() || !adoffer::Available()) return;
    BattleAds::Look(
        [pos] {
            // Any result but 0 grants nothing. Claim() then checks pos and the day again, as both
            // may have changed during the ad.
            if (BattleAds::ChkResult() != 0) return;
            Claim(pos, 2);
        },
        AdWhere::signIn);
}

// Gives the title, then the named rewards, like "Day 3: Coins X100, Sword X1". The separator turns
// from colon to comma after the first, and a day with nothing to name is just its title. Counts
// are those of a plain claim, not doubled.
std::string UIDaySign::RewardsText(const DaySignCell& cell) {
    std::string out = cell.title;
    const char* sep = ": ";
    for (const DaySignReward& r : cell.rewards) {
        const std::string name = r.valid ? UIMsgBox::ItemName(r.t, r.id) : std::string();
        if (name.empty()) continue;
        out += sep + name + " X" + std::to_string(r.c);
        sep = ", ";
    }
    return out;
}

void UIDaySign::DrawSlot(GameObject* slot, const DaySignReward& r) {
    if (!slot) return;
    // An empty or rejected reward hides its slot, so the day simply shows fewer.
    Show(slot, r.valid);
    if (!r.valid) return;
    GameObject* item = slot->Find("item");
    if (r.t == "c" || r.t == "d")
        if (auto* img = item ? item->GetComponent<Image>() : nullptr) {
            Show(item, true);
            img->SetSprite(r.t == "c" ? CoinSprite : DiamondSprite);
        }
    UIMsgBox::DrawItemSlot(slot, r.t, r.id, r.c);
    // One piece of equipment shows no count.
    if (r.t == "e") Show(slot->Find("t"), false);
}

}  // namespace qv
