/*
 * Turns typed calls from the game into named events whose parameters are all text. The reporting
 * functions build their parameters and pass them to Send, which forwards them to the sink held by
 * Service or drops them when there is none. StartService decides whether that sink exists.
 * Separately, a chapter record collects results and game time through the setters and Tick until
 * RpJieShuanData sends it, so NewChapterRecord has to come before a chapter's other writes. Init
 * arms the periodic play-time event that Tick then counts out.
 */
#include "services/analytics/data_report.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

DataReport* DataReport::inst = nullptr;
namespace {
// The chapter record: DataReport's alone to write.
DataReport::JieShuanData gJd;
}  // namespace

// A const view of the record: readers see each change at once but cannot write through it.
const DataReport::JieShuanData& DataReport::jd = gJd;

// Clears the duration and continue count along with the results, so a call before RpJieShuanData
// would lose the finished chapter.
void DataReport::NewChapterRecord() {
    gJd.Reset();
}

void DataReport::NoteContinue() {
    ++gJd.continueTimes;
}

void DataReport::SetChapterResult(int levelkey, int levelcoin) {
    gJd.levelkey = levelkey;
    gJd.levelcoin = levelcoin;
}

void DataReport::SetChapterTimes(int levelNum, int failTimes) {
    gJd.levelNum = levelNum;
    gJd.failTimes = failTimes;
}

void DataReport::SetLevelItems(std::string levelitemNum) {
    gJd.levelitemNum = std::move(levelitemNum);
}

DataReport::JieShuanData& DataReport::StateForTests() {
    return gJd;
}

namespace {
// A null pointer means the service is not started. Being local to the function, it is created at
// first use and does not depend on the order in which statics are initialised.
std::unique_ptr<IAnalyticsSink>& Service() {
    static std::unique_ptr<IAnalyticsSink> s;
    return s;
}
// Takes 64 bits, so the coin and diamond balances pass through uncut.
std::string N(int64_t v) {
    return std::to_string(v);
}
const char* Result(bool ok) {
    return ok ? "true" : "false";
}

// Indexed by AdWhere, so the order must match that enum: box is 3 and gives "signin_Lotteryfree".
constexpr std::array<const char*, DataReport::kAdWhereCount> kAdFamily = {
    "game_continue",    "game_energy",         "signin_sign",        "signin_Lotteryfree",
    "signin_wanted",    "signin_refreshskill", "signin_doubleskill", "signin_freeskill",
    "signin_fightbuff", "signin_multiple"};
// Indexed by AdEvent in the same way: playSucc is 3 and gives "success".
constexpr std::array<const char*, DataReport::kAdEventCount> kAdSuffix = {
    "fail", "play", "Interrupt", "success", "click", "show"};

// e2n: built the first time an ad event is reported.
const std::array<std::array<std::string, DataReport::kAdEventCount>, DataReport::kAdWhereCount>&
E2N() {
    // Joins each place with each outcome once and keeps the result. Place 1 with outcome 3 reads
    // "ad_reward_game_energy_success".
    static const auto table = [] {
        std::array<std::array<std::string, DataReport::kAdEventCount>, DataReport::kAdWhereCount> t;
        for (int w = 0; w < DataReport::kAdWhereCount; ++w)
            for (int e = 0; e < DataReport::kAdEventCount; ++e)
                t[w][e] = std::string("ad_reward_") + kAdFamily[w] + "_" + kAdSuffix[e];
        return t;
    }();
    return table;
}
}  // namespace

bool DataReport::ValidKey(const std::string& key) {
    if (key.size() != 22) return false;
    // The unsigned type matters: isalnum is undefined for a negative char, which a non-ASCII byte
    // could be.
    for (unsigned char c : key)
        if (!std::isalnum(c)) return false;
    return true;
}

bool DataReport::StartService(std::unique_ptr<IAnalyticsSink> sink, const std::string& key) {
    // The old service goes first, so a failed restart leaves none running.
    Service().reset();
    if (!sink) return false;
    if (key.empty()) {
        log::Info("analytics: no developer key configured, nothing is sent");
        return false;
    }
    if (!ValidKey(key)) {
        log::Error(
            "analytics: the developer key is malformed (want 22 letters and digits), "
            "nothing is sent");
        return false;
    }
    // Start comes before the sink is stored, so Send cannot reach a sink that has not been given
    // its key.
    sink->Start(key);
    Service() = std::move(sink);
    return true;
}

void DataReport::StopService() {
    Service().reset();
}
bool DataReport::serviceStarted() {
    return Service() != nullptr;
}

// Events reported without a service are dropped, not queued for a later start.
void DataReport::Send(const std::string& event, const AnalyticsParams& params) {
    if (auto& s = Service()) s->Report(event, params);
}

std::string DataReport::ModeType() {
    const AnalyticsRunInfo* info = Seam<AnalyticsRunInfo>::get();
    // Without a provider the mode counts as 0, so the event says "1", the same as a normal run.
    return N((info ? info->CurMode() : 0) + 1);
}

