/*
 * Checks the countdown texts and the game time, an unsigned 32-bit count of seconds since the
 * start of 2020 in UTC. The clock tests inject a fixed time, so their results do not depend on
 * when they run. Times outside the range are held at its ends, while impossible calendar fields
 * throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/core/clock.h"
#include "shell/tables/game_time.h"

namespace qv {
namespace {

TEST(TablesTime, CountdownTexts) {
    struct Case {
        uint32_t sec;
        const char* hms;
        const char* ms;
    } cases[] = {
        {0, "00:00:00", "00:00"},
        {59, "00:00:59", "00:59"},
        {3725, "01:02:05", "02:05"},
        {35999, "09:59:59", "59:59"},
        {36000, "10:00:00", "00:00"},
        {90061, "25:01:01", "01:01"},
        {4294967295u, "1193046:28:15", "28:15"},
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. The short form drops whole hours, so 36000 shows "00:00", and
    // the hours of the long form may outgrow two digits.
    for (const auto& c : cases) {
        EXPECT_EQ(Util::GetTimeHMS(c.sec), c.hms) << c.sec;
        EXPECT_EQ(Util::GetTimeMS(c.sec), c.ms) << c.sec;
    }
    EXPECT_EQ(Util::GetTimeHMS(int32_t{3725}), "01:02:05");
    // As an unsigned value -1 is 4294967295, the last row above.
    EXPECT_EQ(Util::GetTimeHMS(int32_t{-1}), "1193046:28:15");
}

class GameClock : public ::testing::Test {
  protected:
    // The source is process-wide and would hold the clock still for later tests.
    void TearDown() override { SetUtcSource(nullptr); }
    void At(int64_t unixSec) {
        // Captured by value, because the source is called after At has returned.
        SetUtcSource([unixSec] { return unixSec; });
    }
};

TEST_F(GameClock, SecondsSince2020FromTheInjectedClock) {
    const int64_t epoch = Util::kGameEpochUnix;
    struct Case {
        int64_t unixSec;
        uint32_t game;
    } cases[] = {
        {0, 0},
        {epoch - 1, 0},
        {epoch, 0},
        {epoch + 1, 1},
        {epoch + 86400 * 366, 86400 * 366},  // 2021-01-01: 2020 was a leap year
        {epoch + 4294967295LL, 4294967295u},
        {epoch + 4294967296LL + 10, 4294967295u},  // past the range: held, not wrapped
    };
    for (const auto& c : cases) {
        At(c.unixSec);
        EXPECT_EQ(Util::get_game_time_sec(), c.game) << c.unixSec;
        EXPECT_EQ(Util::to_game_time_sec(c.unixSec), c.game) << c.unixSec;
    }
}

TEST(TablesTime, CalendarDates) {
    EXPECT_EQ(Util::to_game_time_sec(Util::UtcDateTime{2020, 1, 1, 0, 0, 0}), 0u);
    EXPECT_EQ(Util::to_game_time_sec(Util::UtcDateTime{2020, 1, 1, 1, 2, 5}), 3725u);
    // January has 31 days and February 2020 has 29, together 60.
    EXPECT_EQ(Util::to_game_time_sec(Util::UtcDateTime{2020, 3, 1, 0, 0, 0}), 86400u * 60);
    // 2024-06-15 12:30:45 UTC is Unix 1718454645.
    EXPECT_EQ(Util::to_game_time_sec(Util::UtcDateTime{2024, 6, 15, 12, 30, 45}),
              static_cast<uint32_t>(1718454645 - Util::kGameEpochUnix));
    EXPECT_EQ(Util::to_game_time_sec(Util::UtcDateTime{2019, 12, 31, 23, 59, 59}), 0u);
    // Each date has one impossible field, which must not be carried over into the next unit.
    for (auto bad :
         {Util::UtcDateTime{2021, 2, 29}, Util::UtcDateTime{2020, 13, 1},
          Util::UtcDateTime{2020, 0, 1}, Util::UtcDateTime{2020, 1, 1, 24, 0, 0},
          Util::UtcDateTime{2020, 1, 1, 0, 60, 0}, Util::UtcDateTime{2020, 1, 1, 0, 0, -1}})
        EXPECT_THROW(Util::to_game_time_sec(bad), std::invalid_argument);
}

}  // namespace
}  // namespace qv
