// The web page in a real browser: Debian's chromium, headless, renders the
// page of a day of known sessions to a PNG, and the test reads the pixels
// where the bars, their segments and the axes must be; the DOM it builds
// holds the legend; and Debian's HTML checker tidy finds nothing to say
// about that page or the example's. Without chromium or tidy the tests
// that need them are skipped.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/html_fixture.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

// The first `name` on PATH that can be run; "" for none.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    std::error_code error;
    if (fs::is_regular_file(candidate, error) &&
        (fs::status(candidate).permissions() & fs::perms::owner_exec) !=
            fs::perms::none) {
      return candidate.string();
    }
    start = end + 1;
  }
  return "";
}

// An 8-bit RGB or RGBA PNG without interlacing, as chromium writes its
// screenshots, decoded to 0xRRGGBB per pixel.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                  static_cast<size_t>(x)];
  }
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  }
  return value;
}

// Fills `image` from the PNG `bytes`; false, with the reason in `why`, for
// anything else.
bool DecodePng(const std::string& bytes, Image& image, std::string& why) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    why = "no PNG signature";
    return false;
  }
  std::string compressed;
  int channels = 0;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = BigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) break;
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      image.width = static_cast<int32_t>(BigEndian(data, 0));
      image.height = static_cast<int32_t>(BigEndian(data, 4));
      const int depth = static_cast<uint8_t>(data[8]);
      const int color = static_cast<uint8_t>(data[9]);
      const int interlace = static_cast<uint8_t>(data[12]);
      channels = color == 2 ? 3 : color == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        why = "not 8-bit RGB or RGBA without interlacing";
        return false;
      }
    } else if (type == "IDAT") {
      compressed += data;
    }
    at += 12 + length;
  }
  if (channels == 0) {
    why = "no IHDR";
    return false;
  }
  const size_t width = static_cast<size_t>(image.width);
  const size_t height = static_cast<size_t>(image.height);
  const size_t pixelBytes = static_cast<size_t>(channels);
  const size_t stride = width * pixelBytes;
  std::vector<uint8_t> raw((stride + 1) * height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize,
                 reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      rawSize != raw.size()) {
    why = "the image data does not inflate to its size";
    return false;
  }
  // Undo each row's filter against the row above (zeros above the first).
  std::vector<uint8_t> previous(stride, 0);
  std::vector<uint8_t> row(stride);
  image.pixels.assign(width * height, 0);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* line = raw.data() + y * (stride + 1);
    const uint8_t filter = line[0];
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
      const int b = previous[i];
      const int c = i >= pixelBytes ? previous[i - pixelBytes] : 0;
      int predictor = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          predictor = (a + b) / 2;
          break;
        case 4: {
          const int p = a + b - c;
          const int pa = std::abs(p - a);
          const int pb = std::abs(p - b);
          const int pc = std::abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          why = "filter type " + std::to_string(filter);
          return false;
      }
      row[i] = static_cast<uint8_t>(line[1 + i] + predictor);
    }
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* p = row.data() + x * pixelBytes;
      image.pixels[y * width + x] = static_cast<uint32_t>(p[0]) << 16 |
                                    static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    previous = row;
  }
  return true;
}

std::string Hex(uint32_t color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color));
  return text;
}

// A folder with the page of the known day written by the built program.
struct PageDir {
  PageDir() {
    dir.Write("quendrax.cfg", test::HtmlConfig);
    dir.Write("node.log", test::HtmlLog);
    result = test::RunProgramIn(dir, {"--html", "usage.html", "node.log"},
                                test::HtmlFakeDate);
  }
  std::string Url() const { return "file://" + dir.File("usage.html"); }
  test::TempDir dir;
  test::ProgramResult result;
};

// Runs headless chromium with `args` after its own settings, in `dir`.
test::ProgramResult Chromium(const std::string& program, const PageDir& page,
                             std::vector<std::string> args) {
  test::Command command;
  command.program = program;
  command.workDir = page.dir.path();
  command.args = {"--headless",
                  "--no-sandbox",
                  "--disable-gpu",
                  "--hide-scrollbars",
                  "--no-first-run",
                  "--force-device-scale-factor=1",
                  "--user-data-dir=" + page.dir.File("profile")};
  command.args.insert(command.args.end(), args.begin(), args.end());
  return test::RunCommand(command);
}

