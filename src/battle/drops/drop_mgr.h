#pragma once
// DropMgr: what dying monsters leave behind. Coins, hero experience and
// items go into a pending pool at once and small models are laid on rings
// around the corpse; nothing reaches the profile until the level ends, when
// CollectDrop credits the pool in one step (coins and items to the profile,
// experience to the hero's in-battle level) and sends the models flying to
// the hero; what a level gained does is HeroLevelUp's (battle/run).
//
// DropCoinTimes and SkillUpExpAddPercent follow the "dct" and "expp_add"
// modifiers applied to the hero (equipment, talents, perks); they start at
// 1 and 0 and nothing else resets them, so Init after the hero was dressed
// keeps what the equipment gave.
//
// Lifetime: one static DropPool for the whole process; the pool lives for one
// level (cleared at level entry and when the chapter is left). Drop models
// are scene objects held by Ref. Threading: main thread only.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/signal.h"
#include "shell/tables/sd_table.h"

namespace qv {

class Actor;

// The pending pool of one level and the drop models: one object, written
// only by DropMgr.
struct DropPool {
    static constexpr int kScratchSlots = 300;

    int mCoins = 0;
    int mSkillExps = 0;
    std::vector<int> mItems;
    std::vector<Ref<GameObject>> DropModels;
    std::shared_ptr<const TemplateRes> CoinModel, ExpModel;
    // Every row key of the item table, in table order (each drops with the
    // same chance), and the drop model of each.
    std::vector<int> ItemsForDrop;
    std::map<int, std::shared_ptr<const TemplateRes>> ItemModels;
    // Scratch list of the models to place for one death.
    std::array<std::shared_ptr<const TemplateRes>, kScratchSlots> dropmodels;

    float DropCoinTimes = 1.f;
    float SkillUpExpAddPercent = 0.f;
};

class DropMgr {
  public:
    static constexpr int kScratchSlots = DropPool::kScratchSlots;

    static const DropPool& pool();
    // The fields under their own names, read-only.
    static const int& mCoins;
    static const int& mSkillExps;
    static const std::vector<int>& mItems;
    static const std::vector<Ref<GameObject>>& DropModels;
    static const std::shared_ptr<const TemplateRes>&CoinModel, &ExpModel;
    static const std::vector<int>& ItemsForDrop;
    static const std::map<int, std::shared_ptr<const TemplateRes>>& ItemModels;
    static const std::array<std::shared_ptr<const TemplateRes>, kScratchSlots>& dropmodels;
    static const float& DropCoinTimes;
    static const float& SkillUpExpAddPercent;
    // Tests only: the pool to set up a case directly.
    static DropPool& StateForTests();

    // Start-up, after the tables load: clear, the item list from the "items"
    // table, the coin and experience models.
    static void Init();
    // Builds ItemsForDrop and ItemModels from an item table.
    static void InitItems(const SdTable& items);
    // The final death of a unit: its drops into the pool and onto the ground.
    static void TryDrop(Actor& a);
    // Credits the pool at the end of a level.
    static void CollectDrop();
    // Emitted whenever the pool is emptied without being credited. A test
    // hook: only tests listen.
    static Signal<> poolCleared;
    // Empties the pool and destroys every drop model.
    static void clear();

    // The steps of TryDrop; count is the number of scratch slots filled.
    static void DropCoin(int coins, int& count);
    static void DropExp(int exps, int& count);
    static void DropItem(float rate, int& count);
    static void DropModel(const Vec3& center, int count);
    // Where the n-th model (from 0) of one death lies relative to the corpse.
    static Vec3 RingOffset(int n);

    // A drop model by resource path: the path itself, else the template of
    // the same name under "Prefabs/drops/". None when neither exists.
    static std::shared_ptr<const TemplateRes> LoadModel(const std::string& path);

    // Connects the dct and expp_add modifier targets.
    static void ConnectModifiers();

  private:
    static void Roll(float rate, int& count);
};

}  // namespace qv
