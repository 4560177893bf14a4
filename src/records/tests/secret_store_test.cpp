/*
 * Tests SecretStore against an in-memory credential store, so names, trimming, deletion and error
 * texts can be checked without a keyring. A test calls get or set, then looks at the fake's map
 * directly to see what was really stored. Setting one of the fake's error fields makes the
 * matching step fail until the field is cleared.
 */
#include "records/secret_store.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

namespace zorv::records {
namespace {

// An in-memory credential store that can be told to fail at each step.
class FakeCredentialStore : public CredentialStore {
 public:
  // Keyed by (service, user), so a value stored under a wrong service would not be found by the
  // tests.
  std::map<std::pair<std::string, std::string>, std::string> entries;
  // Counts attempts, including those that open_error then makes fail.
  int opened = 0;
  // An empty optional lets the step succeed; a text is returned as its error.
  std::optional<std::string> open_error, read_error, write_error, delete_error;

  Result<std::unique_ptr<CredentialEntry>> open(const std::string& service, const std::string& user) override {
    ++opened;
    if (open_error) return fail(*open_error);
    return std::unique_ptr<CredentialEntry>(std::make_unique<Entry>(*this, std::make_pair(service, user)));
  }

 private:
  // Holds no value of its own: each operation goes to the fake's map, so entries opened separately
  // under one key see the same data.
  class Entry : public CredentialEntry {
   public:
    Entry(FakeCredentialStore& store, std::pair<std::string, std::string> key) : store_(store), key_(std::move(key)) {}
    Result<std::optional<std::string>> read_password() override {
      if (store_.read_error) return fail(*store_.read_error);
      auto it = store_.entries.find(key_);
      if (it == store_.entries.end()) return std::optional<std::string>();
      return std::optional<std::string>(it->second);
    }
    Result<void> set_password(const std::string& text) override {
      if (store_.write_error) return fail(*store_.write_error);
      store_.entries[key_] = text;
      return {};
    }
    // Erasing a key that is not in the map does nothing, so deleting a missing entry succeeds.
    Result<void> delete_credential() override {
      if (store_.delete_error) return fail(*store_.delete_error);
      store_.entries.erase(key_);
      return {};
    }

