/*
 * Offers one limited-time pack at a time and grants its contents once it is paid for. Loader turns
 * the configuration into the static activity map and its order list; after that TimeUpdate drives
 * Update1, which picks the pack and has Offer draw it. OnPay starts the purchase and OnBuyResult
 * grants it, then runs Update1 again to choose the next offer. The configuration state and the
 * activities are static and outlive the component, while the pack on offer and the one being paid
 * for belong to the instance.
 */
#include "store/activity/ui_activity_pay.h"

#include <algorithm>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "progression/menu/main_view.h"
#include "services/analytics/data_report.h"
#include "services/config/remote_configs.h"
#include "shell/static_data_mgr.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIActivityPay* UIActivityPay::inst = nullptr;
bool UIActivityPay::binit = false;
std::map<uint32_t, UIActivityPay::activity> UIActivityPay::activity::all;
std::vector<uint32_t> UIActivityPay::activity::order;

namespace {
// Waiting holds Loader in its loop; Ready means gPays may be read, even if it holds no packs;
// Failed ends the loading with nothing on offer.
enum class Cfg { Waiting, Ready, Failed };
Cfg gCfg = Cfg::Waiting;
Json gPays;

pd::ActivityPay* Pdata() {
    return Role::LvlProgress ? &Role::LvlProgress->mActivePay : nullptr;
}

GameObject* ActivityButton() {
    return MainView::inst ? MainView::inst->activityPay.get() : nullptr;
}

}  // namespace

UIActivityPay::UIActivityPay() {
    inst = this;
}
UIActivityPay::~UIActivityPay() {
    // Only the registered instance clears the pointer, so destroying an older one leaves a newer
    // one reachable.
    if (inst == this) inst = nullptr;
}

void UIActivityPay::Fields(FieldVisitor& v) {
    v.Field("ui", ui);
    v.Field("btnPay", btnPay);
    v.Field("btnClose", btnClose);
    v.Field("slots", slots);
}

// A call made before Loader runs takes the place of the remote configuration, because Loader polls
// only while the state is Waiting.
void UIActivityPay::Configure(std::optional<Json> pays) {
    if (pays) {
        gPays = std::move(*pays);
        gCfg = Cfg::Ready;
    } else {
        gPays = Json();
        gCfg = Cfg::Failed;
    }
}

void UIActivityPay::Reset() {
    gCfg = Cfg::Waiting;
    gPays = Json();
    binit = false;
    // The map and the order list are cleared together: Update1 looks up each listed id with
    // operator[], which would create a blank activity for an id missing from the map.
    activity::all.clear();
    activity::order.clear();
}

// Runs once per activity, from Update1, after regtime has been set, because the resulting window
// is stored and not worked out again.
void UIActivityPay::activity::initTime() {
    sr = StoreRows::ActivityPrice(sd.pid);
    // Set before parsing, so a window that does not parse is logged once and not on every update;
    // its times then stay 0.
    bInitTime = true;
    const pd::ActivityPay* p = Pdata();
    auto w = ActivitySD::ParseWindow(sd.dt, sd.ot, p ? p->regtime : 0);
    if (!w) {
        log::Error("activity " + std::to_string(sd.id) + ": window \"" + sd.ot +
                   "\" does not parse");
        return;
    }
    start_time = w->start;
    end_time = w->end;
}

// Both ends of the window are inclusive, and an activity without a price row is not shown. With
// buyc 2 the pack is on offer after 0 or 1 purchases and gone after the second.
bool UIActivityPay::activity::canshow() const {
    if (!sr) return false;
    const uint32_t now = shop::Now();
    const pd::ActivityPay* p = Pdata();
    const uint32_t bought = p ? p->getPayTimes(sd.id) : 0;
    return now >= start_time && now <= end_time && bought < sd.buyc;
}

