#pragma once
// DataReport: turns gameplay, economy and ad events into named analytics
// events with text parameters and hands them to the analytics service
// (IAnalyticsSink). Every operation is a plain static call; without a
// started service it does nothing. The service starts only with a developer
// key from the configuration (22 letters and digits); without one nothing is
// sent. The key is never logged or stored by the game.
//
// The component (one on the launcher object, `inst`) measures time: the
// running chapter's duration (jd.gameDuration, game time) and the play-time
// event every 30 real seconds after Init().
//
// Lifetime: the service lives until StopService() or the end of the process;
// `inst` is set while the component exists. Threading: main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/seam.h"
#include "services/analytics/ad_places.h"
#include "services/analytics/analytics_sink.h"

namespace qv {

// What analytics asks of the profile: the mode (0 normal, 1 hard) of the
// current chapter run, reported as "type" = mode + 1.
class AnalyticsRunInfo {
  public:
    virtual ~AnalyticsRunInfo() = default;
    virtual int CurMode() const = 0;
};
QV_SEAM(AnalyticsRunInfo, "the profile's current chapter mode, for analytics");

class DataReport : public Component {
  public:
    QV_COMPONENT(DataReport)
    static DataReport* inst;

    static constexpr int kAdWhereCount = AdWhere::num;
    static constexpr int kAdEventCount = AdEvent::num;

    struct JieShuanData {
        int levelkey = 0;
        int levelNum = 0;
        float gameDuration = 0;
        int continueTimes = 0;
        int levelcoin = 0;
        int levelgem = 0;
        std::string levelitemNum;
        int failTimes = 0;
        void Reset() { *this = JieShuanData{}; }
    };
    // The record of the running chapter: read-only, written through the
    // operations below (and the component's clock).
    static const JieShuanData& jd;
    // A chapter starts: a new record.
    static void NewChapterRecord();
    // The hero was revived through an ad.
    static void NoteContinue();
    // The settlement fills in the chapter, its coins, the items it lists and,
    // where the profile counts them, the chapter's fights and falls.
    static void SetChapterResult(int levelkey, int levelcoin);
    static void SetChapterTimes(int levelNum, int failTimes);
    static void SetLevelItems(std::string levelitemNum);
    // Tests only: the record to set up a case directly.
    static JieShuanData& StateForTests();

    static constexpr float kGameTimeEvery = 30;
    static constexpr std::array<const char*, 6> idx2n = {"BuyGem100",  "BuyGem600",  "BuyGem1500",
                                                         "BuyGem3000", "BuyGem8000", "BuyGem20000"};

    // The developer key's form.
    static bool ValidKey(const std::string& key);
    // Starts the service with `key`; false (the sink dropped, nothing ever
    // sent) when the key is empty or malformed.
    static bool StartService(std::unique_ptr<IAnalyticsSink> sink, const std::string& key);
    static void StopService();
    static bool serviceStarted();

    DataReport();
    ~DataReport() override;
    void Update() override;

    // "StartUp"; notes startTime and starts the 30-second play-time rhythm.
    void Init();
    // One frame: the chapter duration grows by `gameDt`, the rhythm by
    // `realDt`.
    void Tick(float gameDt, float realDt);
    float startTime = 0;

    // The ad event name for a place and an outcome; empty when either is out
    // of range.
    static std::string AdEventName(int where, int event);

    static void RpGameTime();
    static void RpLogin(int curChapter);
    static void RpChapterMode(int LevelDifficulty);
    static void RpLvlEnter(int c, int l);
    static void RpLvlDie(int levelkey, int minilevelkey, const std::string& behavior);
    static void RpJieShuanData();
    static void RpSkillLvlUp(int levelkey, int skillkey, int skilltype);
    static void RpLvlNpcSkill(int npc_id, int skillkey);
    static void RpLvlShop(int itemkey, int cost);
    static void RbShopNpcEmerge();
    static void RbShopNpcEmergeClose();
    static void RpSign(int times, int multiple);
    static void RpWanted(int lvlid, int type);
    static void RpBoxBJ1_BlueBox();
    // `type` 0 the single box ("one"), otherwise the ten box ("ten").
    static void RpBoxRoll(int type, int cost);
    static void RbCoinsExchange(int sid);
    static void RbGemExchange(int ExchangeTimes);
    // "gem" or "ad".
    static void RbBuyTili(const std::string& cost);
    static void RbInBorn(int key, int level, int cost);
    static void RbBuyDiamond(int idx, bool bSucc);
    static void RbLiBaoMonthCard(bool bSucc);
    static void RbLiBaoDiamond(bool bSucc);
    static void RbLiBaoEquip(bool bSucc);
    static void RbLiBaoMaterial(bool bSucc);
    static void RbFirstPay(bool bSucc);
    // `id`: the activity's price row, 601 to 604.
    static void RbActivePay(bool bSucc, int id);
    static void RpEquipCompose(int preId, int afterId);
    static void RbPuton(int equipId);
    static void RbEquipUpgrade(int equipId, int lvl, int coins, int materialId);
    // One worn slot: equipment id and level, 0 for an empty slot.
    struct EquipSlot {
        int id = 0;
        int level = 0;
    };
    static void RbEquipPlaces(const std::array<EquipSlot, 6>& slots);
    static void RbAccountLvl(int curLvl);
    static void RbCurDiamond(int64_t diamond);
    static void RbCurCoin(int64_t c);
    static void RpLookAdStat(int w, int e);

  private:
    static void Send(const std::string& event, const AnalyticsParams& params = {});
    static std::string ModeType();
    bool rhythmOn_ = false;
    float rhythm_ = 0;
};

}  // namespace qv
