/*
 * Checks the path functions in two groups. The text operations take spellings and compare plain
 * results, so no file has to exist. The numbered base directories are resolved through a callback
 * supplied by the test, which stands in for the system's own folders and notes each lookup, so
 * both the answers and the order of lookups can be compared.
 */
#include <gtest/gtest.h>

#include "shell/path_commands.h"

namespace zorv::shell::paths {
namespace {

TEST(PathCommands, TextOperationsOnPaths) {
  struct Case {
    const char* path;
    const char* normalized;
    const char* dirname;   // "" : none
    const char* extname;   // "" : none
    const char* basename;  // "" : none
  } cases[] = {
      {"/home/jane/cv.pdf", "/home/jane/cv.pdf", "/home/jane", "pdf", "cv.pdf"},
      {"a/./b/../c/", "a/c", "a", "", "c"},
      {"notes.tar.gz", "notes.tar.gz", "", "gz", "notes.tar.gz"},
      {".profile", ".profile", "", "", ".profile"},
      {"/", "/", "", "", ""},
      {"", ".", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(normalize(c.path), c.normalized);
    // With value_or(""), a missing part and an empty one look the same here, so the table uses ""
    // for none.
    EXPECT_EQ(dirname(c.path).value_or(""), c.dirname);
    EXPECT_EQ(extname(c.path).value_or(""), c.extname);
    EXPECT_EQ(basename(c.path, std::nullopt).value_or(""), c.basename);
  }
  EXPECT_EQ(basename("/x/report.md", "md").value(), "report");
  EXPECT_EQ(basename("/x/report.md", ".md").value(), "report");
  EXPECT_EQ(basename("/x/.md", "md").value(), ".md") << "nothing would be left";
  // The parts are joined and then normalized: a/b/../c/d.txt loses b to the "..", which leaves
  // a/c/d.txt.
  EXPECT_EQ(join({"a", "b/", "../c", "d.txt"}), "a/c/d.txt");
  EXPECT_EQ(join({"a", "/etc", "x"}), "/etc/x") << "an absolute part starts over";
  EXPECT_EQ(resolve({"b", "c"}, "/work/a"), "/work/a/b/c");
  EXPECT_EQ(resolve({"/abs"}, "/work/a"), "/abs");
  EXPECT_TRUE(is_absolute("/a"));
  EXPECT_FALSE(is_absolute("a/b"));
}

TEST(PathCommands, BaseDirectoriesByTheirNumbers) {
  std::vector<BaseDirectory> asked;
  const BaseFolders folders = [&](BaseDirectory directory) -> Result<std::filesystem::path> {
    asked.push_back(directory);
    if (directory == BaseDirectory::public_share) return fail("this system names no such folder");
    return std::filesystem::path("/home/jane/base-" + std::to_string(static_cast<int>(directory)));
  };
  EXPECT_EQ(resolve_directory(14, std::nullopt, folders).value(), "/home/jane/base-14");
  EXPECT_EQ(resolve_directory(14, "sessions/x.json", folders).value(), "/home/jane/base-14/sessions/x.json");
  EXPECT_EQ(resolve_directory(21, "", folders).value(), "/home/jane/base-21");
  EXPECT_EQ(resolve_directory(9, std::nullopt, folders).error(), "this system names no such folder");
  EXPECT_EQ(resolve_directory(14, "/etc/passwd", folders).error(),
            "the path /etc/passwd must be relative to the base directory");
  for (long unknown : {0L, 24L, -1L})
    EXPECT_EQ(resolve_directory(unknown, std::nullopt, folders).error(),
              "unknown base directory " + std::to_string(unknown));
  // The record shows what reaches the callback. The refused /etc/passwd still left an app_data
  // entry, since it comes last, while 0, 24 and -1 were turned down without any lookup.
  EXPECT_EQ(asked, (std::vector<BaseDirectory>{BaseDirectory::app_data, BaseDirectory::app_data, BaseDirectory::home,
                                               BaseDirectory::public_share, BaseDirectory::app_data}));
}

}  // namespace
}  // namespace zorv::shell::paths
