/*
 * Draws the three boxes from what TBoxRules reports and turns taps into its openings; whether a
 * box may open, its price and its prizes come from the rules. Enabling the page wires the buttons
 * once and starts a one-second Refresh, which disabling stops. An opening calls the rules first,
 * then Refresh, then ShowResult when there are prizes. ShowResult may move the box's roll button
 * into the result view, so hiding that view has to end in OnResultHidden, which brings the button
 * home.
 */
#include "economy/tboxes/ui_tboxes.h"

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/anim/animation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/main.h"
#include "shell/sound_out.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/notice_widgets.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UITBoxes* UITBoxes::inst = nullptr;

namespace {
constexpr int kTickTag = 1;
constexpr int kSoundTag = 2;
// Boxes 2 and 3 get tags 12 and 13, so one box's unlock timer can be removed without touching the
// other's, the tick or the sound.
constexpr int kLockTag = 10;  // + box
GameObject* Child(const Ref<GameObject>& r, const char* path) {
    GameObject* g = r.get();
    return g ? g->Find(path) : nullptr;
}
// Skips a missing object and one already in the wanted state, so the Refresh each second does not
// switch unchanged widgets again.
void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
const auto SetText = &textwidget::Set;
// The shared widget helpers, under this screen's names.
const auto OnClick = &noticew::SetClick;
std::string ItemText(int id, const char* col) {
    const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table("items") : nullptr;
    return t ? Util::safeget(*t, id, col) : std::string();
}
std::string PrizeName(const TBoxPrize& p) {
    if (p.itemtype == 1) return EquipSD::safeget(p.itemid, "name");
    if (p.itemtype == 2) return ItemText(p.itemid, "name");
    return ctt::cstr(15);
}
// A result slot: its icon and count, as the received-items panel draws them,
// and its name on a tap.
void DrawPrize(GameObject* slot, const TBoxPrize& p) {
    // The slot helpers take the kind as a letter: a material with id 7 and count 3 goes out as
    // "m", 7, 3.
    const char* t = p.itemtype == 0 ? "d" : p.itemtype == 1 ? "e" : "m";
    UIMsgBox::DrawItemSlot(slot, t, p.itemid, p.itemcount);
    UIMsgBox::NameOnTap(slot, t, p.itemid);
}
}  // namespace

UITBoxes::UITBoxes() {
    inst = this;
}
UITBoxes::~UITBoxes() {
    // Cleared only while it still points here, so a page destroyed after its successor was built
    // leaves the successor in place.
    if (inst == this) inst = nullptr;
}

void UITBoxes::Fields(FieldVisitor& v) {
    v.Field("blueBox", blueBox);
    v.Field("singleBox", singleBox);
    v.Field("tenBox", tenBox);
    v.Field("result", result);
    v.Field("boxAni0", boxAni0);
    v.Field("boxAni1", boxAni1);
    v.Field("DownAnchor", DownAnchor);
    v.Field("OpenBoxSound", OpenBoxSound);
    v.Field("OpenBoxSoundDelay", OpenBoxSoundDelay);
}

// Slot 0 of the array is unused; a box outside 1 to 3 gives null instead of reading past the
// array.
GameObject* UITBoxes::RollButton(int box) const {
    return box >= 1 && box <= 3 ? rollBtn_[size_t(box)].get() : nullptr;
}

bool UITBoxes::HasRedPoint() {
    // The blue box opens on a video: it counts only where one can be watched.
    return (TBoxRules::CanRoll() && BattleAds::Available()) || TBoxRules::HasFreeRoll(2) ||
           TBoxRules::HasFreeRoll(3);
}

