/*
 * Wires the profile into the program by registration alone: nothing is loaded or saved here. The
 * registry gets the components, the static-data manager gets one receiver per table name, and
 * storage gets two notices that end in Role::ErrorTip. The receivers must be in place before the
 * tables load, since each one fills the static holder that the profile later reads.
 */
#include "persist/profile/install_profile.h"

#include <memory>

#include "persist/bag/item_sd.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/compose_sd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "persist/storage/storage_step.h"
#include "platform/core/component_registry.h"
#include "shell/static_data_mgr.h"
#include "shell/text/ctt.h"

namespace qv {

void InstallProfile() {
    auto& r = ComponentRegistry::Get();
    r.Add<Role>();
    r.Add("StorageStep", [] { return std::make_unique<StorageStep>(); });
    // "borth" itself is kept by the static-data manager (GetBorthSD).
    StaticDataMgr::SetReceiver("levelup", [](const SdTable& t) { LevelUpSD::read(t); });
    StaticDataMgr::SetReceiver("levelup_a", [](const SdTable& t) { AccountLevelUpSD::read(t); });
    StaticDataMgr::SetReceiver("equip", [](const SdTable& t) { EquipSD::Load(t); });
    StaticDataMgr::SetReceiver("qualityup", [](const SdTable& t) { ComposeSD::read(t); });
    StaticDataMgr::SetReceiver("items", [](const SdTable& t) { ItemSD::Load(t); });
    StaticDataMgr::SetReceiver("strength", [](const SdTable& t) { StrengthSD::Load(t); });
    // The tip text is fetched inside the lambda, so it is looked up when the error happens, not at
    // registration.
    Storage::SetDigestErrorNotice([] { Role::ErrorTip(ctt::rd_err()); });
    Storage::SetSaveFailureNotice([](const std::string&) { Role::ErrorTip(ctt::save_err()); });
}

}  // namespace qv
