/*
 * Gathers what dying actors drop during a run and credits it to the profile when the pool is
 * collected. Each death adds coins, experience and items to one shared pool and lists their models
 * in a short scratch array, from which they are placed in rings around the body. Collecting sends
 * the models flying, applies the bonuses, pays the profile and empties the totals. Modifiers
 * change the coin and experience rates held in the same pool.
 */
#include "battle/drops/drop_mgr.h"

#include <cmath>

#include "battle/drops/drop_collect.h"
#include "battle/run/battle_run.h"
#include "battle/run/menu_and_store.h"
#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/static_data_mgr.h"

namespace qv {

namespace {
// The pool: DropMgr's alone to write.
DropPool gPool;
}  // namespace

// Read-only views of the pool's own fields, so readers see each change at once. The pool is
// defined above them in this file and is therefore constructed before they bind.
const int& DropMgr::mCoins = gPool.mCoins;
const int& DropMgr::mSkillExps = gPool.mSkillExps;
const std::vector<int>& DropMgr::mItems = gPool.mItems;
const std::vector<Ref<GameObject>>& DropMgr::DropModels = gPool.DropModels;
const std::shared_ptr<const TemplateRes>& DropMgr::CoinModel = gPool.CoinModel;
const std::shared_ptr<const TemplateRes>& DropMgr::ExpModel = gPool.ExpModel;
const std::vector<int>& DropMgr::ItemsForDrop = gPool.ItemsForDrop;
const std::map<int, std::shared_ptr<const TemplateRes>>& DropMgr::ItemModels = gPool.ItemModels;
const std::array<std::shared_ptr<const TemplateRes>, DropMgr::kScratchSlots>& DropMgr::dropmodels =
    gPool.dropmodels;
const float& DropMgr::DropCoinTimes = gPool.DropCoinTimes;
const float& DropMgr::SkillUpExpAddPercent = gPool.SkillUpExpAddPercent;
Signal<> DropMgr::poolCleared;

const DropPool& DropMgr::pool() {
    return gPool;
}

DropPool& DropMgr::StateForTests() {
    return gPool;
}

namespace {
constexpr int kRingSteps[] = {40, 30, 20, 10, 5, 3};
constexpr int kRingStepCount = int(sizeof(kRingSteps) / sizeof(kRingSteps[0]));

}  // namespace

// Tries the path as given, then its last part under the drops folder: "dropModel/coin" falls back
// to "Prefabs/drops/coin". Null when neither is a template.
std::shared_ptr<const TemplateRes> DropMgr::LoadModel(const std::string& path) {
    if (path.empty()) return nullptr;
    Resources& res = Resources::Get();
    if (res.KindOf(path) == ResKind::Template) return res.Template(path);
    const auto slash = path.find_last_of('/');
    const std::string alt =
        "Prefabs/drops/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (res.KindOf(alt) == ResKind::Template) return res.Template(alt);
    return nullptr;
}

void DropMgr::InitItems(const SdTable& items) {
    gPool.ItemsForDrop.clear();
    gPool.ItemModels.clear();
    for (const auto& [key, row] : items) {
        gPool.ItemsForDrop.push_back(key);
        auto model = LoadModel(row.Get("dropmodel"));
        if (!model) log::Error("item " + std::to_string(key) + ": no drop model");
        // A missing model is stored as null: the item can still be rolled and credited, it just
        // shows nothing on the ground.
        gPool.ItemModels[key] = std::move(model);
    }
}

void DropMgr::Init() {
    clear();
    // The materials as their receiver holds them (empty before tables load).
    InitItems(ItemSD::table);
    gPool.CoinModel = LoadModel("dropModel/coin");
    gPool.ExpModel = LoadModel("dropModel/exp");
    if (!gPool.CoinModel || !gPool.ExpModel)
        log::Error("drop models for coins or experience missing");
}

void DropMgr::clear() {
    // Emitted before anything is reset, while the totals and models are still in the pool.
    poolCleared.Emit();
    gPool.mCoins = 0;
    gPool.mSkillExps = 0;
    gPool.mItems.clear();
    for (auto& s : gPool.dropmodels) s.reset();
    // The list is taken out and emptied before the models are destroyed, so the pool never lists a
    // model that is being destroyed.
    const auto models = std::move(gPool.DropModels);
    gPool.DropModels.clear();
    if (Engine::Exists())
        for (const auto& m : models)
            if (GameObject* go = m.get()) Engine::Get().Destroy(go);
}

// Must run first for a death: it writes slot 0 and sets the count to 1 instead of adding to it.
// The ad boost doubles the already whole amount: 10 coins at a rate of 1.5 give 15, or 30 boosted.
void DropMgr::DropCoin(int coins, int& count) {
    if (coins <= 0) return;
    const int x = Whole(float(coins) * gPool.DropCoinTimes);
    gPool.mCoins += BattleRun::adBoosted ? 2 * x : x;
    gPool.dropmodels[0] = gPool.CoinModel;
    count = 1;
}

void DropMgr::DropExp(int exps, int& count) {
    if (exps <= 0) return;
    gPool.mSkillExps += exps;
    if (count < kScratchSlots) gPool.dropmodels[std::size_t(count++)] = gPool.ExpModel;
}

// A draw at or above the rate drops nothing, so at 0.25 a draw of 0.3 fails. A hit then picks
// evenly from the droppable items. The item is pooled even when no scratch slot is left for its
// model.
void DropMgr::Roll(float rate, int& count) {
    if (rnd::Value() >= rate) return;
    const int idx = rnd::RangeInt(0, int(gPool.ItemsForDrop.size()));
    const int id = gPool.ItemsForDrop[std::size_t(idx)];
    gPool.mItems.push_back(id);
    if (count < kScratchSlots) {
        auto it = gPool.ItemModels.find(id);
        gPool.dropmodels[std::size_t(count++)] =
            it == gPool.ItemModels.end() ? nullptr : it->second;
    }
}

// The ad boost adds a second, independent roll, so one death can yield two items. An empty item
// list returns before the roll indexes it.
void DropMgr::DropItem(float rate, int& count) {
    if (gPool.ItemsForDrop.empty()) return;
    if (BattleRun::adBoosted) Roll(rate, count);
    Roll(rate, count);
}

// Walks n steps round the circle, moving outward after each full turn. The first ring holds nine
// places 40 degrees apart at radius 0.5, so n = 5 lies at 200 degrees, while n = 9 completes the
// turn and starts the next ring at angle 0, radius 0.8, in steps of 30. Past the last entry the
// step stays at 3 degrees.
Vec3 DropMgr::RingOffset(int n) {
    int ring = 0, angle = 0;
    for (int i = 0; i < n; ++i) {
        angle += kRingSteps[ring < kRingStepCount ? ring : kRingStepCount - 1];
        if (angle >= 360) {
            ++ring;
            angle = 0;
        }
    }
    const float radius = 0.5f + 0.3f * float(ring);
    const float rad = float(angle) * 3.14159265358979f / 180.f;
    return Vec3(det::Cos(rad), 0.f, det::Sin(rad)) * radius;
}

void DropMgr::DropModel(const Vec3& center, int count) {
    if (!Engine::Exists()) return;
    if (count > kScratchSlots) count = kScratchSlots;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        auto tpl = gPool.dropmodels[std::size_t(i)];
        if (!tpl) continue;  // absent entries do not move the angle
        GameObject* go = Engine::Get().Instantiate(*tpl);
        if (!go) continue;
        gPool.DropModels.emplace_back(go);
        go->transform().setPosition(center + RingOffset(placed++));
    }
}

