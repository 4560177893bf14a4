// Against the real Secret Service: run inside tests/env/with-test-env.sh, whose gnome-keyring
// has an unlocked "login" collection with the password "test-password".
#include "records/record_commands.h"

#define SECRET_API_SUBJECT_TO_CHANGE  // for secret_service_encode_dbus_secret (re-unlocking below)
#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace zorv::records {
namespace {

// The caller owns a reference to the result and releases it with g_object_unref. The session is
// opened here because LockedDefaultCollection needs one to encode the password it sends.
SecretService* connect() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  EXPECT_NE(service, nullptr) << (error ? error->message : "");
  g_clear_error(&error);
  return service;
}

// Items that carry the attributes service=com.zorv.ai and user=NAME, whatever their schema.
int items_for(const char* name) {
  SecretService* service = connect();
  // The table has no free functions, so it only borrows its keys and values; the literals and name
  // outlive it. The casts are needed because the insert call takes non-const pointers.
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>("com.zorv.ai"));
  g_hash_table_insert(attributes, const_cast<char*>("user"), const_cast<char*>(name));
  GError* error = nullptr;
  // The null schema matches items of any schema. SECRET_SEARCH_ALL asks for every match instead of
  // just the first, without which a duplicate item would go unnoticed.
  GList* items = secret_service_search_sync(service, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  EXPECT_EQ(error, nullptr);
  g_clear_error(&error);
  const int count = static_cast<int>(g_list_length(items));
  // Frees the list together with the reference held on each item.
  g_list_free_full(items, g_object_unref);
  g_hash_table_unref(attributes);
  g_object_unref(service);
  return count;
}

// Locks the default collection for the life of the object, then unlocks it again through
// gnome-keyring's own master-password method (the standard Unlock would open a prompt).
class LockedDefaultCollection {
 public:
  LockedDefaultCollection() : service_(connect()) {
    GError* error = nullptr;
    collection_ =
        secret_collection_for_alias_sync(service_, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    EXPECT_NE(collection_, nullptr) << (error ? error->message : "");
    g_clear_error(&error);
    // A one-node list on the stack is enough for the call and needs no freeing.
    GList objects{collection_, nullptr, nullptr};
    // The call returns how many objects were locked, so 1 means the collection really is locked
    // now.
    EXPECT_EQ(secret_service_lock_sync(service_, &objects, nullptr, nullptr, &error), 1);
    g_clear_error(&error);
  }
  // Runs at the end of the enclosing scope, also when an expectation in it has failed, so later
  // tests find the collection unlocked.
  ~LockedDefaultCollection() {
    // A length of -1 tells libsecret that the text ends at its zero byte.
    SecretValue* password = secret_value_new("test-password", -1, "text/plain");
    GVariant* secret = secret_service_encode_dbus_secret(service_, password);
    const char* path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection_));
    GError* error = nullptr;
    GVariant* reply = g_dbus_proxy_call_sync(
        G_DBUS_PROXY(service_), "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface.UnlockWithMasterPassword",
        g_variant_new("(o@(oayays))", path, secret), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    EXPECT_NE(reply, nullptr) << (error ? error->message : "");
    if (reply) g_variant_unref(reply);
    g_clear_error(&error);
    secret_value_unref(password);
    // The path used above belongs to this proxy, so the proxy is released only after the call.
    g_object_unref(collection_);
    g_object_unref(service_);
  }

 private:
  SecretService* service_;
  SecretCollection* collection_ = nullptr;
};

TEST(SecretService, ValuesRoundTripAsOneItemPerName) {
  ASSERT_TRUE(set_secret("groq", "  sk-live-1\n").ok());
  EXPECT_EQ(get_secret("groq").value(), "sk-live-1");
  // The trailing bytes are U+3000, a white space character outside ASCII.
  ASSERT_TRUE(set_secret("groq", "sk-live-2 \xE3\x80\x80").ok());
  EXPECT_EQ(get_secret("groq").value(), "sk-live-2");
  // Two saves under one name leave one item: the second replaced the first.
  EXPECT_EQ(items_for("groq"), 1);

  ASSERT_TRUE(set_secret("gemini", "other").ok());
  EXPECT_EQ(get_secret("groq").value(), "sk-live-2") << "names are separate entries";

  for (const char* name : {"groq", "gemini"}) {
    const CommandResult cleared = set_secret(name, " \t");
    ASSERT_TRUE(cleared.ok()) << cleared.error();
    const CommandResult read = get_secret(name);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read.value().is_null());
    // A null reply alone could hide a leftover item with an empty value; the count shows that the
    // item is gone.
    EXPECT_EQ(items_for(name), 0);
    EXPECT_TRUE(set_secret(name, "").ok()) << "deleting a missing entry succeeds";
  }
}

TEST(SecretService, NeverSetNameIsNull) {
  // No other test in this program's file sets "deepseek", so the result does not depend on test
  // order.
  const CommandResult read = get_secret("deepseek");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_TRUE(read.value().is_null());
}

TEST(SecretService, LockedKeyringIsAnErrorNotNull) {
  ASSERT_TRUE(set_secret("openai", "sk-locked").ok());
  {
    // The inner scope limits the lock: its end unlocks the collection, which the read after it
    // relies on.
    LockedDefaultCollection locked;
    const CommandResult read = get_secret("openai");
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Keyring read error: the keyring holding this secret is locked");
    // An empty value takes the delete path, hence the delete prefix in the message.
    EXPECT_EQ(set_secret("openai", "").error(), "Keyring delete error: the keyring holding this secret is locked");
  }
  // Reading the old value back shows that the failed delete changed nothing.
  EXPECT_EQ(get_secret("openai").value(), "sk-locked") << "the refused delete kept the entry";
  EXPECT_TRUE(set_secret("openai", "").ok());
}

TEST(SecretServiceDeathTest, UnreachableServiceIsAnErrorNotNull) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not yet connected to any bus
  // The block runs in a child process, so the changed bus address does not reach the other tests.
  // The child exits with 0 only if both calls failed, and the pattern is matched against what it
  // printed to stderr, which shows that both failed while opening the entry.
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorv-test-bus", 1);
        const CommandResult read = get_secret("groq");
        const CommandResult write = set_secret("groq", "value");
        std::cerr << "read=[" << read.error() << "] write=[" << write.error() << "]" << std::endl;
        std::exit(!read.ok() && !write.ok() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "read=\\[Keyring error: .+\\] write=\\[Keyring error: .+\\]");
}

}  // namespace
}  // namespace zorv::records
