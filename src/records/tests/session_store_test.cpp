/*
 * Exercises SessionStore on a real temporary folder, both through its own calls and by placing
 * files in the "sessions" folder by hand. It covers the id check, byte-exact saving, listing,
 * removal and the texts of file system errors. Several tests also check what a call must leave
 * alone: an earlier record, a temporary file, or a root folder that should stay empty.
 */
#include "records/session_store.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorv::records {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;

class SessionStoreTest : public TempFolderTest {
 protected:
  fs::path sessions() const { return root_ / "sessions"; }
  // A new store for each call, so whatever one call passes on to the next must have gone through
  // the disk.
  SessionStore store() const { return SessionStore(root_); }
};

TEST_F(SessionStoreTest, IdentifierCheck) {
  EXPECT_TRUE(is_session_id(std::string(64, 'a')));
  EXPECT_TRUE(is_session_id("conv-1767139200000"));
  EXPECT_TRUE(is_session_id("AZaz09-_"));
  // The entry of three bytes has a zero byte in the middle; cut there, it would look like the
  // valid id "a".
  const std::string refused[] = {std::string(65, 'a'),   "",   "a.b", "a/b", "../x", "a b", "a\\b", "caf\xC3\xA9",
                                 std::string("a\0b", 3), "a\n"};
  for (const auto& id : refused) {
    EXPECT_FALSE(is_session_id(id)) << id;
    EXPECT_EQ(store().save(id, "{}").error(), "Invalid session id: " + id);
    EXPECT_EQ(store().remove(id).error(), "Invalid session id: " + id);
  }
  EXPECT_TRUE(root_is_empty()) << "a refused call creates nothing, not even the folder";
}

TEST_F(SessionStoreTest, SixtyFourByteIdentifierIsSaved) {
  // Exactly the longest id allowed; 65 bytes are refused in the test above.
  const std::string id(64, 'Z');
  ASSERT_TRUE(store().save(id, "{}").ok());
  EXPECT_EQ(read_file(sessions() / (id + ".json")), "{}");
}

TEST_F(SessionStoreTest, StoresAnyJsonValueExactlyAsSent) {
  // Spaces and the trailing line end must survive, so the text may not be parsed and written out
  // again.
  const std::string texts[] = {"null", "42", "-0.5e3", "\"text\"", " {\"b\" : [1, 2]}\r\n"};
  for (const auto& text : texts) {
    const CommandResult saved = store().save("rec", text);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(saved.value().is_null());
    EXPECT_EQ(read_file(sessions() / "rec.json"), text);
  }
}

TEST_F(SessionStoreTest, RefusesTextThatIsNotOneJsonValueAndKeepsTheRecord) {
  ASSERT_TRUE(store().save("rec", "{\"v\":1}").ok());
  // The last text is well formed but nested 128 deep, one level more than is taken.
  const std::string refused[] = {"",  "{}{}",        "{\"a\":1} {\"b\":2}",
                                 "{", "\"\\ud800\"", std::string(128, '[') + std::string(128, ']')};
  for (const auto& text : refused) {
    EXPECT_EQ(store().save("rec", text).error(), "Session must be valid JSON") << text;
    // This id has no record yet, so a refused text must not create one either.
    EXPECT_EQ(store().save("other", text).error(), "Session must be valid JSON");
  }
  EXPECT_EQ(read_file(sessions() / "rec.json"), "{\"v\":1}");
  // Counts every file in the folder, so a leftover temporary file would fail the test too.
  EXPECT_EQ(std::distance(fs::directory_iterator(sessions()), fs::directory_iterator()), 1);
}

TEST_F(SessionStoreTest, RefusedSaveCreatesNoFolder) {
  EXPECT_FALSE(store().save("rec", "{} x").ok());
  EXPECT_TRUE(root_is_empty());
}

TEST_F(SessionStoreTest, DeepestAllowedNestingIsSaved) {
  // The deepest nesting that passes: 127 levels, against the 128 refused above.
  const std::string deep = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(store().save("deep", deep).ok());
}

TEST_F(SessionStoreTest, SavingTwiceKeepsOnlyTheSecondText) {
  // The first text is the longer one, so overwriting in place without truncation would leave its
  // tail behind.
  ASSERT_TRUE(store().save("conv-1", "{\"n\":\"first, and longer than the second\"}").ok());
  ASSERT_TRUE(store().save("conv-1", "{\"n\":2}").ok());
  EXPECT_EQ(read_file(sessions() / "conv-1.json"), "{\"n\":2}");
  EXPECT_FALSE(fs::exists(sessions() / "conv-1.json.tmp"));
  const CommandResult listed = store().list();
  ASSERT_TRUE(listed.ok());
  // The array holds the record as a string of JSON text, not as a parsed object.
  EXPECT_EQ(listed.value(), nlohmann::json::array({"{\"n\":2}"}));
}

