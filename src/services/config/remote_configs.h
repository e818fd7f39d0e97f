#pragma once
// RemoteConfigs: loads the configuration file "RemoteConfigs.json" with one
// web request and keeps it for the rest of the run; draws the player's A/B
// group from it and remembers it in the player profile.
//
// Init() starts the request (the bundled file in the resource folder, or a
// development address given on the command line), with "?t=" and the game
// time in whole minutes appended so that no cached copy is used, the header
// "Content-Type: application/json;charset=utf-8" and a time limit. Poll()
// advances it; start-up's Main polls it once per frame (without a Main the
// owner polls). A failed request, a malformed file or a file of the wrong
// shape leaves msConfig empty with the reason logged: no activity is offered
// and no group is drawn.
//
// Lifetime: static state for the whole run; Reset() is for tests.
// Threading: main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/seam.h"
#include "platform/core/signal.h"
#include "services/config/configs.h"

namespace qv {

// Where the drawn A/B group is remembered (the level-progress record).
class AbTestRecord {
  public:
    virtual ~AbTestRecord() = default;
    // False while no profile is loaded; nothing is drawn then.
    virtual bool ready() const = 0;
    virtual std::string AbTestVer() const = 0;
    virtual std::string AbTestName() const = 0;
    virtual void StoreAbTest(const std::string& version, const std::string& name) = 0;
};
QV_SEAM(AbTestRecord, "the player profile, where the drawn A/B group is remembered");

class RemoteConfigs {
  public:
    static constexpr const char* kFileName = "RemoteConfigs.json";
    // Time limit of the request (a setting; tests shorten it).
    static inline double timeLimitSeconds = 10;
    // The largest reply taken: far more than any configuration file needs.
    static constexpr std::size_t kMaxReply = 256 * 1024;
    // The running application's version, the key of its groups in "ab_tests".
    static constexpr const char* kAppVersion = "1.0";

    static constexpr const char* kLogNetError = "ActivePay load configs failed,net error";
    static constexpr const char* kLogNoReply =
        "ActivePay load configs failed,tw.downloadHandler.text == null";

    // The loaded file; none until a load succeeds.
    static std::optional<Configs> msConfig;
    // The request has finished, with or without success.
    static bool LoadConfigCmpt;
    // The group in force (weight 10 and "ad_re_chapter" 1 until one is drawn
    // or restored) and its name (empty for that default).
    static ABTOptions msCurSelected;
    static std::string msCurSelectedName;

    // Starts the load from `url` (empty: the bundled file). A load under way
    // is abandoned.
    static void Init(const std::string& url = {});
    // Advances the load; true once it has finished (or when none is under way).
    static bool Poll();
    // The address the load asks for: `base` (made a file URL unless it has
    // "://"), then "?t=" (or "&t=" when `base` has a query) and `gameMinutes`.
    static std::string RequestUrl(const std::string& base, uint32_t gameMinutes);
    // Draws (first time) or restores the A/B group through AbTestRecord.
    static void SelectConfig();
    // The first-time draw comes from `seed` instead of the install's own
    // randomness (a recorded run and its replays must draw alike).
    static void SeedGroupDraw(uint64_t seed);
    // The same with the draw's r given by `draw(total)`, 0 <= r < total.
    static void SelectConfig(const std::string& appVersion,
                             const std::function<int64_t(int64_t total)>& draw);

    // The "active_pays" definitions in file order; nullptr before the file
    // has loaded or when it has none.
    static const nlohmann::ordered_json* ActivePays();

    // Emitted once a load has finished (LoadConfigCmpt is set).
    static Signal<>& loaded();

    static void Reset();

  private:
    static void Finish();
};

}  // namespace qv
