#pragma once
// UIActivityPay: the limited-time activity packs. Init hides the panel and
// the main menu's activity button and starts the loader, which waits until
// the configuration has arrived or failed (Configure) and then makes one
// runtime activity per good definition, in file order. TimeUpdate (every
// 2 s on the main menu) offers the first activity on offer once the store
// is ready; the first such update fixes `regtime`, from which the "days
// after" windows count.
// Lifetime: one component under the main menu (`inst` while it exists);
// the activities are static and live for the run. Threading: main thread.
#include <map>
#include <optional>

#include "platform/core/field_visitor.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"
#include "store/activity/activity_sd.h"

namespace qv {

struct ActivityPriceSD;

class UIActivityPay : public Component {
  public:
    QV_COMPONENT(UIActivityPay)
    using activity_sd = ActivitySD;
    static UIActivityPay* inst;

    struct activity {
        ActivitySD sd;
        const ActivityPriceSD* sr = nullptr;
        uint32_t start_time = 0, end_time = 0;
        bool bInitTime = false;
        void initTime();
        bool canshow() const;
        static std::map<uint32_t, activity> all;
        static std::vector<uint32_t> order;  // ids in configuration order
    };

    Ref<GameObject> ui, btnPay, btnClose;
    std::vector<Ref<GameObject>> slots;
    uint32_t paying = 0;        // activity id being bought, 0 none
    uint32_t mCurrentShow = 0;  // activity id on offer, 0 none
    static bool binit;

    UIActivityPay();
    ~UIActivityPay() override;
    void Fields(FieldVisitor& v) override;

    // The configuration: its "active_pays" value, or none when it failed.
    static void Configure(std::optional<Json> activePays);
    static void Init();
    static void TimeUpdate();
    static void OnBuyResult(bool succ, uint32_t goodsId);
    void OnPay();
    // Forgets the configuration and the activities (tests).
    static void Reset();

  private:
    Routine Loader();
    void Update1();  // NOLINT(bugprone-virtual-near-miss): a timer's step, not the frame's
    void Offer(const activity& a);
    // Whether the bag takes every piece and material of `a` (the "bag
    // full" tip when not).
    static bool BagTakes(const activity& a);
};

}  // namespace qv
