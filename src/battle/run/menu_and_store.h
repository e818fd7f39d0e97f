#pragma once
// MenuAndStore: what the chapter run asks of the main menu and the store
// above it: show the menu when a run ends, and the monthly card's bonuses.
// Without a provider no menu is shown and no card is active.
// Lifetime: the provider lives for the whole run. Threading: main thread.
#include "platform/core/seam.h"

namespace qv {

struct MenuAndStore {
    virtual ~MenuAndStore() = default;
    // The run is over; passedAll: the last level was cleared.
    virtual void ShowMenu(bool passedAll) = 0;
    virtual bool MonthCardActive() = 0;
    // The active card's factors on level experience and level coins.
    virtual float MonthCardExpTimes() = 0;
    virtual float MonthCardCoinTimes() = 0;
};
QV_SEAM(MenuAndStore, "the main menu and the monthly card, as the run sees them");

}  // namespace qv