DataReport::DataReport() {
    inst = this;
}
DataReport::~DataReport() {
    // Clears inst only if it still points here, so that a newer component stays reachable.
    if (inst == this) inst = nullptr;
}

void DataReport::Update() {
    const Clock& c = Engine::Get().clock();
    // Both clocks are needed: the chapter duration follows game time, the play-time event real
    // time.
    Tick(c.deltaTime(), c.unscaledDeltaTime());
}

void DataReport::Init() {
    Send("StartUp");
    // Without an engine there is no clock to read, and startTime becomes 0.
    startTime = Engine::Exists() ? float(Engine::Get().clock().realtimeSinceStartup()) : 0.f;
    rhythmOn_ = true;
    rhythm_ = 0;
}

void DataReport::Tick(float gameDt, float realDt) {
    // One NaN or infinite frame would spoil the sum for the rest of the chapter, so such frames
    // are skipped. This part runs even before Init; the rhythm below does not.
    if (std::isfinite(gameDt) && gameDt > 0) gJd.gameDuration += gameDt;
    if (!rhythmOn_ || !std::isfinite(realDt) || realDt <= 0) return;
    rhythm_ += realDt;
    // A loop, because one long frame can span several periods: 65 seconds send two events and
    // carry 5 over.
    while (rhythm_ >= kGameTimeEvery) {
        rhythm_ -= kGameTimeEvery;
        RpGameTime();
    }
}

std::string DataReport::AdEventName(int where, int event) {
    // The range test guards the array lookup below. RpLookAdStat takes the empty name as the sign
    // to log instead of sending.
    if (where < 0 || where >= kAdWhereCount || event < 0 || event >= kAdEventCount) return {};
    return E2N()[size_t(where)][size_t(event)];
}

