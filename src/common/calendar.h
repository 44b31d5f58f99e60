// The program's own calendar: fixed month lengths and the month names by
// which logs are read and dates are printed. February always has 28 days;
// there is no leap-year rule anywhere in the program.
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

inline constexpr std::array<int32_t, 12> DaysInMonth = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};

// Indexed by month 0..11; three letters each.
inline constexpr std::array<const char*, 12> MonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace quendrax
