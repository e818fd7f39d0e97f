/*
 * Gives back stamina for elapsed game time and keeps the menu's countdown. All grants go through
 * TryAddTiLi, which compares the clock with the time stored in the profile; Init, the tick and the
 * return from the background merely decide when to call it. Init needs the settings row loaded
 * first and does nothing without it.
 */
#include "economy/stamina/tili_add_timer.h"

#include "economy/stamina/ui_buy_tili.h"
#include "persist/profile/ssd_pd.h"
#include "platform/ui/text.h"
#include "progression/menu/main_view.h"
#include "shell/main.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/game_time.h"

namespace qv {

TiliAddTimer* TiliAddTimer::inst = nullptr;

namespace {
constexpr int kTickTag = 7101;
int Cell(const char* col, int fallback) {
    int32_t v = fallback;
    if (UIBuyTiLi::sdata) Util::parser(v, col, *UIBuyTiLi::sdata);
    return v;
}
}  // namespace

TiliAddTimer::TiliAddTimer() {
    inst = this;
}
TiliAddTimer::~TiliAddTimer() {
    if (inst == this) inst = nullptr;
}

void TiliAddTimer::Init() {
    TiliAddTimer* t = inst;
    if (!t || !UIBuyTiLi::sdata) return;
    t->TiliAddInterval = Cell("a5", t->TiliAddInterval);
    t->TiliDeductPerBattle = Cell("a6", t->TiliDeductPerBattle);
    t->TryAddTiLi();
    if (Main* m = Main::inst) {
        // The earlier tick is removed first, so a second Init leaves one tick running and not two.
        m->RmvInvoke(t->gameObject(), kTickTag);
        m->AddInvokeRepeat(
            t->gameObject(),
            [] {
                if (TiliAddTimer* me = TiliAddTimer::inst) me->UpdateCD();
            },
            0, 1, kTickTag);
    }
    t->binit = true;
}

void TiliAddTimer::TryAddTiLi() {
    auto* s = Role::ssd.get();
    if (!s || TiliAddInterval <= 0) return;  // the table loader refuses such an interval
    const uint32_t now = Util::get_game_time_sec();
    // Zero means the clock has not started: it starts now and gives no points for the time before.
    if (s->mTiliGetPreTime == 0) {
        s->SetTiliGetPreTime(now);
        return;
    }
    const int64_t d = int64_t(now) - int64_t(s->mTiliGetPreTime);
    dt = int(d);
    if (d < TiliAddInterval) return;
    // With an interval of 720 and 1500 seconds gone, add is 2, the stored time moves on by 1440
    // and dt keeps the remaining 60.
    const int64_t add = d / TiliAddInterval;
    s->SetTili(int32_t(std::min<int64_t>(int64_t(s->mTili) + add, INT32_MAX)));
    // The part of an interval already run counts toward the next point.
    s->SetTiliGetPreTime(uint32_t(int64_t(s->mTiliGetPreTime) + add * TiliAddInterval));
    dt = int(d % TiliAddInterval);
}

int64_t TiliAddTimer::Remaining() const {
    const auto* s = Role::ssd.get();
    if (!s) return 0;
    return int64_t(s->mTiliGetPreTime) + TiliAddInterval - int64_t(Util::get_game_time_sec());
}

void TiliAddTimer::UpdateCD() {
    auto* s = Role::ssd.get();
    MainView* menu = MainView::inst;
    GameObject* label = menu ? menu->getTiLiCD.get() : nullptr;
    if (!s) return;
    if (s->mTili >= Role::TiliMax()) {
        if (label && label->activeSelf()) label->SetActive(false);
        return;
    }
    if (!MainView::Visible()) return;
    if (label && !label->activeSelf()) label->SetActive(true);
    int64_t remaining = Remaining();
    if (remaining <= 0) TryAddTiLi();
    // A negative value must not reach the unsigned cast, where -3 would become 4294967293. The
    // label shows zero on this tick, and the next one reads the renewed time.
    if (remaining < 0) remaining = 0;
    if (auto* t = label ? label->GetComponent<Text>() : nullptr)
        t->SetText(Util::GetTimeMS(uint32_t(remaining)));
}

void TiliAddTimer::OnApplicationPause(bool paused) {
    // Before Init has run, the interval from the table is not set yet, so the return is ignored.
    if (!paused && binit) TryAddTiLi();
}

}  // namespace qv
