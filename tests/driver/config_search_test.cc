// Which configuration a run reads without --config, and what it says when
// there is none: the file beside the program first, then the system's
// (Run::installed, pointed here at a folder of the test's own, so that no
// test reads or writes the machine's /etc); with neither, the path beside
// the program, the system's path with the examples' folder, and the example
// that lies beside the program to copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "test_util.h"

namespace quendrax {
namespace {

// Two configurations told apart by the event they chart.
constexpr const char* BesideConfig = "* 0E Beside CONNECT\n  07 Idle hung\n";
constexpr const char* SystemConfig = "* 0E System CONNECT\n  07 Idle hung\n";
constexpr const char* CallLog =
    "20 Sep 12:00:00 CONNECT 2400\n20 Sep 12:30:00 hung up\n";

TEST(ConfigSearch, BesideTheProgramFirstThenTheSystemsThenAHint) {
  struct Case {
    const char* name;
    bool beside;         // bin/quendrax.cfg exists
    bool system;         // etc/quendrax.cfg exists
    bool systemKnown;    // the system has such a place at all
    bool examplesKnown;  // ... and a folder of examples to name
    bool example;        // bin/quendrax.cfg.example exists
    const char* config;  // --config's value, or nullptr
    // What is read ('@' the test's folder), or what is printed before the
    // exit code 2 when nothing is.
    std::string read;
    std::string out;
    ExitCode code;
  };
  const std::string CantFind = "Can't find @/bin/quendrax.cfg!\n";
  const std::string NorSystem =
      "Can't find @/etc/quendrax.cfg either: copy an example from "
      "@/examples/ there and edit it.\n";
  const std::string CopyExample =
      "Copy @/bin/quendrax.cfg.example to @/bin/quendrax.cfg and edit it.\n";
  const Case cases[] = {
      {"beside only", true, false, true, true, false, nullptr,
       "@/bin/quendrax.cfg", "", ExitCode::Ok},
      {"beside wins over the system's", true, true, true, true, false, nullptr,
       "@/bin/quendrax.cfg", "", ExitCode::Ok},
      {"the system's when none is beside", false, true, true, true, false,
       nullptr, "@/etc/quendrax.cfg", "", ExitCode::Ok},
      // An example beside the program is no configuration.
      {"the system's before an example", false, true, true, true, true, nullptr,
       "@/etc/quendrax.cfg", "", ExitCode::Ok},
      {"neither", false, false, true, true, false, nullptr,
       "@/bin/quendrax.cfg", CantFind + NorSystem, ExitCode::NoConfig},
      {"neither, no examples to name", false, false, true, false, false,
       nullptr, "@/bin/quendrax.cfg",
       CantFind + "Can't find @/etc/quendrax.cfg either.\n",
       ExitCode::NoConfig},
      {"neither, with an example beside", false, false, true, true, true,
       nullptr, "@/bin/quendrax.cfg", CantFind + NorSystem + CopyExample,
       ExitCode::NoConfig},
      // Windows: the program's folder is the only place.
      {"no system place, an example beside", false, false, false, false, true,
       nullptr, "@/bin/quendrax.cfg", CantFind + CopyExample,
       ExitCode::NoConfig},
      {"no system place, nothing beside", false, false, false, false, false,
       nullptr, "@/bin/quendrax.cfg", CantFind, ExitCode::NoConfig},
      {"no system place, beside", true, false, false, false, false, nullptr,
       "@/bin/quendrax.cfg", "", ExitCode::Ok},
      // --config names the one file read, and its message stays alone.
      {"--config missing, the system's there", false, true, true, true, true,
       "@/gone.cfg", "@/gone.cfg", "Can't find @/gone.cfg!\n",
       ExitCode::NoConfig},
      {"--config over both", true, true, true, true, false, "@/etc/other.cfg",
       "@/etc/other.cfg", "", ExitCode::Ok},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    auto at = [&](std::string text) {
      for (size_t i; (i = text.find('@')) != std::string::npos;) {
        text.replace(i, 1, dir.path());
      }
      return text;
    };
    const std::string log = dir.Write("call.log", CallLog);
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("bin")));
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("etc")));
    if (c.beside) dir.Write("bin/quendrax.cfg", BesideConfig);
    if (c.system) dir.Write("etc/quendrax.cfg", SystemConfig);
    if (c.example) dir.Write("bin/quendrax.cfg.example", BesideConfig);
    dir.Write("etc/other.cfg", SystemConfig);

    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.programPath = dir.File("bin/quendrax");
    run.clock.fixed = Date{24, 12, 2026};
    if (c.systemKnown)
      run.installed.systemConfig = dir.File("etc/quendrax.cfg");
    if (c.examplesKnown) run.installed.examples = dir.File("examples");
    std::vector<std::string> words = {"quendrax", "--quiet"};
    if (c.config != nullptr) words.push_back("--config=" + at(c.config));
    words.push_back(log);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    const ExitCode code =
        RunProgram(run, static_cast<int>(argv.size()), argv.data());

    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(run.ConfigPath, at(c.read)) << c.name;
    EXPECT_EQ(captured.Output(), at(c.out)) << c.name;
    if (c.code == ExitCode::Ok) {
      // The legend names the event of the configuration that was read.
      const std::string chart = test::ReadFile(dir.File("bin/quendrax.asc"));
      const char* event =
          c.read.find("/bin/") != std::string::npos ? "Beside" : "System";
      EXPECT_NE(chart.find(event), std::string::npos) << c.name;
    }
  }
}

}  // namespace
}  // namespace quendrax
