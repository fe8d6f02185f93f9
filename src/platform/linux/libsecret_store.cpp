/*
 * Keeps secrets in the desktop's Secret Service through libsecret's blocking calls. Loading,
 * storing and removing all pass the same schema and the same pair of attributes, so an item stored
 * under a service and account is found again by that pair. Each call copies its views into strings
 * first, because libsecret takes C strings and a view need not end in a null character. Errors and
 * passwords that libsecret hands over are freed by small owning types.
 */
#include "platform/linux/libsecret_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace vantorix::platform::linux {
namespace {

const SecretSchema* schema() {
  // Matched by attributes alone, so that an item is found whoever wrote it under these names.
  static const SecretSchema kSchema = {"com.vantorix.desktop.Secret",
                                       SECRET_SCHEMA_DONT_MATCH_NAME,
                                       {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;
struct PasswordFree {
  // Passwords need libsecret's own function, which clears the memory before freeing it.
  void operator()(gchar* password) const { secret_password_free(password); }
};
using OwnedPassword = std::unique_ptr<gchar, PasswordFree>;

}  // namespace

std::optional<std::string> LibsecretStore::load(std::string_view service, std::string_view account) {
  const std::string service_text(service);
  const std::string account_text(account);
  GError* raw_error = nullptr;
  // The attributes are a variable argument list of names and values, and the last nullptr ends it.
  OwnedPassword password(secret_password_lookup_sync(schema(), nullptr, &raw_error, "service", service_text.c_str(),
                                                     "account", account_text.c_str(), nullptr));
  OwnedError error(raw_error);
  // A missing item gives a null password without an error, so the caller sees the same empty
  // result for both cases.
  if (error || !password) return std::nullopt;
  const std::string text(password.get());
  // An empty item or one that is not UTF-8 counts as absent.
  if (text.empty() || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::nullopt;
  return text;
}

// Returns 0 on success and a nonzero number otherwise: an error with code 4 gives 4, while an
// error with code 0, or a failure that sets no error, gives -1.
int LibsecretStore::store(std::string_view service, std::string_view account, std::string_view secret) {
  const std::string service_text(service);
  const std::string account_text(account);
  const std::string secret_text(secret);
  // The label is only for display; lookups go by the attributes.
  const std::string label = "Vantorix (" + account_text + ")";
  GError* raw_error = nullptr;
  const gboolean stored =
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret_text.c_str(), nullptr,
                                 &raw_error, "service", service_text.c_str(), "account", account_text.c_str(), nullptr);
  OwnedError error(raw_error);
  if (stored && !error) return 0;
  // Some error domains number their first error 0, which would read as success.
  return error && error->code != 0 ? error->code : -1;
}

void LibsecretStore::remove(std::string_view service, std::string_view account) {
  const std::string service_text(service);
  const std::string account_text(account);
  GError* raw_error = nullptr;
  // A missing item or a missing store leaves nothing to remove; the caller signs out anyway.
  (void)secret_password_clear_sync(schema(), nullptr, &raw_error, "service", service_text.c_str(), "account",
                                   account_text.c_str(), nullptr);
  // Taken over only so that it is freed; the outcome is not reported.
  OwnedError error(raw_error);
}

}  // namespace vantorix::platform::linux