void UIActivityPay::Init() {
    UIActivityPay* self = inst;
    if (!self) return;
    self->gameObject()->SetActive(true);
    shop::Show(self->ui.get(), false);
    // The button stays hidden until Update1 finds an activity that can be shown.
    shop::Show(ActivityButton(), false);
    shop::OnTap(self->btnPay.get(), [self] { self->OnPay(); });
    shop::OnTap(self->btnClose.get(), [self] { shop::Show(self->ui.get(), false); });
    self->StartRoutine(self->Loader());
}

Routine UIActivityPay::Loader() {
    // The configuration file comes from the remote-config loader, unless a
    // caller has given the definitions already.
    while (gCfg == Cfg::Waiting) {
        if (RemoteConfigs::LoadConfigCmpt) {
            if (!RemoteConfigs::msConfig) {
                Configure(std::nullopt);
            } else {
                // A configuration that arrived without pack definitions is stored as an empty
                // list, which counts as Ready and not as Failed.
                const Json* pays = RemoteConfigs::ActivePays();
                Configure(pays ? *pays : Json::array());
            }
            break;
        }
        co_await next_frame();
    }
    if (gCfg == Cfg::Failed) {
        log::Info("activity packs: the configuration failed to load; none on offer");
        co_return;
    }
    if (!gPays.is_array() || gPays.empty()) co_return;
    ActivitySD::Known known;
    known.price = [](uint32_t pid) { return StoreRows::ActivityPrice(pid) != nullptr; };
    known.equip = [](uint32_t id) { return EquipSD::table.Contains(int32_t(id)); };
    known.material = [](uint32_t id) {
        const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table("items") : nullptr;
        return t && t->Contains(int32_t(id));
    };
    for (ActivitySD& sd : ActivitySD::Read(gPays, known)) {
        // The activities outlive the component, so a second Init keeps the existing entries with
        // their windows and adds no id twice.
        if (activity::all.count(sd.id)) continue;
        const uint32_t id = sd.id;
        activity a;
        a.sd = std::move(sd);
        activity::all.emplace(id, std::move(a));
        activity::order.push_back(id);
    }
    // Opens the gate in Update1, which does nothing while there are no activities.
    binit = !activity::all.empty();
}

void UIActivityPay::TimeUpdate() {
    if (inst) inst->Update1();
}

void UIActivityPay::Update1() {  // NOLINT(bugprone-virtual-near-miss)
    if (!binit || !IPAManager::Ready()) return;
    pd::ActivityPay* p = Pdata();
    // Must come before any initTime below, since day-counted windows start from this value. It is
    // written only while still 0, so later updates do not move the windows.
    if (p && p->regtime == 0) p->SetRegTime(shop::Now());
    // An offer that is still valid is kept without redrawing, even if an activity earlier in the
    // order has opened meanwhile. Otherwise the search starts again from the first.
    if (mCurrentShow) {
        auto it = activity::all.find(mCurrentShow);
        if (it != activity::all.end() && it->second.canshow()) return;
        mCurrentShow = 0;
    }
    for (uint32_t id : activity::order) {
        activity& a = activity::all[id];
        if (!a.bInitTime) a.initTime();
        if (a.canshow()) {
            mCurrentShow = id;
            Offer(a);
            break;
        }
    }
    GameObject* btn = ActivityButton();
    if (!mCurrentShow) {
        shop::Show(btn, false);
        return;
    }
    shop::Show(btn, true);
    // The handler looks the activity up when tapped, not when installed, so the price shown
    // belongs to the pack on offer at that moment.
    shop::OnTap(btn, [this] {
        shop::Show(ui.get(), true);
        auto it = activity::all.find(mCurrentShow);
        if (it != activity::all.end() && it->second.sr)
            if (GameObject* t = shop::Child(btnPay.get(), "Text"))
                ProductRegistry::showPrice(*it->second.sr, t->GetComponent<Text>());
    });
}