void DataReport::RpGameTime() {
    // The text is fixed and has to agree with kGameTimeEvery, so change both together.
    Send("Event_GameRunTime", {{"time", "30"}});
}
void DataReport::RpLogin(int curChapter) {
    Send("Login", {{"levelindex", N(curChapter)}});
}
void DataReport::RpChapterMode(int LevelDifficulty) {
    // Widened before adding 1, so the largest int does not overflow.
    Send("LevelDifficulty", {{"type", N(int64_t(LevelDifficulty) + 1)}});
}
void DataReport::RpLvlEnter(int c, int l) {
    Send("LevelLoad", {{"type", ModeType()}, {"levelkey", N(c)}, {"minilevelkey", N(l)}});
}
void DataReport::RpLvlDie(int levelkey, int minilevelkey, const std::string& behavior) {
    Send("dead", {{"type", ModeType()},
                  {"levelkey", N(levelkey)},
                  {"minilevelkey", N(minilevelkey)},
                  {"behavior", behavior}});
}
void DataReport::RpJieShuanData() {
    // Converting NaN or infinity to an integer is undefined, so either is sent as 0. The
    // conversion below cuts the fraction: 83.7 becomes "83".
    const float d = std::isfinite(jd.gameDuration) ? jd.gameDuration : 0.f;
    Send("LevelEnd", {{"type", ModeType()},
                      {"levelkey", N(jd.levelkey)},
                      {"levelNum", N(jd.levelNum)},
                      {"gameDuration", N(int64_t(d))},
                      {"continueTimes", N(jd.continueTimes)},
                      {"levelcoin", N(jd.levelcoin)},
                      {"levelgem", N(jd.levelgem)},
                      {"levelitemNum", jd.levelitemNum},
                      {"failTimes", N(jd.failTimes)}});
}
void DataReport::RpSkillLvlUp(int levelkey, int skillkey, int skilltype) {
    Send("LevelUp",
         {{"levelkey", N(levelkey)}, {"skillkey", N(skillkey)}, {"skilltype", N(skilltype)}});
}
void DataReport::RpLvlNpcSkill(int npc_id, int skillkey) {
    Send("LevelNPC", {{"npc_id", N(npc_id)}, {"skillkey", N(skillkey)}});
}
void DataReport::RpLvlShop(int itemkey, int cost) {
    Send("LevelShop", {{"itemkey", N(itemkey)}, {"cost", N(cost)}});
}
// Shares its event name with the closing call below; only the parameter, "emerge" or "close",
// tells them apart.
void DataReport::RbShopNpcEmerge() {
    Send("Shop_emerge", {{"emerge", "1"}});
}
void DataReport::RbShopNpcEmergeClose() {
    Send("Shop_emerge", {{"close", "1"}});
}
void DataReport::RpSign(int times, int multiple) {
    Send("Sign", {{"times", N(times)}, {"multiple", N(multiple)}});
}
void DataReport::RpWanted(int lvlid, int type) {
    Send("Wanted", {{"key", N(lvlid)}, {"type", N(type)}});
}
void DataReport::RpBoxBJ1_BlueBox() {
    Send("BlueBox", {{"v", "1"}});
}
void DataReport::RpBoxRoll(int type, int cost) {
    Send("GoldenBox", {{"type", type == 0 ? "one" : "ten"}, {"cost", N(cost)}});
}
void DataReport::RbCoinsExchange(int sid) {
    static constexpr const char* kTypes[] = {"30", "80", "200"};
    // An sid outside 0..2 is still reported, with type "0".
    Send("CoinsExchange", {{"type", sid >= 0 && sid < 3 ? kTypes[sid] : "0"}});
}
void DataReport::RbGemExchange(int ExchangeTimes) {
    static constexpr const char* kTypes[] = {"20", "30", "50", "80", "120"};
    // Counts from 1, so the third exchange sends "50". Unlike the coin exchange, a number out of
    // range sends nothing.
    if (ExchangeTimes < 1 || ExchangeTimes > 5) return;
    Send("GemExchange", {{"type", kTypes[ExchangeTimes - 1]}});
}
void DataReport::RbBuyTili(const std::string& cost) {
    Send("GetEnergy", {{"cost", cost}});
}
// TalentRoll::Land passes the kind counted from 1, the level after the rise and the coins charged.
void DataReport::RbInBorn(int key, int level, int cost) {
    Send("Talent", {{"key", N(key)}, {"level", N(level)}, {"cost", N(cost)}});
}
void DataReport::RbBuyDiamond(int idx, bool bSucc) {
    if (idx < 0 || idx >= int(idx2n.size())) {
        log::Error("analytics: no diamond bundle " + N(idx));
        return;
    }
    // The bundle selects the event name itself, and the parameter holds only the outcome: idx 2
    // sends "BuyGem1500".
    Send(idx2n[size_t(idx)], {{"result", Result(bSucc)}});
}
void DataReport::RbLiBaoMonthCard(bool bSucc) {
    Send("MonthCard", {{"result", Result(bSucc)}});
}
void DataReport::RbLiBaoDiamond(bool bSucc) {
    Send("GemBox", {{"result", Result(bSucc)}});
}
void DataReport::RbLiBaoEquip(bool bSucc) {
    Send("equipmentBox", {{"result", Result(bSucc)}});
}
void DataReport::RbLiBaoMaterial(bool bSucc) {
    Send("MaterialBox", {{"result", Result(bSucc)}});
}
void DataReport::RbFirstPay(bool bSucc) {
    Send("NewHandBox", {{"result", Result(bSucc)}});
}
void DataReport::RbActivePay(bool bSucc, int id) {
    static constexpr const char* kNames[] = {"TimeLimitBox1", "TimeLimitBox12", "TimeLimitBox30",
                                             "TimeLimitBox68"};
    // The ids map straight onto kNames, 603 giving "TimeLimitBox30". Extending the range needs a
    // matching name in the array.
    if (id < 601 || id > 604) {
        log::Error("analytics: no activity price row " + N(id));
        return;
    }
    Send(kNames[id - 601], {{"result", Result(bSucc)}});
}
void DataReport::RpEquipCompose(int preId, int afterId) {
    Send("Synthetic", {{"before_equipID", N(preId)}, {"after_equipID", N(afterId)}});
}
void DataReport::RbPuton(int equipId) {
    Send("Puton", {{"key", N(equipId)}});
}
void DataReport::RbEquipUpgrade(int equipId, int lvl, int coins, int materialId) {
    Send(
        "Upgrade",
        {{"key", N(equipId)}, {"level", N(lvl)}, {"coins", N(coins)}, {"material", N(materialId)}});
}
// Sends one event per slot, six in all, empty ones included. The id alone decides whether a slot
// is worn: at index 2, id 0 with level 7 goes out as key "0", level "0", place "3".
void DataReport::RbEquipPlaces(const std::array<EquipSlot, 6>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const bool worn = slots[i].id != 0;
        Send("Equip_Place", {{"key", worn ? N(slots[i].id) : "0"},
                             {"level", worn ? N(slots[i].level) : "0"},
                             {"place", N(int64_t(i) + 1)}});
    }
}
void DataReport::RbAccountLvl(int curLvl) {
    Send("levelpart", {{"level", N(curLvl)}});
}
// Diamonds and coins share the "stock" event, told apart by key: "0" here, "1" for coins.
void DataReport::RbCurDiamond(int64_t diamond) {
    Send("stock", {{"key", "0"}, {"cuont", N(diamond)}});
}
void DataReport::RbCurCoin(int64_t c) {
    Send("stock", {{"key", "1"}, {"cuont", N(c)}});
}
void DataReport::RpLookAdStat(int w, int e) {
    const std::string name = AdEventName(w, e);
    if (name.empty()) {
        log::Error("analytics: no ad event for place " + N(w) + " outcome " + N(e));
        return;
    }
    Send(name, {{"v", "1"}});
}

}  // namespace qv