void UITBoxes::Wire() {
    if (wired_) return;
    wired_ = true;
    // The roll buttons are kept by reference: a paid box's button moves into
    // the result view while the prizes show.
    rollBtn_[1] = Ref<GameObject>(Child(blueBox, "btnRoll"));
    rollBtn_[2] = Ref<GameObject>(Child(singleBox, "btnRoll"));
    rollBtn_[3] = Ref<GameObject>(Child(tenBox, "btnRoll"));
    OnClick(Child(blueBox, "btnRoll"), [this] { OnBlueRoll(); });
    OnClick(Child(singleBox, "btnRoll"), [this] { OnPaidRoll(2); });
    OnClick(Child(singleBox, "btnFreeRoll"), [this] { OnFreeRoll(2); });
    OnClick(Child(tenBox, "btnRoll"), [this] { OnPaidRoll(3); });
    OnClick(Child(tenBox, "btnFreeRoll"), [this] { OnFreeRoll(3); });
    // Hiding the view is all that is needed here: its UITBoxResult component reacts to being
    // disabled and calls OnResultHidden.
    OnClick(Child(result, "ret"), [this] {
        sound::Page();
        Show(result.get(), false);
    });
}

void UITBoxes::OnEnable() {
    Wire();
    Show(result.get(), false);
    Refresh();
    if (Main* m = Main::inst) {
        GameObject* me = gameObject();
        // An earlier tick is removed before the new one is added, so enabling twice does not leave
        // two running. The first tick may wait a second because Refresh has just run.
        m->RmvInvoke(me, kTickTag);
        Ref<UITBoxes> self(this);
        m->AddInvokeRepeat(
            me,
            [self] {
                if (UITBoxes* b = self.get()) b->Refresh();
            },
            1.f, 1.f, kTickTag);
    }
}

void UITBoxes::OnDisable() {
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kTickTag);
    // Without this the delayed open sound would still play after the page was left.
    CancelInvoke(kSoundTag);
    // A lock that could not run out while the page is away is lifted now.
    for (int box : {2, 3}) Lock(box, false);
    Show(result.get(), false);
}

// Locks or unlocks the paid button of box 2 or 3. The old timer goes first, or it would end a
// later lock early: locked at 0 s, lifted at 1 s by hiding the page and locked again at 1.5 s, the
// box would open at 2 s instead of 3.5 s.
void UITBoxes::Lock(int box, bool on) {
    locked_[size_t(box)] = on;
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kLockTag + box);
    if (GameObject* b = RollButton(box))
        if (auto* btn = b->GetComponent<Button>()) btn->interactable = !on;
    if (!on) return;
    if (Main* m = Main::inst) {
        Ref<UITBoxes> self(this);
        m->AddInvoke(
            gameObject(),
            [self, box] {
                if (UITBoxes* b = self.get()) b->Lock(box, false);
            },
            kRollLock, kLockTag + box);
    }
}

void UITBoxes::Refresh() {
    if (const auto& b = TBoxRules::blue; b && Role::ssd) {
        const uint32_t wait = TBoxRules::BlueWait();
        const uint32_t used = Role::ssd->mTBoxRoll1.RollTimes;
        // The counts are unsigned, so the comparison comes before the subtraction: 6 used of 5
        // shows 0, where 5 - 6 would wrap to 4294967295.
        SetText(Child(blueBox, "RemainRollTimes"),
                ctt::remain_get_times() + " " +
                    std::to_string(used >= b->rt_max ? 0 : b->rt_max - used));
        // Readiness covers the rules alone. The red point also needs an ad to be available, and
        // AdOfferLook refreshes the button's look separately.
        const bool ready = TBoxRules::CanRoll();
        Show(Child(blueBox, "cdobj"), !ready);
        Show(Child(blueBox, "redpoint"), ready && BattleAds::Available());
        if (!ready)
            SetText(Child(blueBox, "cdobj/Countdown"),
                    ReplaceAll(ctt::cd_reward(), "&", Util::GetTimeHMS(wait)));
        // A lookup by path works for this button because OnBlueRoll passes no button to
        // ShowResult, so it stays under its box.
        if (auto* btn = Child(blueBox, "btnRoll")
                            ? Child(blueBox, "btnRoll")->GetComponent<Button>()
                            : nullptr)
            btn->interactable = ready;
        AdOfferLook::Refresh(Child(blueBox, "btnRoll"));
    }
    for (int box : {2, 3}) {
        const Ref<GameObject>& w = box == 2 ? singleBox : tenBox;
        // A box whose settings row was left out is not redrawn, and Price and FreeWait are not
        // asked about it.
        if (!TBoxRules::Settings(box)) continue;
        const bool free = TBoxRules::HasFreeRoll(box);
        // The ten box has free openings only with a price step above 0; at ndf 0 it shows neither
        // the free button nor the countdown.
        const bool freeKind = box == 2 || TBoxRules::Settings(box)->ndf > 0;
        // Reached through the kept reference, since the button may be sitting in the result view,
        // where a path from the box would not find it.
        Show(RollButton(box), !free);
        Show(Child(w, "btnFreeRoll"), free);
        Show(Child(w, "freeCD"), freeKind && !free);
        if (freeKind && !free)
            SetText(Child(w, "freeCD"),
                    ReplaceAll(ctt::cd_reward(), "&", Util::GetTimeHMS(TBoxRules::FreeWait(box))));
        SetText(Child(w, "price/needDiamondCount"), "X" + std::to_string(TBoxRules::Price(box)));
    }
}

