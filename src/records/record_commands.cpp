#include "records/record_commands.h"

#include "records/metrics_log.h"
#include "records/secret_service_store.h"
#include "records/secret_store.h"
#include "records/session_store.h"
#include "shell/app_paths.h"

namespace zorv::records {

// Nothing is kept between calls: each one resolves the folder and connects anew (libsecret
// shares one connection per process underneath).

CommandResult get_secret(const std::string& name) {
  SecretServiceStore store;
  return SecretStore(store).get(name);
}

CommandResult set_secret(const std::string& name, const std::string& value) {
  SecretServiceStore store;
  return SecretStore(store).set(name, value);
}

CommandResult session_save(const std::string& id, const std::string& json) {
  return SessionStore(app_data_dir()).save(id, json);
}

CommandResult session_list() { return SessionStore(app_data_dir()).list(); }

CommandResult session_delete(const std::string& id) { return SessionStore(app_data_dir()).remove(id); }

CommandResult append_metrics(const std::string& date, const std::string& line) {
  return MetricsLog(app_data_dir()).append(date, line);
}

}  // namespace zorv::records