void DropMgr::TryDrop(Actor& a) {
    if (!a.canDieDrop) return;
    const Vec3 center = a.transform().position();
    const AAttri& c = a.mCurAttri;
    const int coins = Whole(c.getv(AAttri::drop_coin));
    const int exps = Whole(c.getv(AAttri::drop_exp));
    const float itemRate = c.getv(AAttri::drop_item_rate);
    // The scratch slots are shared by all deaths, so they start empty here and are released again
    // after the models are placed.
    for (auto& s : gPool.dropmodels) s.reset();
    int count = 0;
    DropCoin(coins, count);
    DropExp(exps, count);
    DropItem(itemRate, count);
    DropModel(center, count);
    for (int i = 0; i < count && i < kScratchSlots; ++i) gPool.dropmodels[std::size_t(i)].reset();
}

// Pays out the pool. The models only show the pickup; the amounts are credited here at once,
// without waiting for them to arrive.
void DropMgr::CollectDrop() {
    for (const auto& m : gPool.DropModels) {
        GameObject* go = m.get();
        if (!go) continue;
        DropCollect* dc = go->GetComponent<DropCollect>();
        if (!dc) dc = go->AddComponent<DropCollect>();
        dc->setEnabled(true);
    }
    const int E = gPool.mSkillExps;
    if (MenuAndStore* ms = Seam<MenuAndStore>::get(); ms && ms->MonthCardActive()) {
        const float f = ms->MonthCardCoinTimes();
        // Adds only the part above the base: 100 coins at a factor of 1.5 gain 50. This comes
        // before the credit, so the profile and the run's totals both include it.
        gPool.mCoins += Whole(float(gPool.mCoins) * (f - 1.f));
    }
    gPool.mSkillExps += Whole(float(E) * gPool.SkillUpExpAddPercent);

    if (Role::ssd)
        Role::ssd->AddCoin(gPool.mCoins);
    else if (gPool.mCoins != 0)
        log::Error("drops: no profile to credit coins to");
    Role::SetCurExp(Role::CurExp() + gPool.mSkillExps);
    for (int id : gPool.mItems) {
        if (!Role::bag || !Role::bag->AddItem2bag(id, 1))
            log::Error("drops: item " + std::to_string(id) + " not added to the bag");
    }
    // Copied out before the reset because the run's totals need them afterwards. With the pool
    // emptied, a second collect does not pay the same drops again.
    const int coins = gPool.mCoins;
    const std::vector<int> items = std::move(gPool.mItems);
    gPool.mSkillExps = 0;
    gPool.mCoins = 0;
    gPool.mItems.clear();
    BattleRun::AddTotals(coins, items);
}

void DropMgr::ConnectModifiers() {
    auto& t = ModifierTargets::inst();
    // The coin rate is replaced, not stacked, and removing the modifier returns it to 1.
    t.Connect(AAttri::dct, [](AttriUnit&, const amodifier& m, bool inv) {
        gPool.DropCoinTimes = inv ? 1.f : m.v.f;
    });
    // Experience bonuses add up, and each removal subtracts its own share: 0.2 and 0.3 together
    // give 0.5, so 100 experience becomes 150 on collecting.
    t.Connect(AAttri::expp_add, [](AttriUnit&, const amodifier& m, bool inv) {
        gPool.SkillUpExpAddPercent += inv ? -m.v.f : m.v.f;
    });
}

}  // namespace qv