void UITBoxes::OnBlueRoll() {
    sound::Button();
    // Both are checked before the ad starts, so that nobody watches one for a box that cannot
    // open.
    if (!TBoxRules::CanRoll() || !adoffer::Available()) return;
    Ref<UITBoxes> self(this);
    BattleAds::Look(
        [self] {
            if (BattleAds::ChkResult() != 0) return;
            // The box is opened before the page is looked up, so a watched ad still pays out when
            // the page has gone in the meantime. Only the redraw and the result view depend on the
            // page.
            std::optional<TBoxPrize> p = TBoxRules::OpenBlue();
            UITBoxes* b = self.get();
            if (!b) return;
            b->Refresh();
            if (p) b->ShowResult({*p}, 1, nullptr);
        },
        AdWhere::box);
}

void UITBoxes::OnPaidRoll(int box) {
    sound::Button();
    if (RollLocked(box)) return;
    std::vector<TBoxPrize> got = TBoxRules::OpenPaid(box);
    Refresh();
    if (got.empty()) return;
    ShowResult(got, box, RollButton(box));
    // The lock follows a successful opening only; after a refused one, such as with a full bag,
    // the button can be pressed again at once.
    Lock(box, true);
}

void UITBoxes::OnFreeRoll(int box) {
    sound::Button();
    std::vector<TBoxPrize> got = TBoxRules::OpenFree(box);
    Refresh();
    // The paid button is handed over after a free opening too, so the next opening can be bought
    // from the result view.
    if (!got.empty()) ShowResult(got, box, RollButton(box));
}

void UITBoxes::ResetResult() {
    Show(boxAni0.get(), false);
    Show(boxAni1.get(), false);
    if (GameObject* many = Child(result, "item10"))
        for (int i = 0; i < 10; ++i) Show(Child(many->Find("c" + std::to_string(i)), "eff"), false);
}

// Only the "eff" children are switched, so a cell that ShowResult hid for lack of a prize stays
// hidden.
void UITBoxes::ShowItem10ItemEff() {
    if (GameObject* many = Child(result, "item10"))
        for (int i = 0; i < 10; ++i) Show(Child(many->Find("c" + std::to_string(i)), "eff"), true);
}

// Undoes what ShowResult borrowed. The parent is restored before the sibling index, which counts
// within the new parent, and the position comes last because ShowResult had set it to 0. Clearing
// the references makes a second call harmless; if the button or its home is gone, they are merely
// forgotten.
void UITBoxes::OnResultHidden() {
    CancelInvoke(kSoundTag);
    ResetResult();
    GameObject* b = attached_.get();
    GameObject* home = attachedParent_.get();
    if (b && home) {
        b->transform().SetParent(&home->transform(), false);
        b->transform().SetSiblingIndex(attachedIndex_);
        if (auto* rt = b->GetComponent<RectTransform>()) rt->anchoredPosition = attachedPos_;
    }
    attached_ = {};
    attachedParent_ = {};
}