TEST_F(SessionStoreTest, ListingOfAMissingFolderCreatesItAndIsEmpty) {
  const CommandResult listed = store().list();
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_EQ(listed.value(), nlohmann::json::array());
  EXPECT_TRUE(fs::is_directory(sessions()));
}

TEST_F(SessionStoreTest, ListingReturnsOnlyReadableUtf8RecordFiles) {
  ASSERT_TRUE(store().save("a", "{\"id\":\"a\"}").ok());
  ASSERT_TRUE(store().save("b", "[1]").ok());
  // The extension is compared byte for byte, so upper case does not match.
  write_file(sessions() / "upper.JSON", "{}");
  write_file(sessions() / "c.json.tmp", "{}");
  // The byte E9 is "é" in Latin-1 but not valid UTF-8 here, so the file is skipped without failing
  // the whole listing.
  write_file(sessions() / "latin1.json", "{\"n\":\"caf\xE9\"}");
  // A leading dot starts no extension, so this name has none.
  write_file(sessions() / ".json", "{}");
  write_file(sessions() / "notes.txt", "{}");
  // The name matches, but a folder cannot be read as a file, so it is skipped as well.
  fs::create_directory(sessions() / "folder.json");
  write_file(sessions() / "not-json-inside.json", "free text");  // listed: the page drops it

  const CommandResult listed = store().list();
  ASSERT_TRUE(listed.ok()) << listed.error();
  std::vector<std::string> texts = listed.value().get<std::vector<std::string>>();
  // The listing follows the order of the directory, which is not fixed; sorting makes the
  // comparison stable.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"[1]", "free text", "{\"id\":\"a\"}"}));
}

TEST_F(SessionStoreTest, DeleteRemovesTheRecordOnly) {
  ASSERT_TRUE(store().save("rec", "{}").ok());
  // Stands for a save that was cut short; remove must take only the exact record name.
  write_file(sessions() / "rec.json.tmp", "partial");
  const CommandResult removed = store().remove("rec");
  ASSERT_TRUE(removed.ok()) << removed.error();
  EXPECT_TRUE(removed.value().is_null());
  EXPECT_FALSE(fs::exists(sessions() / "rec.json"));
  EXPECT_EQ(read_file(sessions() / "rec.json.tmp"), "partial");
}

TEST_F(SessionStoreTest, DeleteOfAMissingRecordSucceeds) {
  EXPECT_TRUE(store().remove("never-saved").ok());
  // The folder is created before the delete is tried, even when there is nothing to delete.
  EXPECT_TRUE(fs::is_directory(sessions()));
}

TEST_F(SessionStoreTest, FileSystemFailuresCarryTheSystemDescription) {
  // A file where the data folder should be: nothing can be created below it.
  write_file(root_ / "blocked", "");
  EXPECT_EQ(SessionStore(root_ / "blocked").list().error(), "Create dir failed: Not a directory");
  EXPECT_EQ(SessionStore(root_ / "blocked").save("x", "{}").error(), "Create dir failed: Not a directory");

  // A folder under the temporary name makes the write step fail before any rename.
  fs::create_directories(sessions() / "tmp-blocked.json.tmp");
  EXPECT_EQ(store().save("tmp-blocked", "{}").error(), "Write failed: Is a directory");
  // Opening /dev/full succeeds but writing to it reports a full disk, so the failure comes from
  // the write itself.
  fs::create_symlink("/dev/full", sessions() / "full.json.tmp");
  EXPECT_EQ(store().save("full", "{}").error(), "Write failed: No space left on device");
  EXPECT_FALSE(fs::exists(sessions() / "full.json")) << "a failed write never replaces the record";

  ASSERT_TRUE(store().save("keep", "{\"old\":1}").ok());
  // Here the temporary file can be written, and only the rename fails, because a file cannot
  // replace a folder. unlink refuses the same folder on Linux.
  fs::create_directories(sessions() / "dir.json" / "inside");
  EXPECT_EQ(store().save("dir", "{}").error(), "Rename failed: Is a directory");
  EXPECT_EQ(store().remove("dir").error(), "Delete failed: Is a directory");
  // The failures under other names have left this record as it was.
  EXPECT_EQ(read_file(sessions() / "keep.json"), "{\"old\":1}");
}

}  // namespace
}  // namespace zorv::records
