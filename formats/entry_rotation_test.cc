#include "formats/entry_rotation.h"

#include <gtest/gtest.h>

namespace yy {
namespace {

TEST(EntryRotationTest, OrdinaryDaysCountTheYearAndLeapDaysTheLeapYears) {
  // clang-format off
  struct Case {
    int year, month, day;
    std::int64_t occurrence;
  } cases[] = {
      {2024, 12, 25, 2024}, {2025, 12, 25, 2025}, {2025, 3, 1, 2025},  {2024, 2, 28, 2024},
      {2024, 2, 29, 491},   {2028, 2, 29, 492},   {2096, 2, 29, 509},
      // 2100 is no leap year: the leap day after 2096 is 2104's, the next count.
      {2104, 2, 29, 510},   {2000, 2, 29, 485},   {1996, 2, 29, 484},  {4, 2, 29, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(day_occurrence(c.year, c.month, c.day), c.occurrence) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(EntryRotationTest, ConsecutiveOccurrencesShowConsecutiveEntries) {
  // clang-format off
  struct Case {
    std::int64_t occurrence;
    int entries, shown;
  } cases[] = {
      {2024, 1, 0}, {2025, 1, 0}, {2024, 3, 2}, {2025, 3, 0}, {2026, 3, 1}, {2027, 3, 2},
      {2025, 5, 0}, {2029, 5, 4}, {2030, 5, 0}, {491, 5, 1},  {492, 5, 2},  {-1, 5, 4},
      {2024, kMaxEntriesPerDay, 2024 % kMaxEntriesPerDay},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(shown_entry(c.occurrence, c.entries), c.shown) << c.occurrence << " of " << c.entries;
  }
}

}  // namespace
}  // namespace yy