// Fills the view before showing it. When the same button opens the box again from inside the view,
// the borrowing step is skipped: recording its parent then would make DownAnchor its home, and it
// could not return to its box.
void UITBoxes::ShowResult(const std::vector<TBoxPrize>& prizes, int box, GameObject* rollButton) {
    const bool ten = box == 3;
    // The box's roll button waits at the bottom of the view, to open again.
    if (rollButton && rollButton != attached_.get() && DownAnchor.get()) {
        OnResultHidden();  // an earlier borrowed button goes home first
        attached_ = Ref<GameObject>(rollButton);
        // Parent, index and position are read before SetParent below, which changes where the
        // button sits.
        attachedParent_ = Ref<GameObject>(rollButton->parent());
        attachedIndex_ = rollButton->transform().GetSiblingIndex();
        auto* rt = rollButton->GetComponent<RectTransform>();
        attachedPos_ = rt ? rt->anchoredPosition : Vec2(0);
        rollButton->transform().SetParent(&DownAnchor->transform(), false);
        if (rt) rt->anchoredPosition = Vec2(0);
    }
    // Effects and box pictures left from the previous opening go off first, so a repeated ten
    // opening starts with unlit cells.
    ResetResult();
    GameObject* one = Child(result, "item1");
    GameObject* many = Child(result, "item10");
    Show(one, !ten);
    Show(many, ten);
    if (!ten && !prizes.empty() && one) {
        const TBoxPrize& p = prizes.front();
        DrawPrize(one->Find("itemIcon"), p);
        SetText(one->Find("itemName"), PrizeName(p));
        SetText(one->Find("itemNum"), "X" + std::to_string(p.itemcount));
        const std::string desc = p.itemtype == 1   ? EquipSD::safeget(p.itemid, "desc")
                                 : p.itemtype == 2 ? ItemText(p.itemid, "desc")
                                                   : std::string();
        // Diamonds have no description, so the field is hidden for itemtype 0.
        Show(one->Find("itemDesc"), p.itemtype != 0);
        SetText(one->Find("itemDesc"), desc);
    }
    if (ten && many)
        for (int i = 0; i < 10; ++i) {
            GameObject* cell = many->Find("c" + std::to_string(i));
            // Cells beyond the prize list are hidden: with 7 prizes, c7 to c9 do not show.
            Show(cell, size_t(i) < prizes.size());
            if (!cell || size_t(i) >= prizes.size()) continue;
            DrawPrize(cell, prizes[size_t(i)]);
            SetText(cell->Find("name"), PrizeName(prizes[size_t(i)]));
        }
    Show(result.get(), true);
    // The box shakes open: the blue one for the blue box, the golden one
    // for the others, whose ten-box clip lights the cells at its end.
    Show(box == 1 ? boxAni0.get() : boxAni1.get(), true);
    if (auto* anim = result.get() ? result->GetComponent<Animation>() : nullptr) {
        // Stopped first so that a clip from the previous opening does not run on into this one.
        // Box 1 plays "tbox", box 2 "tbox2" and box 3 "tbox10".
        anim->Stop();
        anim->Play(box == 1 ? "tbox" : ten ? "tbox10" : "tbox2");
    }
    // One pending sound at a time: with a delay of 1 s, openings at 0 s and 0.6 s give a single
    // sound at 1.6 s. The clip name is copied, so the callback does not touch the page.
    CancelInvoke(kSoundTag);
    const std::string clip = OpenBoxSound;
    Invoke([clip] { sound::Effect(clip); }, OpenBoxSoundDelay, kSoundTag);
}

}  // namespace qv
