/*
 * Exercises MetricsLog on a real temporary folder: which dates and lines it refuses, which bytes
 * it appends, and how it reports failures of the file system. The tests compare whole day files
 * byte for byte, so a stray or missing line feed shows up. Refused calls must also leave the root
 * folder empty.
 */
#include "records/metrics_log.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorv::records {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;

class MetricsLogTest : public TempFolderTest {
 protected:
  fs::path day_file(const std::string& date) const { return root_ / "metrics" / (date + ".jsonl"); }
};

TEST_F(MetricsLogTest, RefusesDatesOfAnotherShape) {
  MetricsLog log(root_);
  // The fourth entry spells the year in full-width digits, which are digits in Unicode but not in
  // ASCII. Others have the right length of ten with a wrong byte in one place, such as
  // "2026-0a-07".
  const std::string refused[] = {
      "2026-3-07",  "2026-03-7",   "2026/03/07",  "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96-03-07",
      "",           "2026-03-07 ", " 2026-03-07", "2026-03-07.x",
      "2026_03_07", "20260307--",  "../03-07ab",  "2026-0a-07"};
  for (const auto& date : refused) {
    EXPECT_FALSE(is_day_shape(date)) << date;
    EXPECT_EQ(log.append(date, "{}").error(), "Invalid date: " + date);
  }
  // Not even the "metrics" folder may appear for a refused date.
  EXPECT_TRUE(root_is_empty());
}

TEST_F(MetricsLogTest, ImpossibleDateOfTheRightShapeNamesAFile) {
  MetricsLog log(root_);
  // Only the shape is checked, not the calendar, so month 13 and day 45 pass.
  const CommandResult appended = log.append("2026-13-45", "{\"turn\":1}");
  ASSERT_TRUE(appended.ok()) << appended.error();
  EXPECT_TRUE(appended.value().is_null());
  EXPECT_EQ(read_file(day_file("2026-13-45")), "{\"turn\":1}\n");
}

TEST_F(MetricsLogTest, RefusesLinesThatAreNotOneLineOfJson) {
  MetricsLog log(root_);
  // "{\"a\":\n1}" is valid JSON but spans two lines, so it fails only on the line feed; "{}{}" is
  // one line but two values.
  const std::string refused[] = {"",     "{\"a\":1}\n",         "{\"a\":\n1}",         "\n",
                                 "{}{}", "{\"a\":1} {\"b\":2}", "{\"a\":\"\\udc00\"}", "not json"};
  for (const auto& line : refused)
    EXPECT_EQ(log.append("2026-03-07", line).error(), "Metrics line must be single-line JSON") << line;
  EXPECT_TRUE(root_is_empty());
}

TEST_F(MetricsLogTest, WritesTheLineAsGivenPlusOneLineFeed) {
  MetricsLog log(root_);
  // In the first line the backslash and the n are two characters of a JSON escape, not a real line
  // feed, so the text is still a single line.
  const std::string lines[] = {"{\"text\":\"a\\nb\"}", "{\"a\":1}\r", "  [1, 2]\t", "null"};
  std::string expected;
  for (const auto& line : lines) {
    ASSERT_TRUE(log.append("2026-03-07", line).ok()) << line;
    expected += line + "\n";
  }
  EXPECT_EQ(read_file(day_file("2026-03-07")), expected) << "call order kept, carriage return kept";
}

TEST_F(MetricsLogTest, AnotherDayStartsANewFileAndOldFilesAreOnlyAppended) {
  MetricsLog log(root_);
  fs::create_directories(root_ / "metrics");
  // Written before the first append, as if by an earlier run, to show that existing content is
  // kept.
  write_file(day_file("2026-03-07"), "{\"earlier\":true}\n");
  ASSERT_TRUE(log.append("2026-03-07", "{\"n\":1}").ok());
  ASSERT_TRUE(log.append("2026-03-08", "{\"n\":2}").ok());
  EXPECT_EQ(read_file(day_file("2026-03-07")), "{\"earlier\":true}\n{\"n\":1}\n");
  EXPECT_EQ(read_file(day_file("2026-03-08")), "{\"n\":2}\n");
}

// Found by the metrics fuzzer: after an append cut short by a crash, the next line was glued to
// the fragment and so lost as well.
TEST_F(MetricsLogTest, LineAfterALineCutShortStartsOnItsOwnLine) {
  MetricsLog log(root_);
  fs::create_directories(root_ / "metrics");
  // The file ends without a line feed. The first append has to end the fragment before writing its
  // own line; the second finds a complete last line and adds no extra line feed.
  write_file(day_file("2026-03-07"), "{\"turn\":1}\n{\"tu");
  ASSERT_TRUE(log.append("2026-03-07", "{\"turn\":2}").ok());
  ASSERT_TRUE(log.append("2026-03-07", "{\"turn\":3}").ok());
  EXPECT_EQ(read_file(day_file("2026-03-07")), "{\"turn\":1}\n{\"tu\n{\"turn\":2}\n{\"turn\":3}\n");
}

TEST_F(MetricsLogTest, FileSystemFailuresCarryTheSystemDescription) {
  // A plain file stands where the data folder should be, so "metrics" cannot be created below it.
  write_file(root_ / "blocked", "");
  EXPECT_EQ(MetricsLog(root_ / "blocked").append("2026-03-07", "{}").error(), "Create dir failed: Not a directory");
  // This also creates the "metrics" folder that the symlink below needs.
  fs::create_directories(day_file("2026-03-09"));
  EXPECT_EQ(MetricsLog(root_).append("2026-03-09", "{}").error(), "Open failed: Is a directory");
  // A day file that opens but takes no bytes: the failed append must not pass for success.
  fs::create_symlink("/dev/full", day_file("2026-03-10"));
  EXPECT_EQ(MetricsLog(root_).append("2026-03-10", "{}").error(), "Write failed: No space left on device");
}

}  // namespace
}  // namespace zorv::records
