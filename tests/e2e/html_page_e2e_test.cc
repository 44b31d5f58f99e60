// The built program with --html: the page for a day of known sessions, the
// report rules it follows (created with the reports, exit code 7 when it
// cannot be created, removed when nothing was counted), and the reports
// unchanged beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/html_fixture.h"
#include "test_util.h"

namespace quendrax {
namespace {

using test::HtmlConfig;
using test::HtmlFakeDate;
using test::HtmlLog;

// Gives a test its own folder with the fixture's configuration and log. The program runs inside
// it, so its reports and page land there, and two Nodes never see each other's files.
struct Node {
  Node() {
    dir.Write("quendrax.cfg", HtmlConfig);
    dir.Write("node.log", HtmlLog);
    // Holds no line with a time, so a run on it alone counts nothing and ends with exit code 9.
    dir.Write("plain.log", "no digits here\n");
  }
  test::TempDir dir;
};

TEST(HtmlPageE2e, ThePageOfADayOfKnownSessions) {
  Node node;
  // The log's lines carry no year. The fake date lies in 2026, the year the page's "From ... to"
  // line is expected to show.
  const test::ProgramResult result = test::RunProgramIn(
      node.dir, {"--html", "usage.html", "node.log"}, HtmlFakeDate);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, test::OneBlock("node.log"));
  const std::string page = test::ReadFile(node.dir.File("usage.html"));
  // The title as escaped in the file itself, quotes included; a browser's DOM dump would show
  // those quotes plain again.
  const char* title = "Node &lt;1&gt; &amp; &quot;Fax&quot;";
  // Listed in page order. A segment's place follows from its seconds: 08:00 is half hour 16, so x
  // is 80 + 20 * 16 + 2 = 402; Users' 1200 of 1800 s take 267 of the 400 pixels, from y 149 down
  // to 416, and Free gets the 133 left above, from y 16.
  const std::vector<std::string> parts = {
      std::string("<title>") + title + "</title>\n",
      std::string("<h1>") + title + "</h1>\n",
      // Each column's segments from the bottom: Fax, Mail, Users, Free.
      "<rect x=\"402\" y=\"149\" width=\"16\" height=\"267\" fill=\"#FFFF55\">"
      "<title>08:00\u201308:30 Users: 20 min, 67 %</title></rect>\n"
      "<rect x=\"402\" y=\"16\" width=\"16\" height=\"133\" fill=\"#0000AA\">"
      "<title>08:00\u201308:30 Free: 10 min, 33 %</title></rect>\n",
      "<rect x=\"422\" y=\"283\" width=\"16\" height=\"133\" fill=\"#55FF55\">"
      "<title>08:30\u201309:00 Mail: 10 min, 33 %</title></rect>\n"
      "<rect x=\"422\" y=\"16\" width=\"16\" height=\"267\" fill=\"#FFFF55\">"
      "<title>08:30\u201309:00 Users: 20 min, 67 %</title></rect>\n",
      "<rect x=\"442\" y=\"16\" width=\"16\" height=\"400\" fill=\"#0000AA\">"
      "<title>09:00\u201309:30 Free: 30 min, 100 %</title></rect>\n",
      "<rect x=\"462\" y=\"136\" width=\"16\" height=\"280\" fill=\"#55FF55\">"
      "<title>09:30\u201310:00 Mail: 21 min, 70 %</title></rect>\n"
      "<rect x=\"462\" y=\"16\" width=\"16\" height=\"120\" fill=\"#0000AA\">"
      "<title>09:30\u201310:00 Free: 9 min, 30 %</title></rect>\n",
      "<rect x=\"482\" y=\"256\" width=\"16\" height=\"160\" fill=\"#FF5555\">"
      "<title>10:00\u201310:30 Fax: 12 min, 40 %</title></rect>\n"
      "<rect x=\"482\" y=\"16\" width=\"16\" height=\"240\" fill=\"#0000AA\">"
      "<title>10:00\u201310:30 Free: 18 min, 60 %</title></rect>\n",
      // The legend, in table order, without the idle event.
      "aria-hidden=\"true\">\u00A0</span>Users <b>27 %</b> 40 min</li>\n",
      "aria-hidden=\"true\">\u00A0</span>Mail <b>21 %</b> 31 min</li>\n",
      "aria-hidden=\"true\">\u00A0</span>Fax <b>8 %</b> 12 min</li>\n",
      "<p>Total time <b>2 h 30 min</b>, busy <b>55 %</b> (1 h 23 min)</p>\n"
      "<p>From 24 Dec 2026 08:00:00 to 24 Dec 2026 10:30:00</p>\n",
      "<tr><th scope=\"row\">Fax</th><td>8 %</td><td>12 min</td></tr>\n",
  };
  // Each search starts where the last part was found, so the parts must also come in this order. A
  // missing part leaves the position alone, and the later ones are still checked.
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = page.find(part, at);
    EXPECT_NE(found, std::string::npos) << part;
    if (found != std::string::npos) at = found;
  }
  // Nothing else has a bar.
  size_t bars = 0;
  // Counts drawn segments by the end of their tooltip, which the axes and grid lines are not
  // expected to have.
  for (size_t p = page.find("</title></rect>"); p != std::string::npos;
       p = page.find("</title></rect>", p + 1)) {
    ++bars;
  }
  // Two segments in each of four half hours and one in 09:00-09:30, which is all Free: 2 + 2 + 1 +
  // 2 + 2.
  EXPECT_EQ(bars, 9u);
  // The .asc legend says the same.
  const std::string asc = test::ReadFile(node.dir.File("quendrax.asc"));
  // Searched from the start each time, so the order of these lines is not checked.
  for (const char* line : {"#  27% Users", "*  21% Mail", "F   8% Fax",
                           "    55% Total busy", " Total time 2h"}) {
    EXPECT_NE(asc.find(line), std::string::npos) << line;
  }
}

