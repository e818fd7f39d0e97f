/*
 * Loads the configuration in the background and picks the player's A/B group from it. Init creates
 * the request, Poll advances it, and Finish stores the parsed file and emits loaded().
 * SelectConfig is a separate step for afterwards: it does nothing until a file with A/B tests and
 * a ready player record are both present. A serial number, raised by Init and Reset, retires
 * polling routines of earlier loads.
 */
#include "services/config/remote_configs.h"

#include <optional>
#include <random>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/net/http_request.h"
#include "services/config/ab_draw.h"
#include "shell/main.h"
#include "shell/tables/game_time.h"

namespace qv {

std::optional<Configs> RemoteConfigs::msConfig;
bool RemoteConfigs::LoadConfigCmpt = false;
ABTOptions RemoteConfigs::msCurSelected;
std::string RemoteConfigs::msCurSelectedName;

namespace {
std::unique_ptr<net::HttpRequest>& Request() {
    static std::unique_ptr<net::HttpRequest> r;
    return r;
}
uint64_t& LoadSerial() {
    static uint64_t n = 0;
    return n;
}

// The serial is the one current when the routine began. Once Init or Reset raises the counter, the
// old routine ends instead of polling the next load's request.
Routine PollEachFrame(uint64_t serial) {
    while (serial == LoadSerial() && !RemoteConfigs::Poll()) co_await next_frame();
}

// The group draw has a generator of its own: it happens once per install,
// and drawing from the game's seeded source would shift every later draw of
// the run (an autoplay of one seed must play the same with or without a
// configuration file).
std::optional<uint64_t>& GroupDrawSeed() {
    static std::optional<uint64_t> seed;
    return seed;
}
int64_t DrawUniform(int64_t total) {
    // Without this, a total of 0 would give the distribution the invalid range 0 to -1.
    if (total <= 0) return 0;
    static std::mt19937_64 gen{std::random_device{}()};
    // The seed serves once: it restarts the generator for this draw, and later draws continue that
    // sequence.
    if (auto& seed = GroupDrawSeed()) {
        gen.seed(*seed);
        seed.reset();
    }
    return std::uniform_int_distribution<int64_t>(0, total - 1)(gen);
}
}  // namespace

Signal<>& RemoteConfigs::loaded() {
    static Signal<> s;
    return s;
}

std::string RemoteConfigs::RequestUrl(const std::string& base, uint32_t gameMinutes) {
    std::string url = base;
    if (url.find("://") == std::string::npos) {
#ifdef _WIN32
        // A Windows path starts with a drive letter and needs the third slash; elsewhere an
        // absolute path brings its own.
        url = "file:///" + url;
#else
        url = "file://" + url;
#endif
    }
    url += url.find('?') == std::string::npos ? "?t=" : "&t=";
    url += std::to_string(gameMinutes);
    return url;
}

void RemoteConfigs::Init(const std::string& url) {
    LoadConfigCmpt = false;
    const uint64_t serial = ++LoadSerial();
    std::string base = url;
    if (base.empty()) {
        base = paths::ResourceDir();
        if (!base.empty() && base.back() != '/') base += '/';
        base += kFileName;
    }
    const std::string address = RequestUrl(base, Util::get_game_time_sec() / 60);
    log::Info("remote configs: loading " + address);
    Request() = std::make_unique<net::HttpRequest>(
        address, net::HttpRequest::Headers{{"Content-Type", "application/json;charset=utf-8"}},
        timeLimitSeconds, kMaxReply);
    // Without a Main no routine runs, and the load advances only when the owner calls Poll.
    if (Main::inst) Main::inst->StartRoutine(PollEachFrame(serial));
}

bool RemoteConfigs::Poll() {
    auto& req = Request();
    if (!req) return true;
    if (!req->Poll()) return false;
    Finish();
    return true;
}

void RemoteConfigs::Finish() {
    // The request is moved out before loaded() is emitted, so a listener may call Init without its
    // new request being lost. The local also keeps `r` valid to the end.
    auto req = std::move(Request());
    LoadConfigCmpt = true;
    const auto& r = req->result();
    if (r.error) {
        std::string msg = std::string(kLogNetError) + ": " + r.message;
        log::Error(msg);
    } else if (!r.hasReply) {
        log::Error(kLogNoReply);
    } else {
        std::string err;
        if (auto c = ParseConfigs(r.reply, err)) {
            // Only a good file replaces msConfig; after a failed load an earlier one stays.
            msConfig = std::move(*c);
            log::Info("remote configs: loaded");
        } else {
            log::Error("remote configs: " + err);
        }
    }
    // Emitted after failures too, so listeners must check msConfig.
    loaded().Emit();
}

void RemoteConfigs::SeedGroupDraw(uint64_t seed) {
    GroupDrawSeed() = seed;
}

void RemoteConfigs::SelectConfig() {
    SelectConfig(kAppVersion, &DrawUniform);
}

void RemoteConfigs::SelectConfig(const std::string& appVersion,
                                 const std::function<int64_t(int64_t)>& draw) {
    if (!msConfig || !msConfig->ab_tests) return;
    AbTestRecord* rec = Seam<AbTestRecord>::get();
    if (!rec || !rec->ready()) return;
    // An empty name means no group was drawn yet.
    if (rec->AbTestName().empty()) {
        const ABVersion* v = msConfig->FindVersion(appVersion);
        if (!v || v->groups.empty()) return;
        const auto sums = RunningWeights(v->groups);
        const int64_t total = sums.back();
        // All weights 0: nothing is drawn and the default group stays.
        if (total <= 0) return;
        // With weights 10, 30 and 60 the running sums are 10, 40 and 100, so a draw of 10 takes
        // the second group.
        const ABGroup* g = PickGroup(v->groups, draw(total));
        if (!g) return;
        rec->StoreAbTest(appVersion, g->name);
        msCurSelected = g->options;
        msCurSelectedName = g->name;
        return;
    }
    // The lookup uses the recorded version, not `appVersion`, so the player keeps the group after
    // an update. If the file no longer lists it, the current selection stays.
    if (const ABGroup* g = msConfig->FindGroup(rec->AbTestVer(), rec->AbTestName())) {
        msCurSelected = g->options;
        msCurSelectedName = g->name;
    }
}

const nlohmann::ordered_json* RemoteConfigs::ActivePays() {
    if (!msConfig || !msConfig->active_pays) return nullptr;
    return &*msConfig->active_pays;
}

void RemoteConfigs::Reset() {
    // Raising the serial ends a running poll routine. A seed waiting for the group draw is not
    // cleared.
    ++LoadSerial();
    Request().reset();
    msConfig.reset();
    LoadConfigCmpt = false;
    msCurSelected = ABTOptions{};
    msCurSelectedName.clear();
}

}  // namespace qv
