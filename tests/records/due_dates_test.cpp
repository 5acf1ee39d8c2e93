#include "records/due_dates.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestrano {
namespace {

TEST(DueDates, OneMonthOnByTheText) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"01/15/91", "02/15/91"},
      {"09/01/91", "10/01/91"},
      {"11/30/91", "12/30/91"},
      {"12/01/91", "01/01/92"},  // December steps into the next year
      {"12/31/99", "01/31/00"},  // 99 is followed by 00
      {"06/10/00", "07/10/00"},
      {"01/31/92", "02/31/92"},    // the day is never adjusted
      {"11/15/1991", "12/15/91"},  // a four-digit year shrinks to two
      {"1/5/91", "02//9/91"},      // month from "1/", day characters "/9"
      {"", "01//00"},
      {"12/15/91 ", "01/15/02"},  // a trailing blank: the year is read from "1 "
      {" 7/04/91", "08/04/91"},   // a blank before the month digit
      {"00/15/91", "01/15/91"},
      {"ab/cd/ef", "01/cd/00"},  // no digits anywhere: month 0 and year 0
      {".9/15/91", "02/15/91"},  // a fraction is rounded: .9 is month 1
      {"7", "08//07"},           // shorter than two characters: both from the whole text
      {"1/5", "02//00"},         // too short for day characters
      {"12/3", "01/3/01"},       // one day character
      {"12/01/-1", "01/01/00"},  // a negative year that December brings to 00
  };
  // clang-format on
  for (auto [date, next] : cases) EXPECT_EQ(nextDueDate(date), next) << "'" << date << "'";
}

// How a two-character month or year is read: blanks before it, a sign, a
// point, a fraction made whole with an exact half going to the even neighbour.
TEST(DueDates, TheMonthAndYearAreReadLikeAnyNumber) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {".5/01/91", "01/01/91"},  // a half rounds to the even 0
      {".6/01/91", "02/01/91"},
      {"5./01/91", "06/01/91"},  // a point with no fraction
      {"+3/01/91", "04/01/91"},
      {"-0/01/91", "01/01/91"},
      {"-./01/91", "01/01/91"},  // a sign and a point but no digit: 0
      {"\t1/01/91", "01/01/91"},  // only a blank is skipped, not a tab
      {"1e/01/91", "02/01/91"},  // no room for an exponent's digits
      {"12/01/.5", "01/01/01"},
      {"12/01/.6", "01/01/02"},
      {"06/15/9.", "07/15/09"},
      {"12/01/ 9", "01/01/10"},
      {"12/01/+9", "01/01/10"},
      {"01/01/-0", "02/01/00"},
      {"11/01/-2", "11/01/-2"},  // below 00 and not December: unchanged
      {"01/15/1", "02/15/00"},  // the year from "/1": no digit first
      {"12/15/98", "01/15/99"},
      {"12", "01//13"},          // month and year both from "12"
      {"1.5/01/91", "02//0/91"},  // the day characters are "/0"
  };
  // clang-format on
  for (auto [date, next] : cases) EXPECT_EQ(nextDueDate(date), next) << "'" << date << "'";
}

// The month or year would have no text of its own: the date stays as it is,
// whatever was stepped before.
TEST(DueDates, AMonthOutsideTheYearOrANegativeYearLeavesTheDateUnchanged) {
  const char* cases[] = {"13/05/91", "99/01/91", "-5/01/91", "05/01/-1", "12/01/-5", "-1"};
  for (const char* date : cases) {
    EXPECT_EQ(nextDueDate(date), date);
    nextDueDate("03/10/91");
    EXPECT_EQ(nextDueDate(date), date) << "after another date was stepped";
  }
}

TEST(DueDates, FourteenPaymentsFromNovember) {
  std::vector<std::string> dates{"11/15/91"};
  while (dates.size() < 14) dates.push_back(nextDueDate(dates.back()));
  const std::vector<std::string> expected{
      "11/15/91", "12/15/91", "01/15/92", "02/15/92", "03/15/92", "04/15/92", "05/15/92",
      "06/15/92", "07/15/92", "08/15/92", "09/15/92", "10/15/92", "11/15/92", "12/15/92"};
  EXPECT_EQ(dates, expected);
}

// The date so many steps on, worked out at once, is the date the steps one
// by one reach: for dates in the entry form, in odd forms that take a few
// steps to settle, and for dates that never move; past the 1,200-month cycle too.
TEST(DueDates, TheDateManyStepsOnIsTheDateTheStepsReach) {
  const char* starts[] = {"01/15/91", "12/31/99",  "11/15/1991", "1/5/91",
                          "",         "12/3",      "7",          "1/5",
                          "12/01/-1", ".9/15/91",  "12/15/91 ",  "13/05/91",
                          "11/01/-2", "1.5/01/91", "ab/cd/ef",   "06/15/9."};
  for (const char* start : starts) {
    std::string stepped = start;
    for (long steps = 0; steps <= 2500; ++steps) {
      ASSERT_EQ(dueDateAfter(start, steps), stepped) << "'" << start << "' after " << steps;
      stepped = nextDueDate(stepped);
    }
  }
  EXPECT_EQ(dueDateAfter("01/15/91", 32766), "07/15/21");  // 32,766 months: 2,730 years 6 months
}

}  // namespace
}  // namespace kestrano
