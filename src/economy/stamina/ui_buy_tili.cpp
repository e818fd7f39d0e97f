/*
 * Sells stamina for diamonds or for a watched ad, and holds the settings row that the stamina
 * timer reads too. Load checks the row and keeps a copy; the screen's labels, prices and grants
 * all read their cells from that copy. Both ways of buying end in Granted, which adds the stamina
 * and shows the message.
 */
#include "economy/stamina/ui_buy_tili.h"

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "persist/profile/ssd_pd.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "shell/sound_out.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/game_time.h"
#include "shell/tables/table_check.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIBuyTiLi* UIBuyTiLi::inst = nullptr;
std::unique_ptr<SdRecord> UIBuyTiLi::sdata;

namespace {
int A(const char* col) {
    int32_t v = 0;
    if (UIBuyTiLi::sdata) Util::parser(v, col, *UIBuyTiLi::sdata);
    return v;
}
// Adds the amount in the given column. Role::ssd must exist; both callers check it.
void Granted(const char* col) {
    auto& s = *Role::ssd;
    s.AddTiliNoUpLimit(A(col));
    // At the cap or above, the recovery clock restarts, so time already run does not count toward
    // a later point.
    if (s.mTili >= Role::TiliMax()) s.SetTiliGetPreTime(Util::get_game_time_sec());
    UIMsgBox::ShowChkBox(ctt::buytili(), ReplaceAll(ctt::gettili(), "&", std::to_string(A(col))),
                         ctt::queding(), nullptr);
}
void SetLabel(GameObject* root, const char* path, const std::string& s) {
    GameObject* g = root ? root->Find(path) : nullptr;
    if (auto* t = g ? g->GetComponent<Text>() : nullptr) t->SetText(s);
}
void Wire(GameObject* root, const char* path, std::function<void()> fn) {
    GameObject* g = root ? root->Find(path) : nullptr;
    if (auto* b = g ? g->GetComponent<Button>() : nullptr) b->SetOnClick(std::move(fn));
}
}  // namespace

void UIBuyTiLi::Load(const SdTable& t) {
    const SdRecord* r = t.Find(id);
    if (!r) {
        sdata.reset();
        return;
    }
    // Every chapter start takes stamina: a bad cell stops the load.
    const RowCells c("tboxes", id, *r);
    for (const char* col : {"a1", "a2", "a3", "a6"}) c.Int(col);
    c.Int("a4", 1);
    // At least 1, because TiliAddTimer divides by this interval.
    c.Int("a5", 1, INT32_MAX);
    sdata = std::make_unique<SdRecord>(*r);
}

int UIBuyTiLi::TiliMax() {
    if (!sdata) return 1;
    return A("a4");
}

UIBuyTiLi::UIBuyTiLi() {
    inst = this;
}
UIBuyTiLi::~UIBuyTiLi() {
    if (inst == this) inst = nullptr;
}

void UIBuyTiLi::OnEnable() {
    sound::Page();
    AdOfferLook::Refresh(gameObject()->Find("r/b"));
    // Without settings `inited` stays false, so the buttons and labels are set up at a later
    // opening, once the row is there.
    if (inited || !sdata) return;
    inited = true;
    GameObject* me = gameObject();
    Wire(me, "c", [me] { me->SetActive(false); });
    Wire(me, "l/b", [] { BuyWithDiamonds(); });
    Wire(me, "r/b", [] { BuyWithAd(); });
    SetLabel(me, "l/n", "X" + std::to_string(A("a1")));
    SetLabel(me, "l/b/n", "X" + std::to_string(A("a2")));
    SetLabel(me, "r/n", "X" + std::to_string(A("a3")));
}

bool UIBuyTiLi::BuyWithDiamonds() {
    if (!sdata || !Role::ssd) return false;
    auto& s = *Role::ssd;
    const int price = A("a2");
    // The charge itself checks the balance: when it refuses, nothing has been taken and nothing is
    // granted.
    if (!s.ChargeDiamond(price)) {
        UIErrorTip::onErrTip(UIErrorTip::kNoDiamonds);
        return false;
    }
    Granted("a1");
    DataReport::RbBuyTili("gem");
    return true;
}

void UIBuyTiLi::BuyWithAd() {
    if (!sdata || !adoffer::Available()) return;
    BattleAds::Look(
        [] {
            // Checked again when the ad ends, since the profile or the settings may have changed
            // while it ran.
            if (BattleAds::ChkResult() != 0 || !Role::ssd || !sdata) return;
            Granted("a3");
            DataReport::RbBuyTili("ad");
        },
        AdWhere::get_tili);
}

}  // namespace qv
