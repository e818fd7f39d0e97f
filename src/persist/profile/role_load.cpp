// The profile load: records, new profile from "borth", hero, save thread.
#include <exception>
#include <stdexcept>

#include "persist/bag/baggage_pd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "persist/storage/local_save.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "persist/storage/storage_step.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/io/file_system.h"
#include "shell/main.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {
namespace {

// Strict reading for the cells a new profile is built from: text that is not an integer throws,
// and LoadDatas turns the exception into a failed load.
int32_t BorthInt(const std::string& column, const std::string& cell) {
    std::optional<int32_t> v = Util::ParseInt32(cell);
    if (!v)
        throw TableError("borth", "column \"" + column + "\": \"" + cell + "\" is not an integer");
    return *v;
}

// Uses Main's object when there is one and Role's otherwise. The GetComponent check keeps a
// repeated load from adding a second StorageStep to the same root.
void AddStorageStep() {
    GameObject* root =
        Main::inst ? Main::inst->gameObject() : (Role::Inst ? Role::Inst->gameObject() : nullptr);
    if (!root) {
        log::Warn("profile: no root object for the storage step; saves wait for one");
        return;
    }
    if (!root->GetComponent<StorageStep>()) root->AddComponent<StorageStep>();
}

}  // namespace

// Coins and diamonds match by prefix, so if several columns start with "coin" the last one visited
// wins, while "heroid" must match exactly. Values go through the setters, which also mark the
// record dirty.
void Role::InitSSDFromBD() {
    const SdRecord* row = StaticDataMgr::GetBorthSD();
    if (!row) throw TableError("borth", "the table has no row");
    ssd_pd& s = *ssd;
    bool hero = false;
    for (const auto& [column, cell] : *row) {
        if (column.starts_with("coin")) {
            s.SetCurCoin(BorthInt(column, cell));
        } else if (column.starts_with("diamond")) {
            s.SetDiamond(BorthInt(column, cell));
        } else if (column == "heroid") {
            s.SetCurHeroId(BorthInt(column, cell));
            hero = true;
        }
    }
    if (!hero)
        log::Warn("borth: no \"heroid\"; the new profile keeps hero " +
                  std::to_string(s.mCurHeroId));
    s.SetTili(TiliMax());
}

void Role::Init() {
    HeroBuild b;
    b.heroId = ssd->mCurHeroId;
    if (paths::DevMode()) {
        if (const SdRecord* row = StaticDataMgr::GetBorthSD()) {
            for (const auto& [column, cell] : *row) {
                if (!column.starts_with("skill")) continue;
                // A bad skill cell is logged and skipped, unlike the throw in BorthInt, so the
                // load goes on without that id.
                if (std::optional<int32_t> id = Util::ParseInt32(cell))
                    b.devSkills.push_back(*id);
                else
                    log::Error("borth: column \"" + column + "\": \"" + cell +
                               "\" is not a skill id");
            }
        }
    }
    // The level and its threshold are static and not saved, so they have to be derived again from
    // the experience just loaded.
    ssd->CalcmAccountLvl();
    // Empty slots are left out, so each piece travels with its slot number.
    for (int slot = 0; slot < EquipSlotNum; ++slot)
        if (auto piece = bag->equipSlots.get(slot)) b.equips.emplace_back(slot, piece.get());
    b.inbornLvls = ssd->mInbornLvls.native();
    if (HeroBuilder* builder = Seam<HeroBuilder>::get()) {
        if (!builder->CreateHero(b))
            throw std::runtime_error("cannot create the hero " + std::to_string(b.heroId));
    } else {
        log::Info("profile: no hero builder installed; the hero is not created");
    }
    // Reached only when the records have loaded and the hero step did not throw; a failure before
    // this point leaves the save thread unopened by this load.
    Storage::OpenSaveThread();
    AddStorageStep();
}

// Runs in stages, and the first one that fails passes 1 to cb and returns. The folder stage comes
// before ResetProfile, so a folder failure leaves the current profile in place.
void Role::LoadDatas(const std::function<void(int)>& cb) {
    auto fail = [&cb](const std::string& tip, const std::string& why) {
        ErrorTip(tip);
        log::Error(why);
        if (cb) cb(1);
    };
    try {
        io::FileSystem& files = Storage::Files();
        files.MakeFolders(SaveFolder());
        // Something else (a plain file) may already stand in its place.
        if (!files.FolderExists(SaveFolder()))
            throw std::runtime_error("cannot create folder " + SaveFolder());
    } catch (const std::exception& e) {
        fail(e.what(), std::string("cannot create the save folder: ") + e.what());
        return;
    }
    ResetProfile();
    try {
        Own().localSave = std::make_unique<LocalSave>();
        localSave->load();
    } catch (const std::exception& e) {
        // The digest tip, when that was the cause, is already up.
        log::Error(std::string("load local save exception: ") + e.what());
        if (cb) cb(1);
        return;
    }
    // All three records exist before the first of them loads, because the catch block below
    // dereferences each one whichever step threw.
    Own().ssd = std::make_unique<ssd_pd>();
    Own().bag = std::make_unique<baggage_pd>();
    Own().LvlProgress = std::make_unique<lvlprg_pd>();
    try {
        if (!ssd->load()) InitSSDFromBD();
        if (!bag->load()) InitBagFromBD();
        LvlProgress->load();
        Init();
    } catch (const std::exception& e) {
        // A profile that did not load is never written back over its files.
        for (Storage::fobj* r :
             {static_cast<Storage::fobj*>(ssd.get()), static_cast<Storage::fobj*>(bag.get()),
              static_cast<Storage::fobj*>(LvlProgress.get())}) {
            // The failure can come after InitSSDFromBD has already called ondirty() through the
            // setters, so the pending mark is cleared as well.
            r->ignoredirty = true;
            r->isdirty.store(false);
        }
        fail(std::string("load ssd exception:=") + e.what(),
             std::string("load ssd exception:=") + e.what());
        return;
    }
    // Stands outside the try block, so an exception thrown by the callback is not mistaken for a
    // failed load.
    if (cb) cb(0);
}

}  // namespace qv
