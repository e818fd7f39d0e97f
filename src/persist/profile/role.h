#pragma once
// Role: the player's profile. Currencies, stamina and timers (`ssd`), chapter
// progress (`LvlProgress`), the bag (`bag`), and the state of the current run
// (chapter, level, mode, in-battle experience). LoadDatas creates the profile
// records, loads them from the save files or starts a new profile from the
// "borth" table, builds the hero and starts the save thread.
//
// The hero unit and the stamina rules belong to later subsystems: the profile
// asks them through the seams below (HeroBuilder, StaminaCap); displays
// listen to Role::changed; balances are reported to analytics.
//
// Lifetime: one Role component in the launcher scene (static `Inst`, set in
// the constructor); the profile records are static and live from LoadDatas to
// the end of the process (a second LoadDatas replaces them).
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/seam.h"
#include "platform/core/signal.h"

namespace qv {

class dbEquip;
class LocalSave;

class Role : public Component {
  public:
    QV_COMPONENT(Role)
    class ssd_pd;
    class lvlprg_pd;
    class baggage_pd;

    static Role* Inst;

    // Equipment slots.
    static constexpr int stype_gun = 0, stype_cloth = 1, stype_ring1 = 2, stype_ring2 = 3,
                         stype_pet1 = 4, stype_pet2 = 5;
    static constexpr int EquipSlotNum = 6, BagEquipSlotNum = 600, ChaiLiaoSlotNum = 5;

    enum class ELvlStat { unlock = 0, passed = 1, locked = 2 };

    // The profile records (none before LoadDatas).
    static std::unique_ptr<LocalSave> localSave;
    static std::unique_ptr<ssd_pd> ssd;
    static std::unique_ptr<baggage_pd> bag;
    static std::unique_ptr<lvlprg_pd> LvlProgress;

    // The current run (not saved).
    static int32_t CurChapter, CurLevel, CurMode, CurHeroLevel;
    static int32_t CurExp() { return mSkillLvlUpExp; }
    // Stores the in-battle experience, recomputes CurHeroLevel and refreshes
    // the battle screen's experience bar.
    static void SetCurExp(int32_t v);
    // CurExp / threshold of the "levelup" table (sets CurHeroLevel).
    static float GetExpProgress();

    // Progress queries (mode 0 normal, otherwise hard); see lvlprg_pd.
    static bool LvlPassed(int c, int l, int mode);
    static int GetLvlStat(int c, int l);
    static int GetCanFireChapter(int mode);
    static ELvlStat GetChapterStat(int c, int mode);

    // Profile load (start-up): `cb` gets 0 on success and 1 on failure.
    static void LoadDatas(const std::function<void(int)>& cb);
    // A new profile's currencies, hero and stamina from the "borth" row.
    static void InitSSDFromBD();
    // A new profile's bag from the "borth" row, in column order: "bag_equip..."
    // puts a new level-0 piece into the bag; else "equip..." places one with
    // Add2Equip (worn later, by Init); else "bag_item..." reads "material
    // id,count" (two numbers, truncated) and adds it when the id is not 0.
    // An unknown piece throws.
    static void InitBagFromBD();
    // After loading: account level, hero, save thread.
    static void Init();

    // What the hero builder gets: the hero row, the worn pieces in slot order
    // (occupied slots only), the development-mode skills of the "borth" row
    // and the talent levels.
    struct HeroBuild {
        int32_t heroId = 0;
        std::vector<std::pair<int, dbEquip*>> equips;
        std::vector<int32_t> devSkills;
        std::vector<uint32_t> inbornLvls;
    };
    // Which shown value changed (displays listen to `changed`).
    enum class Shown { Tili, Coin, Diamond, AccountLvl, HeroExp };
    static Signal<Shown> changed;
    static int32_t TiliMax();
    static void Changed(Shown what);
    static void ErrorTip(const std::string& text);

    // Destroys the profile records (tests, and a second LoadDatas).
    static void ResetProfile();

    // Writes every pending change of the profile files now, waiting for the
    // save thread (nothing when the save thread is not running).
    static void FlushSaves();

    Role();
    ~Role() override;
    // The per-frame step saves one file per frame; changes still pending
    // when the game quits or goes to the background are written here.
    void OnApplicationQuit() override { FlushSaves(); }
    void OnApplicationPause(bool paused) override {
        if (paused) FlushSaves();
    }

  private:
    static int32_t mSkillLvlUpExp;
};

// What the profile asks of the combat subsystem: create the hero from
// `b.heroId`, dress him (equipment, development skills, talents), hide him
// and keep him across scene loads. False when the hero cannot be made, which
// fails the profile load. Without a provider the profile has no hero.
struct HeroBuilder {
    virtual ~HeroBuilder() = default;
    virtual bool CreateHero(const Role::HeroBuild& b) = 0;
};
QV_SEAM(HeroBuilder, "creates and dresses the hero from the profile");

// What the profile asks of the stamina rules: the stamina cap. Without a
// provider: row 100 column "a4" of the loaded "tboxes" table, or 1.
struct StaminaCap {
    virtual ~StaminaCap() = default;
    virtual int32_t TiliMax() = 0;
};
QV_SEAM(StaminaCap, "the stamina cap");

}  // namespace qv