constexpr uint32_t Blue = 0x0000AA;        // phone 1, and the idle Free
constexpr uint32_t Grey = 0xAAAAAA;        // coord 7: axes and grid lines
constexpr uint32_t Yellow = 0xFFFF55;      // Users, # in 1E
constexpr uint32_t LightGreen = 0x55FF55;  // Mail, * in 1A
constexpr uint32_t LightRed = 0xFF5555;    // Fax, solid in CC

// A rendered page with the chart found on it by its left axis: the first
// pixel, row by row, of a vertical run of at least `run` grey pixels (the
// heading above it is light cyan, the table borders below it shorter).
struct Screenshot {
  Image image;
  int32_t axisX = -1;  // where the left axis begins, in pixels
  int32_t axisY = -1;
  int32_t axisLength = 0;  // grey pixels down from there
  // The picture's own coordinates, when it is drawn 1:1: the axis stands
  // at x 78 from y 16.
  uint32_t At(int32_t x, int32_t y) const {
    return image.At(axisX - 78 + x, axisY - 16 + y);
  }
};

void TakeScreenshot(const std::string& chromium, const PageDir& page,
                    int32_t width, int32_t run, Screenshot& shot) {
  const std::string png = page.dir.File("shot.png");
  Chromium(chromium, page,
           {"--screenshot=" + png,
            "--window-size=" + std::to_string(width) + ",800", page.Url()});
  std::string why;
  ASSERT_TRUE(DecodePng(test::ReadFile(png), shot.image, why)) << why;
  ASSERT_EQ(shot.image.width, width);
  for (int32_t y = 0; y < shot.image.height && shot.axisY < 0; ++y) {
    for (int32_t x = 0; x < shot.image.width; ++x) {
      int32_t length = 0;
      while (shot.image.At(x, y + length) == Grey) ++length;
      if (length >= run) {
        shot.axisX = x;
        shot.axisY = y;
        shot.axisLength = length;
        break;
      }
    }
  }
  ASSERT_GE(shot.axisY, 0) << "no left axis";
}

