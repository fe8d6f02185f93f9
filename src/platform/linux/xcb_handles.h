#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

// Owners of the handles that xcb hands out. Each kind is wrapped once, here.
namespace vantorix::platform::linux {

struct ConnectionCloser {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using ConnectionHandle = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// Replies and errors are malloc'ed by xcb and freed by the caller.
struct ReplyFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, ReplyFree>;

// Waits for the reply of a request sent earlier; none when the server answered with an error.
// Usage: auto geometry = reply(xcb_get_geometry_reply, c, cookie);
template <class Function, class Cookie>
auto reply(Function function, xcb_connection_t* connection, Cookie cookie) {
  using T = std::remove_pointer_t<decltype(function(connection, cookie, nullptr))>;
  xcb_generic_error_t* error = nullptr;
  Reply<T> answer(function(connection, cookie, &error));
  Reply<xcb_generic_error_t> dropped(error);  // the caller only needs to know that there is no reply
  return answer;
}

}  // namespace vantorix::platform::linux
