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

#include "platform/core/field_visitor.h"
#include "platform/core/seam.h"
#include "platform/core/signal.h"

namespace qv {

class dbEquip;
class Item;
class LocalSave;

// Where the player is: the chapter, level and mode of the current run and
// the hero's level and experience in it (not saved). One object owned by
// Role, written only through Role's setters below, read through const names.
struct RoleCurrent {
    int32_t CurChapter = 1, CurLevel = 1, CurMode = 0, CurHeroLevel = 1;
    int32_t mSkillLvlUpExp = 0;
};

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

    // The profile records (none before LoadDatas): one object of Role's.
    // Which records are loaded is Role's alone to change (LoadDatas,
    // ResetProfile); what they hold changes through their own operations.
    struct Records {
        std::unique_ptr<LocalSave> localSave;
        std::unique_ptr<ssd_pd> ssd;
        std::unique_ptr<baggage_pd> bag;
        std::unique_ptr<lvlprg_pd> LvlProgress;
    };
    static const Records& records();
    static const std::unique_ptr<LocalSave>& localSave;
    static const std::unique_ptr<ssd_pd>& ssd;
    static const std::unique_ptr<baggage_pd>& bag;
    static const std::unique_ptr<lvlprg_pd>& LvlProgress;
    // Tests only: records made without loading a profile.
    static Records& StateForTests();

    // The current run (not saved).
    static const RoleCurrent& current();
    static const int32_t &CurChapter, &CurLevel, &CurMode, &CurHeroLevel;
    static int32_t CurExp() { return current().mSkillLvlUpExp; }
    // The chapter the run plays, the level it is at, the mode the menu shows.
    static void SetCurChapter(int32_t chapter);
    static void SetCurLevel(int32_t level);
    static void SetCurMode(int32_t mode);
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

    // --- The bag (bag_ops.cpp). "The hero" below is whoever answers
    // EquipWearer; without one, pieces move and nobody is dressed. ---
    using PiecePtr = std::shared_ptr<dbEquip>;
    // Puts the piece into the first empty bag place; false (logged) when the
    // bag is full.
    static bool Add2bag(const PiecePtr& db);
    // A new level-0 piece marked new, into the first empty place; tells the
    // bag screen a new piece is in. nullptr (logged) when the id is not in
    // the table or the bag is full.
    static PiecePtr Add2bag(int32_t equipSid);
    // Rewards: every id in turn; returns the ids that did not fit (logged).
    static std::vector<int32_t> AddEquips(const std::vector<int32_t>& equipSids);
    // Empties the first bag place holding exactly this piece; false when
    // none does.
    static bool RmvEquipFromBag(const dbEquip* s);
    // 0 when the piece is worn, 1 otherwise.
    static int WhereEquip(const dbEquip* e);
    // Places the piece by its type (gun 0, cloth 1, ring 2 or 3, pet 4 or 5,
    // the first free of a pair, else the second) and returns the slot; -1
    // for any other type (nothing placed). Does not check what it replaces.
    static int Add2Equip(const PiecePtr& db);
    // The worn slots a type may use, in slot order (none for another type).
    static std::vector<int> SlotsOf(int etype);
    // Whether a slot of that type is free; another type logs
    // "equip etype error" and gives false.
    static bool EquipHasEmptySlot(int etype);
    // Wears a bag piece: its place is emptied, the weakest worn piece of a
    // full type goes back to the bag, the piece is placed and put on the
    // hero. False, nothing changed, for a piece not in the bag or of no
    // known type.
    static bool equip(const PiecePtr& e);
    // Wears a bag piece in that worn slot (one of its type's, as a piece
    // dropped there): its place is emptied, the piece worn in the slot goes
    // back to the bag, the piece is placed and put on the hero. False,
    // nothing changed, for a piece not in the bag or a slot of another type.
    static bool EquipInSlot(const PiecePtr& e, int slot);
    // Takes off the worn piece of that type with the smallest attriAdd (the
    // first in slot order among equals).
    static bool UnEquipBySlotType(int etype, bool updateBag);
    // Takes a worn piece off into the first empty bag place. A full bag
    // refuses (error tip, nothing changed); false then, and for a piece that
    // is not worn.
    static bool UnEquip(const PiecePtr& e, bool updateBag);
    // -1 when a slot of that type is free; else the smallest attriAdd among
    // the worn pieces of that type.
    static int32_t GetEquipedAttriAddBySlotType(int etype);
    // Adds `num` of material `matid` to its stack or a new one; nothing for
    // an id or count of 0. False (logged) when a new kind finds no place.
    static bool AddItem2bag(int32_t matid, int32_t num);
    // One of each material id, in order; returns the ids that did not fit.
    static std::vector<int32_t> AddItems(const std::vector<int32_t>& list);
    static std::shared_ptr<Item> GetItem(int32_t matSid);
    static int32_t GetMatNum(int32_t matSid);
    // Empties every material place holding that id.
    static void RmvItem(int32_t sid);
    // Groups the bag by type (gun, cloth, ring, pet, then pieces of no known
    // type, kept), each by quality (highest first unless isInvSort) and then
    // by id, ascending, and refills the places from 0 without marking the
    // record dirty. False, bag unchanged, without a bag.
    static bool SortBagAsQuality(bool isInvSort);
    // The worn pieces put onto the hero, slot by slot (after he is built).
    static void AttachWornEquips();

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
    // save thread (nothing when the save thread is not running). False when
    // a change is left unsaved (a save failed; it is tried again later).
    static bool FlushSaves();
    // An operation that grants into the bag and marks itself done in the
    // profile record (a box's timer, a pack's bought mark) calls this: the
    // bag's changes reach the disk first, so a kill between the two saves
    // can only leave the player ahead.
    static void SaveBagBeforeProfile();

    Role();
    ~Role() override;
    // The per-frame step saves one file per frame; changes still pending
    // when the game quits or goes to the background are written here.
    void OnApplicationQuit() override { FlushSaves(); }
    void OnApplicationPause(bool paused) override {
        if (paused) FlushSaves();
    }

  private:
    static Records& Own();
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
