// A small day of known sessions for the tests of the web page: four
// events, one of them idle and one drawn solid, whose figures are worked
// out by hand below.
#pragma once

namespace quendrax::test {

// Free (idle, drawn as blank on blue: the chart's own background), Users
// (yellow #), Mail (light green *) and Fax (0xCC: solid, a light red full
// block), in this table order, so Fax is stacked at the bottom of a bar.
inline constexpr const char* HtmlConfig =
    "title=Node <1> & \"Fax\"\n"
    "  10 Free hung\n"
    "# 1E Users CONNECT\n"
    "* 1A Mail EMSI\n"
    "F CC Fax FAX\n";

// The half hours, as the accounting credits them (the log's last line
// closes Free at 10:30:00):
//   08:00-08:30  Users 1200 s, Free 600 s
//   08:30-09:00  Mail 600 s, Users 1200 s
//   09:00-09:30  Free 1800 s
//   09:30-10:00  Mail 1260 s, Free 540 s
//   10:00-10:30  Fax 720 s, Free 1080 s
// In all 9000 s: Users 2400 (27 %), Mail 1860 (21 %), Fax 720 (8 %), Free
// 4020 (45 %), busy 4980 s (55 %).
inline constexpr const char* HtmlLog =
    "24 Dec 08:00:00 CONNECT 33600\n"
    "24 Dec 08:20:00 hung up\n"
    "24 Dec 08:30:00 EMSI handshake\n"
    "24 Dec 08:40:00 CONNECT 28800\n"
    "24 Dec 09:00:00 hung up\n"
    "24 Dec 09:30:00 EMSI handshake\n"
    "24 Dec 09:51:00 hung up\n"
    "24 Dec 10:00:00 FAX received\n"
    "24 Dec 10:12:00 hung up\n"
    "24 Dec 10:30:00 hung up\n";

inline constexpr const char* HtmlFakeDate = "2026-12-24 12:00:00";

}  // namespace quendrax::test
