#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>

// Replies of the backend that the core reads. The session and user records inside them belong
// to the cloud account, so they are parameters here.
namespace vantorix::settings {

namespace json = common::json;

// The reply of the desktop code exchange.
template <class User>
struct Exchanged {
  std::string token;
  User user;

  friend bool operator==(const Exchanged&, const Exchanged&) = default;
};

template <class User>
constexpr auto json_record(json::Tag<Exchanged<User>>) {
  return json::record<Exchanged<User>>("Exchanged", json::required("token", &Exchanged<User>::token),
                                       json::required("user", &Exchanged<User>::user));
}

// The reply of the sign-in state query (itself null when nobody is signed in). Both keys must be
// present, either may be null.
template <class Session, class User>
struct GetSession {
  std::optional<Session> session;
  std::optional<User> user;

  friend bool operator==(const GetSession&, const GetSession&) = default;
};

template <class Session, class User>
constexpr auto json_record(json::Tag<GetSession<Session, User>>) {
  using G = GetSession<Session, User>;
  return json::record<G>("GetSession", json::required_nullable("session", &G::session),
                         json::required_nullable("user", &G::user));
}

// The reply of the call that creates a screenshot share.
struct Created {
  std::string share_token;

  friend bool operator==(const Created&, const Created&) = default;
};

constexpr auto json_record(json::Tag<Created>) {
  return json::record<Created>("Created", json::required("shareToken", &Created::share_token));
}

}  // namespace vantorix::settings
