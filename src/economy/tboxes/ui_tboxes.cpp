#include "economy/tboxes/ui_tboxes.h"

#include "battle/perks/battle_ads.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/ssd_pd.h"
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
GameObject* Child(const Ref<GameObject>& r, const char* path) {
    GameObject* g = r.get();
    return g ? g->Find(path) : nullptr;
}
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
// A result slot: its icon and count, as the received-items panel draws them.
void DrawPrize(GameObject* slot, const TBoxPrize& p) {
    const char* t = p.itemtype == 0 ? "d" : p.itemtype == 1 ? "e" : "m";
    UIMsgBox::DrawItemSlot(slot, t, p.itemid, p.itemcount);
}
}  // namespace

UITBoxes::UITBoxes() {
    inst = this;
}
UITBoxes::~UITBoxes() {
    if (inst == this) inst = nullptr;
}

void UITBoxes::Fields(FieldVisitor& v) {
    v.Field("blueBox", blueBox);
    v.Field("singleBox", singleBox);
    v.Field("tenBox", tenBox);
    v.Field("result", result);
}

bool UITBoxes::HasRedPoint() {
    return TBoxRules::CanRoll() || TBoxRules::HasFreeRoll(2) || TBoxRules::HasFreeRoll(3);
}

void UITBoxes::Wire() {
    if (wired_) return;
    wired_ = true;
    OnClick(Child(blueBox, "btnRoll"), [this] { OnBlueRoll(); });
    OnClick(Child(singleBox, "btnRoll"), [this] { OnPaidRoll(2); });
    OnClick(Child(singleBox, "btnFreeRoll"), [this] { OnFreeRoll(2); });
    OnClick(Child(tenBox, "btnRoll"), [this] { OnPaidRoll(3); });
    OnClick(Child(tenBox, "btnFreeRoll"), [this] { OnFreeRoll(3); });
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
    Show(result.get(), false);
}

void UITBoxes::Refresh() {
    if (const auto& b = TBoxRules::blue; b && Role::ssd) {
        const uint32_t wait = TBoxRules::BlueWait();
        const uint32_t used = Role::ssd->mTBoxRoll1.RollTimes;
        SetText(Child(blueBox, "RemainRollTimes"),
                ctt::remain_get_times() + " " +
                    std::to_string(used >= b->rt_max ? 0 : b->rt_max - used));
        const bool ready = TBoxRules::CanRoll();
        Show(Child(blueBox, "cdobj"), !ready);
        Show(Child(blueBox, "redpoint"), ready);
        if (!ready)
            SetText(Child(blueBox, "cdobj/Countdown"),
                    ReplaceAll(ctt::cd_reward(), "&", Util::GetTimeHMS(wait)));
        if (auto* btn = Child(blueBox, "btnRoll")
                            ? Child(blueBox, "btnRoll")->GetComponent<Button>()
                            : nullptr)
            btn->interactable = ready;
    }
    for (int box : {2, 3}) {
        const Ref<GameObject>& w = box == 2 ? singleBox : tenBox;
        if (!TBoxRules::Settings(box)) continue;
        const bool free = TBoxRules::HasFreeRoll(box);
        const bool freeKind = box == 2 || TBoxRules::Settings(box)->ndf > 0;
        Show(Child(w, "btnRoll"), !free);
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
    if (!TBoxRules::CanRoll()) return;
    Ref<UITBoxes> self(this);
    BattleAds::Look(
        [self] {
            if (BattleAds::ChkResult() != 0) return;
            std::optional<TBoxPrize> p = TBoxRules::OpenBlue();
            UITBoxes* b = self.get();
            if (!b) return;
            b->Refresh();
            if (p) b->ShowResult({*p}, false);
        },
        AdWhere::box);
}

void UITBoxes::OnPaidRoll(int box) {
    sound::Button();
    std::vector<TBoxPrize> got = TBoxRules::OpenPaid(box);
    Refresh();
    if (!got.empty()) ShowResult(got, box == 3);
}

void UITBoxes::OnFreeRoll(int box) {
    sound::Button();
    std::vector<TBoxPrize> got = TBoxRules::OpenFree(box);
    Refresh();
    if (!got.empty()) ShowResult(got, box == 3);
}

void UITBoxes::ShowResult(const std::vector<TBoxPrize>& prizes, bool ten) {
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
        Show(one->Find("itemDesc"), p.itemtype != 0);
        SetText(one->Find("itemDesc"), desc);
    }
    if (ten && many)
        for (int i = 0; i < 10; ++i) {
            GameObject* cell = many->Find("c" + std::to_string(i));
            Show(cell, size_t(i) < prizes.size());
            if (!cell || size_t(i) >= prizes.size()) continue;
            DrawPrize(cell, prizes[size_t(i)]);
            SetText(cell->Find("name"), PrizeName(prizes[size_t(i)]));
        }
    Show(result.get(), true);
}

}  // namespace qv
