/*
 * Tests opening a shared library at run time and looking up its functions, with zlib as the
 * library that exists.
 */
#include "shell/lazy_library.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace zorv {
namespace {

// A function because ZORV_LAZY is given its name; the static keeps one library object for all
// tests in the process.
LazyLibrary& zlib() {
  static LazyLibrary library("libz.so.1");
  return library;
}

TEST(LazyLibrary, CallsTheFunctionsOfTheLibraryItOpens) {
  ASSERT_TRUE(zlib().open()) << zlib().open().error();
  // ZLIB_VERSION comes from the header, so header and loaded library must be the same version.
  EXPECT_EQ(std::string(ZORV_LAZY(zlib, zlibVersion)()), ZLIB_VERSION);
  // A second look-up of the same place, and a function with arguments.
  for (int i = 0; i < 2; ++i) {
    const unsigned char text[] = "lazy";
    EXPECT_EQ(ZORV_LAZY(zlib, crc32)(0, text, 4), 0xe5a86e54UL) << "round " << i;
  }
}

TEST(LazyLibrary, AMissingLibraryIsAnErrorEveryTime) {
  LazyLibrary missing("libzorv-no-such-library.so.9");
  for (int i = 0; i < 2; ++i) {
    auto opened = missing.open();
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("libzorv-no-such-library.so.9"), std::string::npos) << opened.error();
    EXPECT_EQ(missing.find("anything"), nullptr);
  }
}

TEST(LazyLibraryDeathTest, AFunctionTheProgramNeedsButCannotHaveEndsIt) {
  // find answers null for a missing function, where function ends the process.
  EXPECT_EQ(zlib().find("zorv_no_such_function"), nullptr);
  EXPECT_DEATH(zlib().function("zorv_no_such_function"), "libz.so.1 has no zorv_no_such_function");
  LazyLibrary missing("libzorv-no-such-library.so.9");
  EXPECT_DEATH(missing.function("anything"), "libzorv-no-such-library.so.9");
}

}  // namespace
}  // namespace zorv