   private:
    // A plain reference, so the fake must outlive the entries it hands out.
    FakeCredentialStore& store_;
    std::pair<std::string, std::string> key_;
  };
};

class SecretStoreTest : public ::testing::Test {
 protected:
  // Reads the map without going through SecretStore, so a fault in get cannot hide one in set.
  std::optional<std::string> stored(const std::string& name) {
    auto it = fake.entries.find({"com.zorv.ai", name});
    if (it == fake.entries.end()) return std::nullopt;
    return it->second;
  }
  FakeCredentialStore fake;
  // Declared after fake, which it refers to: members are built in order and destroyed in reverse.
  SecretStore secrets{fake};
};

TEST_F(SecretStoreTest, RefusesNamesOutsideTheListWithoutTouchingTheStore) {
  // The names differ from allowed ones by case, a space, a line feed, a missing or an added
  // character. The last is five bytes long with a zero byte at the end, which a comparison as C
  // strings would take for "groq".
  const std::string names[] = {"Groq",        "groq ",
                               " groq",       "",
                               "GROQ",        "groq\n",
                               "zorv_sessio", "openai2",
                               "com.zorv.ai", std::string("groq\0", 5)};
  for (const auto& name : names) {
    const std::string expected = "Unknown secret name: " + name;
    const CommandResult get = secrets.get(name);
    EXPECT_FALSE(get.ok());
    EXPECT_EQ(get.error(), expected);
    const CommandResult set = secrets.set(name, "value");
    EXPECT_FALSE(set.ok());
    EXPECT_EQ(set.error(), expected);
  }
  EXPECT_EQ(secrets.set("", "v").error(), "Unknown secret name: ");
  // The name check comes before open, so the store was not even asked.
  EXPECT_EQ(fake.opened, 0);
  EXPECT_TRUE(fake.entries.empty());
}

TEST_F(SecretStoreTest, EveryAllowedNameRoundTripsUnderTheAppService) {
  // The list is written out again here on purpose of the check: a name dropped from the allowed
  // ones makes its round fail.
  for (const std::string name : {"groq", "gemini", "openai", "deepseek", "siliconflow", "zorv_session"}) {
    ASSERT_TRUE(secrets.set(name, "key-" + name).ok()) << name;
    EXPECT_EQ(stored(name), "key-" + name);
    const CommandResult get = secrets.get(name);
    ASSERT_TRUE(get.ok());
    EXPECT_EQ(get.value(), "key-" + name);
  }
}

TEST_F(SecretStoreTest, NeverSetNameReadsAsNull) {
  const CommandResult get = secrets.get("gemini");
  ASSERT_TRUE(get.ok());
  EXPECT_TRUE(get.value().is_null());
}

TEST_F(SecretStoreTest, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  // Besides ASCII white space the cases use U+0085 and U+00A0 in front and a run of characters
  // from U+1680 to U+205F behind. Their encodings are two or three bytes long, so trimming has to
  // move by whole characters.
  const std::pair<std::string, std::string> cases[] = {
      {"   sk-123\n", "sk-123"},
      {"\xE3\x80\x80key\xE3\x80\x80", "key"},  // U+3000
      {"\t\v\f\r \xC2\x85\xC2\xA0key", "key"},
      {"key\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F", "key"},
      {" a b\tc\xE3\x80\x80"
       "d ",
       "a b\tc\xE3\x80\x80"
       "d"},                                                           // inner spaces stay
      {"\xE2\x80\x8Bkey\xEF\xBB\xBF", "\xE2\x80\x8Bkey\xEF\xBB\xBF"},  // U+200B and U+FEFF are not White_Space
  };
  for (const auto& [value, expected] : cases) {
    ASSERT_TRUE(secrets.set("openai", value).ok());
    EXPECT_EQ(stored("openai"), expected) << value;
    EXPECT_EQ(secrets.get("openai").value(), expected);
  }
}

TEST_F(SecretStoreTest, ValueThatTrimsToNothingDeletes) {
  for (const std::string value : {"", " \t ", "\xE3\x80\x80", "\n\xC2\xA0\r\n"}) {
    // A value is stored first in each round, so its absence afterwards comes from the delete and
    // not from an empty store.
    ASSERT_TRUE(secrets.set("groq", "old").ok());
    const CommandResult set = secrets.set("groq", value);
    ASSERT_TRUE(set.ok()) << set.error();
    EXPECT_TRUE(set.value().is_null());
    EXPECT_EQ(stored("groq"), std::nullopt);
    EXPECT_TRUE(secrets.get("groq").value().is_null());
    EXPECT_TRUE(secrets.set("groq", value).ok()) << "deleting a missing entry succeeds";
  }
}

// The errors stay set and pile up from step to step. Each expected message therefore also shows
// which operation ran: with write_error still set, " " reports the delete error, so nothing was
// written.
TEST_F(SecretStoreTest, StoreFailuresCarryTheirDescription) {
  fake.read_error = "boom-r";
  EXPECT_EQ(secrets.get("groq").error(), "Keyring read error: boom-r");
  fake.write_error = "boom-w";
  EXPECT_EQ(secrets.set("groq", "v").error(), "Keyring write error: boom-w");
  fake.delete_error = "boom-d";
  EXPECT_EQ(secrets.set("groq", " ").error(), "Keyring delete error: boom-d");
  // With all four errors set, the one from open is reported, because no later step is reached.
  fake.open_error = "no service";
  EXPECT_EQ(secrets.get("groq").error(), "Keyring error: no service");
  EXPECT_EQ(secrets.set("groq", "v").error(), "Keyring error: no service");
  EXPECT_EQ(secrets.set("groq", "").error(), "Keyring error: no service");
}

}  // namespace
}  // namespace zorv::records