TEST(HtmlBrowser, BarsSegmentsAndAxesWhereTheFiguresPutThem) {
  const std::string chromium = FindProgram("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  PageDir page;
  ASSERT_EQ(page.result.exitCode, 0) << page.result.out;
  Screenshot shot;
  // At 1280 pixels the page is wider than the picture: drawn 1:1.
  ASSERT_NO_FATAL_FAILURE(TakeScreenshot(chromium, page, 1280, 400, shot));

  // The picture is 1056 x 460 on the page's phone colour, in a body of
  // 1088 pixels (16 of padding on either side) centred on the black of a
  // 1280 window: it starts at x 112. The plot runs from x 80 to 1040 and
  // from y 16 (100 %) to 416 (0 %), its axes 2 pixels wide to the left and
  // below it.
  EXPECT_EQ(shot.axisX, 112 + 78);
  EXPECT_EQ(shot.axisLength, 402);
  EXPECT_EQ(Hex(shot.At(-16, 200)), Hex(Blue));
  EXPECT_EQ(Hex(shot.At(-17, 200)), "#000000");
  EXPECT_EQ(Hex(shot.At(1071, 200)), Hex(Blue));
  EXPECT_EQ(Hex(shot.At(1072, 200)), "#000000");
  EXPECT_EQ(Hex(shot.At(1039, 417)), Hex(Grey));
  EXPECT_EQ(Hex(shot.At(1041, 417)), Hex(Blue));
  for (int32_t y : {16, 100, 300, 415}) {
    EXPECT_EQ(Hex(shot.At(78, y)), Hex(Grey)) << "left axis at " << y;
    EXPECT_EQ(Hex(shot.At(79, y)), Hex(Grey)) << "left axis at " << y;
    EXPECT_EQ(Hex(shot.At(76, y)), Hex(Blue)) << "left of the axis at " << y;
  }
  for (int32_t x : {80, 300, 700, 1039}) {
    EXPECT_EQ(Hex(shot.At(x, 416)), Hex(Grey)) << "bottom axis at " << x;
    EXPECT_EQ(Hex(shot.At(x, 417)), Hex(Grey)) << "bottom axis at " << x;
  }
  // A grid line at 25, 50 and 75 %, one pixel where the line is drawn
  // (at y 316, 216 and 116 or the row above), in an empty column.
  for (int32_t y : {316, 216, 116}) {
    const bool on = shot.At(150, y) == Grey || shot.At(150, y - 1) == Grey;
    EXPECT_TRUE(on) << "grid line at " << y;
    EXPECT_EQ(Hex(shot.At(150, y - 3)), Hex(Blue)) << y;
    EXPECT_EQ(Hex(shot.At(150, y + 2)), Hex(Blue)) << y;
  }

  // Each bar from the top: its segments' lower edges and colours, for the
  // figures of the fixture (400 pixels for the half hour's 1800 s, by
  // cumulative rounding). Bars are 16 wide, 2 in from their 20-pixel column.
  struct Segment {
    int32_t bottom;  // y below its last row
    uint32_t color;
  };
  struct Bar {
    int32_t slot;
    std::vector<Segment> segments;  // from the top, starting at y 16
  };
  const Bar bars[] = {
      {16, {{149, Blue}, {416, Yellow}}},        // Free 600, Users 1200
      {17, {{283, Yellow}, {416, LightGreen}}},  // Users 1200, Mail 600
      {18, {{416, Blue}}},                       // Free 1800
      {19, {{136, Blue}, {416, LightGreen}}},    // Free 540, Mail 1260
      {20, {{256, Blue}, {416, LightRed}}},      // Free 1080, Fax 720
      {15, {{416, Blue}}},                       // no time at all
      {21, {{416, Blue}}},
  };
  auto nearGrid = [](int32_t y) {
    for (int32_t grid : {116, 216, 316}) {
      if (y >= grid - 2 && y <= grid + 1) return true;
    }
    return false;
  };
  for (const Bar& bar : bars) {
    const int32_t left = 80 + 20 * bar.slot + 2;
    for (int32_t x : {left, left + 8, left + 15}) {
      int32_t top = 16;
      for (const Segment& segment : bar.segments) {
        for (int32_t y = top; y < segment.bottom; ++y) {
          // Within a pixel of the edges any of the two colours may show.
          if (y <= top || y >= segment.bottom - 1 || nearGrid(y)) continue;
          ASSERT_EQ(Hex(shot.At(x, y)), Hex(segment.color))
              << "slot " << bar.slot << " x " << x << " y " << y;
        }
        // The edge itself: the colour above it ends within a pixel.
        if (segment.bottom < 416 && !nearGrid(segment.bottom)) {
          EXPECT_EQ(Hex(shot.At(x, segment.bottom - 2)), Hex(segment.color))
              << "slot " << bar.slot << " edge " << segment.bottom;
        }
        top = segment.bottom;
      }
    }
    // Between the bars: the chart's background.
    EXPECT_EQ(Hex(shot.At(left - 2, 300)), Hex(Blue)) << bar.slot;
    EXPECT_EQ(Hex(shot.At(left + 17, 300)), Hex(Blue)) << bar.slot;
  }
}

TEST(HtmlBrowser, ThePictureScalesToAPhonesWidth) {
  const std::string chromium = FindProgram("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  PageDir page;
  Screenshot shot;
  // 8 pixels of the body's padding on either side leave 374 pixels for the
  // picture's 1056 units: a scale of 0.354, so its left axis (402 units
  // high from x 78) stands 142 pixels high at x 35.6, and the bottom axis
  // runs 962 units (340.7 pixels) to the right of it.
  ASSERT_NO_FATAL_FAILURE(TakeScreenshot(chromium, page, 390, 120, shot));
  EXPECT_GE(shot.axisX, 34);
  EXPECT_LE(shot.axisX, 37);
  EXPECT_GE(shot.axisLength, 140);
  EXPECT_LE(shot.axisLength, 145);
  // The bottom axis is in the last rows of the left one.
  int32_t bottomAxis = 0;
  for (int32_t y = shot.axisY + shot.axisLength - 4;
       y < shot.axisY + shot.axisLength; ++y) {
    int32_t length = 0;
    while (shot.image.At(shot.axisX + length, y) == Grey) ++length;
    bottomAxis = std::max(bottomAxis, length);
  }
  EXPECT_GE(bottomAxis, 337);
  EXPECT_LE(bottomAxis, 344);
  // The grid line at 75 %, 100 units below the top (35.4 pixels), still
  // one pixel at this scale, in an empty column.
  int32_t gridRows = 0;
  for (int32_t y = shot.axisY + 30; y < shot.axisY + 41; ++y) {
    gridRows += shot.image.At(shot.axisX + 40, y) == Grey;
  }
  EXPECT_EQ(gridRows, 1);
}

TEST(HtmlBrowser, TheDomHoldsTheLegendAndTheTables) {
  const std::string chromium = FindProgram("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  PageDir page;
  const test::ProgramResult dom =
      Chromium(chromium, page, {"--dump-dom", page.Url()});
  EXPECT_EQ(dom.exitCode, 0);
  for (const char* text : {
           "<title>Node &lt;1&gt; &amp; \"Fax\"</title>",
           "<h1>Node &lt;1&gt; &amp; \"Fax\"</h1>",
           "Users <b>27 %</b> 40 min</li>",
           "Mail <b>21 %</b> 31 min</li>",
           "Fax <b>8 %</b> 12 min</li>",
           "<p>Total time <b>2 h 30 min</b>, busy <b>55 %</b> (1 h 23 min)</p>",
           "<p>From 24 Dec 2026 08:00:00 to 24 Dec 2026 10:30:00</p>",
           "<th scope=\"row\">Busy</th><td>55 %</td><td>1 h 23 min</td>",
           "<title>10:00\u201310:30 Fax: 12 min, 40 %</title>",
       }) {
    EXPECT_NE(dom.out.find(text), std::string::npos) << text;
  }
}

// tidy's verdict on `file`: nothing printed and exit code 0 means neither
// an error nor a warning.
void ExpectTidy(const std::string& tidy, const std::string& dir,
                const std::string& file) {
  test::Command command;
  command.program = tidy;
  command.workDir = dir;
  command.args = {"-e", "-q", "-f", dir + "/tidy.txt", file};
  const test::ProgramResult result = test::RunCommand(command);
  EXPECT_EQ(result.exitCode, 0) << test::ReadFile(dir + "/tidy.txt");
  EXPECT_EQ(test::ReadFile(dir + "/tidy.txt"), "") << file;
}

TEST(HtmlBrowser, TidyFindsNothingToSay) {
  const std::string tidy = FindProgram("tidy");
  if (tidy.empty()) GTEST_SKIP() << "tidy is not installed";
  PageDir page;
  ASSERT_EQ(page.result.exitCode, 0);
  ExpectTidy(tidy, page.dir.path(), "usage.html");
  // The example of line mode, four lines of binkd, across a window.
  test::TempDir example;
  fs::copy_file(std::string(QUENDRAX_SOURCE_DIR) + "/examples/binkd-lines.cfg",
                example.File("quendrax.cfg"));
  fs::copy_file(
      std::string(QUENDRAX_SOURCE_DIR) + "/examples/binkd-concurrent.log",
      example.File("binkd.log"));
  const test::ProgramResult run = test::RunProgramIn(
      example, {"/w22-6", "--html", "lines.html", "binkd.log"},
      test::HtmlFakeDate);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(test::ReadFile(example.File("lines.html")).find("4 lines, at most"),
            std::string::npos);
  ExpectTidy(tidy, example.path(), "lines.html");
  // The README's example: three logs and the shipped configuration, seven
  // drawn events, some with less than 1 %.
  test::TempDir readme;
  fs::copy_file(std::string(QUENDRAX_SOURCE_DIR) + "/quendrax.cfg",
                readme.File("quendrax.cfg"));
  std::vector<std::string> args = {"--html", "readme.html"};
  for (const char* log : {"binkley.log", "frontdoor.log", "maximus.log"}) {
    fs::copy_file(std::string(QUENDRAX_SOURCE_DIR) + "/examples/" + log,
                  readme.File(log));
    args.push_back(log);
  }
  const test::ProgramResult three =
      test::RunProgramIn(readme, args, "2026-09-20 12:00:00");
  ASSERT_EQ(three.exitCode, 0) << three.out;
  EXPECT_NE(test::ReadFile(readme.File("readme.html")).find("&lt; 1 %"),
            std::string::npos);
  ExpectTidy(tidy, readme.path(), "readme.html");
}

}  // namespace
}  // namespace quendrax
