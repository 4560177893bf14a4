#include "records/secret_service_store.h"

#include "shell/utf8.h"

#include <libsecret/secret.h>

#include <string_view>

namespace zorv::records {
namespace {

// Lookup through libsecret's password helpers cannot tell a locked item from a missing one, so
// every operation searches locked items too and refuses to act when one of them matches.
constexpr const char* kLockedDescription = "the keyring holding this secret is locked";

const SecretSchema* schema() {
  static const SecretSchema instance = [] {
    SecretSchema s{};
    s.name = "com.zorv.ai.Secret";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &instance;
}

std::string take_message(GError* error) {
  std::string message = error && error->message ? error->message : "unknown Secret Service error";
  g_clear_error(&error);
  return message;
}

class SecretServiceEntry final : public CredentialEntry {
 public:
  SecretServiceEntry(SecretService* service, const std::string& app, const std::string& user)
      : service_(service),
        app_(app),
        user_(user),
        attributes_(secret_attributes_build(schema(), "service", app_.c_str(), "user", user_.c_str(), nullptr)) {}

  ~SecretServiceEntry() override {
    g_hash_table_unref(attributes_);
    g_object_unref(service_);
  }

  Result<std::optional<std::string>> read_password() override {
    GError* error = nullptr;
    GList* items = search(SECRET_SEARCH_LOAD_SECRETS, &error);
    if (error) return fail(take_message(error));
    Result<std::optional<std::string>> outcome = std::optional<std::string>();
    if (items) {
      if (any_locked(items)) {
        outcome = fail(kLockedDescription);
      } else {
        outcome = secret_text(SECRET_ITEM(items->data));
      }
    }
    g_list_free_full(items, g_object_unref);
    return outcome;
  }

  Result<void> set_password(const std::string& text) override {
    SecretValue* value = secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain");
    const std::string label = app_ + " secret: " + user_;
    GError* error = nullptr;
    const gboolean stored = secret_service_store_sync(service_, schema(), attributes_, SECRET_COLLECTION_DEFAULT,
                                                      label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    if (!stored) return fail(take_message(error));
    return {};
  }

  Result<void> delete_credential() override {
    GError* error = nullptr;
    GList* items = search(SECRET_SEARCH_NONE, &error);
    if (error) return fail(take_message(error));
    if (!items) return {};
    Result<void> outcome;
    if (any_locked(items)) {
      outcome = fail(kLockedDescription);
    } else {
      for (GList* it = items; it; it = it->next) {
        if (!secret_item_delete_sync(SECRET_ITEM(it->data), nullptr, &error)) {
          outcome = fail(take_message(error));
          break;
        }
      }
    }
    g_list_free_full(items, g_object_unref);
    return outcome;
  }

 private:
  // Every matching item in every collection, locked ones included; never unlocks (no prompt).
  GList* search(SecretSearchFlags extra, GError** error) {
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | extra);
    return secret_service_search_sync(service_, schema(), attributes_, flags, nullptr, error);
  }

  static bool any_locked(GList* items) {
    for (GList* it = items; it; it = it->next) {
      if (secret_item_get_locked(SECRET_ITEM(it->data))) return true;
    }
    return false;
  }

  static Result<std::optional<std::string>> secret_text(SecretItem* item) {
    SecretValue* value = secret_item_get_secret(item);
    if (!value) return fail("the secret could not be loaded from the keyring");
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    std::string_view text(data ? data : "", data ? length : 0);
    Result<std::optional<std::string>> outcome = fail("the stored secret is not UTF-8 text");
    if (is_valid_utf8(text)) outcome = std::optional<std::string>(std::string(text));
    secret_value_unref(value);
    return outcome;
  }

  SecretService* service_;
  std::string app_;
  std::string user_;
  GHashTable* attributes_;
};

}  // namespace

Result<std::unique_ptr<CredentialEntry>> SecretServiceStore::open(const std::string& service, const std::string& user) {
  GError* gerror = nullptr;
  SecretService* connection = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &gerror);
  if (!connection) return fail(take_message(gerror));
  return std::unique_ptr<CredentialEntry>(std::make_unique<SecretServiceEntry>(connection, service, user));
}

}  // namespace zorv::records
