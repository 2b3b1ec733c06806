#include <gtest/gtest.h>

#include "Calendar.h"

using namespace multicommon;

TEST(Calendar, DayNumbersAroundLeapDaysAndCenturies) {
    EXPECT_EQ(DaysFromCivil(19700101u), 0);
    EXPECT_EQ(DaysFromCivil(19691231u), -1);
    EXPECT_EQ(DaysFromCivil(20240301u) - DaysFromCivil(20240228u), 2);
    EXPECT_EQ(DaysFromCivil(21000301u) - DaysFromCivil(21000228u), 1);  // 2100 is no leap year
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);
    for (uint32_t d : {19800101u, 20000229u, 20231031u, 20991231u}) EXPECT_EQ(CivilFromDays(DaysFromCivil(d)), d);
}

TEST(Calendar, ValidDates) {
    const struct {
        uint32_t date;
        bool valid;
    } cases[] = {{20240229, true}, {20230229, false}, {20001301, false}, {20000100, false},
                 {21000229, false}, {20000229, true},  {20231231, true}, {20230431, false}};
    for (const auto& c : cases) EXPECT_EQ(ValidDate(c.date), c.valid) << c.date;
}
