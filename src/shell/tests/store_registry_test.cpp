/*
 * Exercises the store registry on real files in a temporary folder. Saves that should happen later
 * are handed to the fixture's timer list instead of a clock, so a test decides when they run and
 * can look at the disk before and after. The tests follow a store from loading through changes to
 * saving, and cover the files and names that a load refuses.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/store_registry.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

struct StoreTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zorv-store-" + std::to_string(::getpid()));
  std::vector<std::pair<int, std::function<void()>>> timers;
  // Declared after dir and timers because members are built in that order: the registry takes dir
  // at once, and its scheduler function appends to timers.
  StoreRegistry stores{dir, [this](int ms, std::function<void()> task) { timers.emplace_back(ms, std::move(task)); }};

  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A file that is missing gives a null JSON value, which differs from a store saved empty, an
  // empty object.
  json file(const std::string& name) {
    std::ifstream in(dir / name);
    return in ? json::parse(in) : json();
  }
  void fire_timers() {
    // The list is moved out first, so a task that schedules another one adds to the fresh list and
    // not to the one being walked.
    auto due = std::move(timers);
    timers.clear();
    for (auto& [ms, task] : due) task();
  }
};

TEST_F(StoreTest, GetAnswersValueAndExistenceWithDefaultsUnderTheFile) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"settings": {"theme": "dark"}})";
  const long rid = (stores.load("settings.json", {{"fallback", 1}, {"settings", 0}}, 200)).value();
  // The answer is a pair of value and existence. The file's "settings" wins over the default 0,
  // while "fallback", which only the defaults have, still counts as existing.
  EXPECT_EQ((stores.get(rid, "settings")).value(), json::array({{{"theme", "dark"}}, true}));
  EXPECT_EQ((stores.get(rid, "fallback")).value(), json::array({1, true}));
  EXPECT_EQ((stores.get(rid, "absent")).value(), json::array({nullptr, false}));
  // The same file opened again is the same store.
  EXPECT_EQ((stores.load("settings.json", json::object(), 200)).value(), rid);
  EXPECT_TRUE(!(stores.get(rid + 100, "x")).ok());
}

TEST_F(StoreTest, AutoSaveWritesOnceAfterTheLastChange) {
  const long rid = (stores.load("settings.json", json::object(), 200)).value();
  stores.set(rid, "a", 1);
  stores.set(rid, "a", 2);
  stores.set(rid, "b", true);
  // Each change schedules a save of its own and none is cancelled. The earlier two find that they
  // are out of date when they run.
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_EQ(timers[0].first, 200);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
  fire_timers();  // only the latest scheduled save writes
  EXPECT_EQ(file("settings.json"), (json{{"a", 2}, {"b", true}}));
}

TEST_F(StoreTest, WithoutAutoSaveOnlySaveOrQuitWrite) {
  // A delay of -1 turns automatic saving off, so no timer is scheduled.
  const long rid = (stores.load(".legacy.dat", json::object(), -1)).value();
  stores.set(rid, "k", "v");
  EXPECT_TRUE(timers.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / ".legacy.dat"));
  stores.flush_all();  // what quitting does
  EXPECT_EQ(file(".legacy.dat"), (json{{"k", "v"}}));
  stores.clear(rid);
  EXPECT_TRUE(stores.save(rid).ok());
  EXPECT_EQ(file(".legacy.dat"), json::object());
}

TEST_F(StoreTest, PathsMustStayInsideTheDataFolder) {
  // "a/../../b.json" starts inside the folder but climbs out of it on the way. "dir/" names no
  // file, and "a//b.json" has an empty part.
  for (const char* bad : {"/etc/passwd", "../escape.json", "a/../../b.json", "", "dir/", "a//b.json"})
    EXPECT_TRUE(!(stores.load(bad, json::object(), 100)).ok()) << bad;
  EXPECT_TRUE((stores.load("nested/knowledge.json", json::object(), 100)).ok());
}

// Reads the raw bytes without parsing, so that damaged content can be compared exactly.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StoreTest, AFileWithoutAJsonObjectIsKeptAsideAndTheStoreStartsEmpty) {
  // The last two were found by the store file fuzzer: a number too large for a double escaped the
  // load as an exception and ended the program.
  for (const std::string damaged :
       {"{\"bases\": [{\"id\": \"kb-1\"", "[1, 2]", "\"text\"", "\xff\xfe{}", "666E688", "{\"volume\": -1e999}"}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "knowledge.json", std::ios::binary) << damaged;
    // The first load reports the damage and moves the file away in the same step, which is why the
    // second load of the same name succeeds.
    auto first = stores.load("knowledge.json", json::object(), 200);
    ASSERT_TRUE(!(first).ok()) << damaged;
    const std::string& message = (first).error();
    const std::string marker = "; kept aside as ";
    ASSERT_NE(message.find(marker), std::string::npos) << message;
    const std::string kept = message.substr(message.find(marker) + marker.size());
    EXPECT_TRUE(kept.starts_with("knowledge.json.unreadable-")) << kept;
    EXPECT_EQ(message.find(damaged), std::string::npos) << "the file's text stays out of the message";
    EXPECT_EQ(bytes_of(dir / kept), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir / "knowledge.json"));

    // Opened again, the store is empty and saves a new file beside the kept one.
    const long rid = (stores.load("knowledge.json", json::object(), 200)).value();
    EXPECT_EQ((stores.get(rid, "bases")).value(), json::array({nullptr, false}));
    stores.set(rid, "bases", json::array());
    EXPECT_TRUE(stores.save(rid).ok());
    EXPECT_EQ(file("knowledge.json"), (json{{"bases", json::array()}}));
    EXPECT_EQ(bytes_of(dir / kept), damaged);
    // An open store would be returned again for the same name, so without closing it the next
    // round would never read its own damaged file.
    stores.close(rid);
  }
}

TEST_F(StoreTest, AFileThatCannotBeReadIsLeftAloneAndTheLoadFails) {
  std::filesystem::create_directories(dir / "settings.json");  // there, but no file to read
  auto answer = stores.load("settings.json", json::object(), 200);
  ASSERT_TRUE(!(answer).ok());
  EXPECT_EQ((answer).error(), "failed to read store settings.json: not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.json"));
  // One entry means the directory is still there alone: nothing was kept aside for it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(StoreTest, AnEmptyFileIsAnEmptyStore) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json");
  EXPECT_TRUE((stores.load("settings.json", json::object(), 200)).ok());
}

// A handle is only handed out for a file that can be saved: the name and its "<name>.tmp" must
// fit the system's limits on a name and on a whole path.
TEST_F(StoreTest, PathsTooLongEverToSaveAreRefused) {
  const std::string longest(251, 'n');  // 251 + ".tmp" is the longest name there is
  // The limit on a name holds for each part. This path has 401 bytes, but no part is longer than
  // 200, so it can be saved.
  const std::string deep_path = std::string(200, 'd') + "/" + std::string(200, 'd');
  // Its parts are 200 bytes each and fit, so only the length of the whole path can be the reason
  // for refusal.
  std::string too_deep;
  while (too_deep.size() < 4100) too_deep += std::string(200, 'p') + "/";
  for (const std::string& bad : {std::string(256, 'n'), std::string(252, 'n'), too_deep + "s.json"}) {
    const auto loaded = stores.load(bad, json::object(), 100);
    ASSERT_TRUE(!(loaded).ok()) << bad.size();
    EXPECT_EQ((loaded).error(), "store path is too long to be saved (" + std::to_string(bad.size()) + " bytes)");
  }
  for (const std::string& good : {longest, deep_path}) {
    const long rid = (stores.load(good, json::object(), -1)).value();
    stores.set(rid, "k", 1);
    EXPECT_TRUE(stores.save(rid).ok()) << good.size();
  }
}

// Nesting that deep would exhaust the stack wherever the data is copied or written out again.
TEST_F(StoreTest, AFileNestedTooDeepIsKeptAsideUnwalked) {
  std::filesystem::create_directories(dir);
  const std::string deep = "{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::ofstream(dir / "knowledge.json", std::ios::binary) << deep;
  const auto loaded = stores.load("knowledge.json", json::object(), 100);
  ASSERT_TRUE(!(loaded).ok());
  const std::string& message = (loaded).error();
  EXPECT_TRUE(
      message.starts_with("store knowledge.json could not be read (nested deeper than 256 levels); kept aside as "))
      << message;
  // After the refused load there must be nothing to write, and the kept file below still has its
  // exact bytes.
  stores.flush_all();
  const std::string kept = message.substr(message.rfind(' ') + 1);
  EXPECT_EQ(bytes_of(dir / kept), deep);
}

TEST_F(StoreTest, DeleteResetAndListings) {
  const long rid = (stores.load("k.json", {{"d", 0}}, 100)).value();
  stores.set(rid, "x", 1);
  EXPECT_EQ((stores.remove(rid, "x")).value(), true);
  EXPECT_EQ((stores.remove(rid, "x")).value(), false);
  EXPECT_EQ((stores.length(rid)).value(), 1);
  stores.clear(rid);
  // Clearing removes the defaults too; only reset brings them back, as the entries below show.
  EXPECT_EQ((stores.keys(rid)).value(), json::array());
  stores.reset(rid);
  EXPECT_EQ((stores.entries(rid)).value(), json::array({json::array({"d", 0})}));
}

}  // namespace
}  // namespace zorv::shell