TEST(HtmlPageE2e, FollowsTheReportRules) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // The complete output, compared exactly, so the place of a message before or after the log's
    // block counts too.
    std::string out;
    int exitCode;
    bool page;  // page.html is left
  };
  // Shared by the cases that read node.log; the switch error comes before it, the file error after
  // it.
  const std::string block = test::OneBlock("node.log");
  const Case cases[] = {
      {"with =", {"--html=page.html", "node.log"}, block, 0, true},
      {"the later one counts",
       {"--html", "other.html", "node.log", "--html", "page.html"},
       block,
       0,
       true},
      {"without a value",
       {"node.log", "--html"},
       std::string("Incorrect switch \"--html\" ignored!\n") + block,
       0,
       false},
      {"in a missing folder",
       {"--html", "gone/page.html", "node.log"},
       block + "Can't open file gone/page.html, reason: No such file or "
               "directory!\n",
       7,
       false},
      {"nothing counted",
       {"--html", "page.html", "plain.log"},
       test::OneBlock("plain.log") + "Can't find any valid log-file!\n",
       9,
       false},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so a page or report left by one cannot satisfy the next.
    Node node;
    const test::ProgramResult result =
        test::RunProgramIn(node.dir, c.args, HtmlFakeDate, true);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(test::FileExists(node.dir.File("page.html")), c.page) << c.name;
    // Only the case with two --html switches names this file: the earlier name must not be created
    // at all.
    EXPECT_FALSE(test::FileExists(node.dir.File("other.html"))) << c.name;
    // The reports stand or fall with the run: with exit code 7 or 9 neither may be left, even
    // though only the page failed in the case of the missing folder.
    EXPECT_EQ(test::FileExists(node.dir.File("quendrax.asc")), c.exitCode == 0)
        << c.name;
    EXPECT_EQ(test::FileExists(node.dir.File("quendrax.ans")), c.exitCode == 0)
        << c.name;
  }
}

TEST(HtmlPageE2e, TheReportsAreTheSameBytesWithOrWithoutThePage) {
  // The log runs from 08:00 to 10:30, inside the hours 8 to 18 but outside 22 to 6, so the
  // comparison also covers a window without any of its sessions.
  for (const char* window : {"/w0-0", "/w8-18", "/w22-6"}) {
    Node plain;
    Node page;
    // The run without the page sets what is expected, whatever its exit code. Both runs use the
    // same fake date, so the clock cannot make them differ.
    const test::ProgramResult before =
        test::RunProgramIn(plain.dir, {window, "node.log"}, HtmlFakeDate);
    const test::ProgramResult after = test::RunProgramIn(
        page.dir, {window, "--html", "page.html", "node.log"}, HtmlFakeDate);
    EXPECT_EQ(after.exitCode, before.exitCode) << window;
    EXPECT_EQ(after.out, before.out) << window;
    for (const char* report : {"quendrax.asc", "quendrax.ans"}) {
      EXPECT_EQ(test::ReadFile(page.dir.File(report)),
                test::ReadFile(plain.dir.File(report)))
          << window << " " << report;
    }
    // The page must exist exactly when the plain run succeeds.
    EXPECT_EQ(test::FileExists(page.dir.File("page.html")),
              before.exitCode == 0)
        << window;
  }
}

}  // namespace
}  // namespace quendrax
