// The small node shared by the bad-input and fault tests: three events and
// a log in which every line matters, so that losing any one of them moves a
// boundary, the start or the end of the chart (Call 00:00-05:00, Mail
// 05:00-07:00, Idle 07:00-10:00).
#pragma once

namespace quendrax::test {

inline constexpr const char* StandardConfig =
    "  10 Idle waiting\n"
    "* 0E Call CONNECT\n"
    "M 0A Mail EMSI\n";

inline constexpr const char* StandardLog =
    "------ 1 Mar 1997\n"
    "00:00:00 CONNECT\n"
    "05:00:00 EMSI\n"
    "07:00:00 waiting\n"
    "10:00:00 end\n";

inline constexpr const char* NothingCounted =
    "Can't find any valid log-file!\n";

}  // namespace quendrax::test
