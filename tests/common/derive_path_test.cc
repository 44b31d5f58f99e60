// Paths derived from the program's own path: the configuration and both
// reports live beside the program under its base name.

#include "common/derive_path.h"

#include <gtest/gtest.h>

#include <string>

namespace quendrax {
namespace {

TEST(DerivePath, ReplacesTheExtensionOfTheLastComponent) {
  struct Case {
    const char* program;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"/bbs/stats/quendrax", ".cfg", "/bbs/stats/quendrax.cfg"},
      {"quendrax", ".asc", "quendrax.asc"},
      {"QUENDRAX.EXE", ".cfg", "QUENDRAX.cfg"},
      {"C:\\BBS\\QUENDRAX.EXE", ".ans", "C:\\BBS\\QUENDRAX.ans"},
      // A dot in a directory name is never taken.
      {"D:\\BBS.OLD\\QUENDRAX", ".asc", "D:\\BBS.OLD\\QUENDRAX.asc"},
      {"/srv/bbs.old/quendrax", ".cfg", "/srv/bbs.old/quendrax.cfg"},
      {"./quendrax", ".cfg", "./quendrax.cfg"},
      {"../bin/quendrax", ".ans", "../bin/quendrax.ans"},
      // Either separator ends a directory, whichever comes last.
      {"C:\\x.y/quendrax", ".cfg", "C:\\x.y/quendrax.cfg"},
      {"/x.y\\quendrax", ".cfg", "/x.y\\quendrax.cfg"},
      {"/a\\b.c/d.e\\f", ".asc", "/a\\b.c/d.e\\f.asc"},
      // Of several dots in the file name the first one starts the extension.
      {"/opt/quendrax.tar.gz", ".cfg", "/opt/quendrax.cfg"},
      {"/home/sysop/.quendrax", ".cfg", "/home/sysop/.cfg"},
      {"quendrax.", ".asc", "quendrax.asc"},
      // A path that ends in a separator has an empty file name.
      {"/bbs/", ".cfg", "/bbs/.cfg"},
      {"", ".cfg", ".cfg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DerivePath(c.program, c.extension), c.expected)
        << c.program << " + " << c.extension;
  }
}

TEST(DerivePath, HasNoLengthLimit) {
  // Far beyond the 127 characters of a line, in the directories and in the
  // file name alike.
  std::string dir = "/" + std::string(300, 'd') + ".x/" + std::string(200, 'e');
  std::string name = std::string(400, 'q');
  EXPECT_EQ(DerivePath(dir + "/" + name + ".exe", ".cfg"),
            dir + "/" + name + ".cfg");
  EXPECT_EQ(DerivePath(dir + "/" + name, ".ans"), dir + "/" + name + ".ans");
}

}  // namespace
}  // namespace quendrax
