#pragma once
// A MenuAndStore for tests: counts the menus shown and answers the monthly
// card as set. Provides itself while it lives.
#include "battle/run/menu_and_store.h"

namespace qv::test_support {

class FakeMenuAndStore : public MenuAndStore {
  public:
    FakeMenuAndStore() : provided_(this) {}
    void ShowMenu(bool) override { ++menus; }
    bool MonthCardActive() override { return monthCard; }
    float MonthCardExpTimes() override { return expTimes; }
    float MonthCardCoinTimes() override { return coinTimes; }

    int menus = 0;
    bool monthCard = false;
    float expTimes = 1.5f, coinTimes = 1.f;

  private:
    ScopedSeam<MenuAndStore> provided_;
};

}  // namespace qv::test_support