void UIActivityPay::Offer(const activity& a) {
    // With 3 items and 4 slots the last slot is hidden; with 5 items and 4 slots the fifth is not
    // drawn, though OnBuyResult still grants it.
    const size_t n = std::min(a.sd.items.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* s = slots[i].get();
        if (!s) continue;
        shop::Show(s, i < n);  // slots past the item count stay hidden
        if (i >= n) continue;
        if (GameObject* t = s->Find("t"))
            t->transform().SetSiblingIndex(int(s->children().size()) - 1);
        const auto& it = a.sd.items[i];
        UIMsgBox::DrawItemSlot(s, it.type, int(it.id), int(it.c));
        UIMsgBox::NameOnTap(s, it.type, int(it.id));  // a tap names what the pack holds
    }
}

void UIActivityPay::OnPay() {
    // Still waiting for the store, or it answered and cannot sell: say which.
    if (!IPAManager::Ready()) {
        UIErrorTip::onErrTip(IPAManager::Answered() ? ctt::billing() : ctt::ProductsRequesting());
        return;
    }
    auto it = activity::all.find(mCurrentShow);
    if (mCurrentShow == 0 || it == activity::all.end() || !it->second.sr) return;
    if (!BagTakes(it->second)) return;  // before anything is paid
    // Remembered for a result that arrives with goodsId 0 and so does not name its pack.
    paying = mCurrentShow;
    IPAManager::inst->buy(const_cast<ActivityPriceSD*>(it->second.sr), it->second.sd.id);
    shop::Show(ui.get(), false);
}

// Equipment needs room for each single piece, materials are passed by id without their count, and
// currencies need no room. Items "e" x2, "e" x1 and "m" id 7 x50 give 3 pieces and the list {7}.
bool UIActivityPay::BagTakes(const activity& a) {
    int pieces = 0;
    std::vector<int32_t> materials;
    for (const auto& it : a.sd.items) {
        if (it.type == "e") pieces += int(it.c);
        if (it.type == "m") materials.push_back(int32_t(it.id));
    }
    return shop::BagTakes(pieces, materials);
}

void UIActivityPay::OnBuyResult(bool succ, uint32_t goodsId) {
    UIActivityPay* self = inst;
    if (!succ || !self) return;
    // A result that names its pack overrides `paying`, so it can be granted without an OnPay by
    // this instance. An id that matches no activity is ignored and leaves `paying` as it was.
    if (goodsId != 0) {
        if (!activity::all.count(goodsId)) return;
        self->paying = goodsId;
    }
    auto found = activity::all.find(self->paying);
    if (self->paying == 0 || found == activity::all.end()) return;
    const activity& a = found->second;
    self->paying = 0;  // one result, one grant
    // All or nothing: the bag takes every piece and material, or nothing is
    // granted and the pack stays unbought.
    if (!BagTakes(a)) {
        log::Error("activity pack " + std::to_string(a.sd.id) +
                   ": no place in the bag; nothing granted");
        return;
    }
    std::vector<UIMsgBox::ItemBoxC> lines;
    auto* s = Role::ssd.get();
    for (const auto& it : a.sd.items) {
        const int c = int(it.c), id = int(it.id);
        if (it.type == "d") {
            if (s) s->AddDiamond(c);
            lines.push_back({"d", 0, c});
        } else if (it.type == "c") {
            if (s) s->AddCoin(c);
            lines.push_back({"c", 0, c});
        } else if (it.type == "e") {
            if (Role::bag)
                for (int k = 0; k < c; ++k) Role::bag->Add2bag(std::make_shared<dbEquip>(id, 0));
            lines.push_back({"e", id, c});
        } else if (it.type == "m") {
            if (Role::bag) Role::bag->AddItem2bag(id, c);
            lines.push_back({"m", id, c});
        }
    }
    UIMsgBox::ShowGetItemsBox(lines);
    DataReport::RbActivePay(true, int(a.sd.pid));
    shop::Show(self->ui.get(), false);
    // The purchase is recorded before Update1, which checks the offer against the purchase count
    // and so can replace or hide a used-up pack without waiting for the next TimeUpdate.
    if (pd::ActivityPay* p = Pdata()) p->onPayOne(a.sd.id);
    self->Update1();
}

}  // namespace qv
