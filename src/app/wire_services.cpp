/*
 * Connects the analytics and remote configuration services to the profile and starts them. Options
 * are stored first, then the components and seams are registered, then analytics starts ahead of
 * the configuration fetch, and the login report follows once the profile exists. The A/B record
 * and run info read the profile through the seams at the moment they are asked, so they can be
 * provided before it is loaded.
 */
#include "app/wire_services.h"

#include <cstdlib>
#include <memory>

#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "services/analytics/data_report.h"
#include "services/analytics/file_analytics_sink.h"
#include "services/config/ae_hide_pid.h"
#include "services/config/remote_configs.h"
#include "services/config/test_url.h"

namespace qv {

namespace {
ServicesOptions gOptions;

// The developer key comes from the environment, never from the source.
constexpr const char* kKeyVariable = "QUIVRA_ANALYTICS_KEY";

class ProfileAbTestRecord : public AbTestRecord {
  public:
    // The two getters below dereference the profile's record unchecked, so ask this first.
    bool ready() const override { return Role::LvlProgress != nullptr; }
    std::string AbTestVer() const override { return Role::LvlProgress->AbTestVer(); }
    std::string AbTestName() const override { return Role::LvlProgress->AbTestName(); }
    void StoreAbTest(const std::string& version, const std::string& name) override {
        Role::LvlProgress->SetAbTestVer(version);
        Role::LvlProgress->SetAbTestName(name);
    }
};

class ProfileRunInfo : public AnalyticsRunInfo {
  public:
    int CurMode() const override { return Role::CurMode; }
};

ProfileAbTestRecord gAbRecord;
ProfileRunInfo gRunInfo;
Connection gConfigLoaded;

void StartAnalytics() {
    // Read only now, so options set after analytics has started do not move its file.
    std::string path = gOptions.analyticsFile;
    if (path.empty()) path = paths::DataDir() + "analytics.jsonl";
    const char* key = std::getenv(kKeyVariable);
    // An unset variable gives a null pointer, which must not reach a string, so it becomes an
    // empty key.
    DataReport::StartService(std::make_unique<FileAnalyticsSink>(path), key ? key : "");
    if (DataReport::inst)
        DataReport::inst->Init();
    else
        log::Warn("analytics: no DataReport in the launcher scene; play time is not measured");
}
}  // namespace

void SetServicesOptions(ServicesOptions o) {
    gOptions = std::move(o);
}

void WireServices() {
    auto& r = ComponentRegistry::Get();
    r.Add<DataReport>();
    r.Add<TestURL>();
    r.Add<AEHidePid>();
    Seam<AbTestRecord>::provide(&gAbRecord);
    Seam<AnalyticsRunInfo>::provide(&gRunInfo);

    // The group is drawn once both the file and the profile are there,
    // whichever comes last.
    gConfigLoaded = RemoteConfigs::loaded().Scoped([] { RemoteConfigs::SelectConfig(); });
}

void StartServices() {
    StartAnalytics();
    // The activity packs wait for this file; fetch it as early as possible.
    RemoteConfigs::Init(gOptions.configUrl);
}

void ReportLogin() {
    DataReport::RpLogin(Role::CurChapter);
    // If the file arrived before the profile, its loaded signal has already passed, so the draw is
    // made here; otherwise that signal makes it later.
    if (RemoteConfigs::LoadConfigCmpt) RemoteConfigs::SelectConfig();
}

}  // namespace qv
