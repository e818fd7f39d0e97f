/*
 * Runs the monthly card from two saved times, the purchase and the last claim. UpdateState derives
 * CanBuyYueKa and CanRecvDiamond from them and draws the result; it runs on enable, on a repeating
 * timer, and again before a purchase or a claim. OnBuyResult and Claim write the saved times,
 * while IfChargedMonthCard and CoinTimes answer from the table and the profile without needing a
 * widget.
 */
#include "store/shop/tbox_libao_yueka.h"

#include "persist/profile/ssd_pd.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"

namespace qv {

TBoxLiBaoYueKa* TBoxLiBaoYueKa::inst = nullptr;

namespace {
constexpr int kTag = 8203;
// Last second of the card, in 64 bits so the sum can't wrap. Callers check Role::ssd first, since
// it is dereferenced here.
uint64_t CardEnd(const YueKaSD& p) {
    return uint64_t(Role::ssd->mYueKa.BuyYueKaTime) + shop::HoursToSec(p.tiBuyYueKa);
}
}  // namespace

TBoxLiBaoYueKa::TBoxLiBaoYueKa() {
    inst = this;
}
TBoxLiBaoYueKa::~TBoxLiBaoYueKa() {
    if (inst == this) inst = nullptr;
    ProductRegistry::RemoveUI(this);
}

void TBoxLiBaoYueKa::Fields(FieldVisitor& v) {
    v.Field("rmb", rmb);
    v.Field("desc", desc);
    v.Field("cd", cd);
    v.Field("btnRecvDiamond", btnRecvDiamond);
}

bool TBoxLiBaoYueKa::IfChargedMonthCard() {
    const YueKaSD* p = StoreRows::yueka.get();
    if (!p || !Role::ssd) return false;
    const uint32_t now = shop::Now();
    // With a stored purchase time of 0 the end is just the card's length, so a clock near zero
    // would pass for a running card; times under 1000 are refused. The end second itself still
    // counts, matching `end < now` in UpdateState.
    return now >= 1000 && uint64_t(now) <= CardEnd(*p);
}

float TBoxLiBaoYueKa::CoinTimes() {
    const YueKaSD* p = StoreRows::yueka.get();
    return p && IfChargedMonthCard() ? p->lvlGetCoinTwice : 1.f;
}

void TBoxLiBaoYueKa::OnEnable() {
    ProductRegistry::AddUI(this);
    if (!StoreRows::yueka) return;
    if (!drawn_) Draw();
    UpdateState();
    // Cancelling first keeps a single timer under this tag.
    CancelInvoke(kTag);
    InvokeRepeating([this] { UpdateState(); }, 1.01f, 1.01f, kTag);
}

void TBoxLiBaoYueKa::OnDisable() {
    CancelInvoke(kTag);
}

void TBoxLiBaoYueKa::Draw() {
    const YueKaSD* p = StoreRows::yueka.get();
    if (!p) return;
    drawn_ = true;
    shop::SetText(rmb.get(), "¥" + std::to_string(p->nm));
    if (GameObject* t = rmb.get()) ProductRegistry::showPrice(*p, t->GetComponent<Text>());
    shop::SetText(desc.get(), shop::Lines(p->desc));
    // One handler each, set (never added), so one tap is one purchase.
    shop::OnTap(gameObject(), [this] { OnTapCard(); });
    shop::OnTap(btnRecvDiamond.get(), [this] { Claim(); });
}

void TBoxLiBaoYueKa::RefreshUI() {
    if (!StoreRows::yueka) return;
    // A redraw drops the old claim handler and clears drawn_, then Draw sets the texts and
    // handlers afresh.
    if (drawn_) {
        if (auto* b = btnRecvDiamond.get() ? btnRecvDiamond->GetComponent<Button>() : nullptr)
            b->ClearOnClick();
        drawn_ = false;
    }
    Draw();
    UpdateState();
}

void TBoxLiBaoYueKa::UpdateState() {
    const YueKaSD* p = StoreRows::yueka.get();
    if (!p || !Role::ssd) return;
    const uint32_t now = shop::Now();
    const uint64_t end = CardEnd(*p);
    CanBuyYueKa = end < now;
    GameObject* btn = btnRecvDiamond.get();
    GameObject* days = cd.get() ? cd->parent() : nullptr;
    if (!CanBuyYueKa) {
        const uint64_t next =
            uint64_t(Role::ssd->mYueKa.RecvDiamondTime) + shop::HoursToSec(p->tiRecvDiamond);
        // A claim time of 0 puts `next` far in the past, so the first claim is due at once.
        CanRecvDiamond = next < now;
        // Whole days, rounded down: 100000 seconds left shows 1, and the last 86399 seconds show
        // 0.
        shop::SetText(cd.get(), std::to_string((end - now) / 86400));
        shop::Show(days, true);
        shop::Show(btn, true);
        shop::Interactable(btn, CanRecvDiamond);
        shop::Show(shop::Child(btn, "rq"), CanRecvDiamond);
        shop::Show(shop::Child(btn, "cd"), !CanRecvDiamond);
        // Here next >= now, so the unsigned difference can't go below zero.
        if (!CanRecvDiamond)
            shop::SetText(shop::Child(btn, "cd"), Util::GetTimeHMS(uint32_t(next - now)));
    } else {
        CanRecvDiamond = false;
        shop::Show(days, false);
        shop::Show(btn, false);
    }
}

void TBoxLiBaoYueKa::OnTapCard() {
    // The flags may be as old as the last timer tick, so they are worked out again before buying.
    UpdateState();
    YueKaSD* p = StoreRows::yueka.get();
    if (p && CanBuyYueKa && IPAManager::inst) IPAManager::inst->buy(p, 0);
}

bool TBoxLiBaoYueKa::Claim() {
    UpdateState();
    const YueKaSD* p = StoreRows::yueka.get();
    if (!p || !CanRecvDiamond || !Role::ssd) return false;
    auto& s = *Role::ssd;
    s.AddDiamond(p->dcp);
    s.mYueKa.RecvDiamondTime = shop::Now();
    s.mYueKa.ondirty();
    CanRecvDiamond = false;
    // Hidden until the next UpdateState, which shows it again with the countdown.
    shop::Show(btnRecvDiamond.get(), false);
    shop::Message(ctt::gmwc(), ctt::ydxbs(), std::to_string(p->dcp));
    return true;
}

void TBoxLiBaoYueKa::OnBuyResult(bool succ) {
    if (!succ || !Role::ssd) return;
    // The new time replaces the old one, so time left on a card is not added to the new card.
    Role::ssd->mYueKa.BuyYueKaTime = shop::Now();
    Role::ssd->mYueKa.ondirty();
    DataReport::RbLiBaoMonthCard(true);
    if (inst) {
        inst->CanBuyYueKa = false;
        inst->UpdateState();
    }
}

}  // namespace qv
