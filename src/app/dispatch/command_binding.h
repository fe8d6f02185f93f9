#pragma once

#include "app/dispatch/argument_types.h"
#include "app/dispatch/command_arguments.h"
#include "app/dispatch/command_spec.h"
#include "common/json/json.h"
#include "common/result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Turns a plain typed function into a row of the command table. The descriptors list the
// arguments in the order the dispatcher reads them, and the function takes them in that order:
//
//   in_place("set_capture_stack_size", &set_stack_height, state<CaptureStack>("CaptureStack"), arg<double>("height"))
//     with  common::Result<void> set_stack_height(common::Guarded<CaptureStack>&, double height);
//
// Parameter types: state<T> and service<T> → common::Guarded<T>&, or T& for a type that
// synchronises itself (common::SelfSynchronised, the library: a function of its own subsystem
// can then be bound as it stands); arg<T> → T; optional_arg<T> → std::optional<T>; raw_request →
// CommandRequest& (payload and headers; the bytes may be moved out); application →
// Application&; calling_window → std::string_view (the window's label).
// The function returns Result<T>, Result<void> or a plain T. T is written as compact JSON with its
// codec, except RawBytes, which is the reply of a byte-reply command.
namespace vantorix::app {

template <class T>
struct StateArgument {
  std::string_view key;
};
template <class T>
struct ServiceArgument {
  std::string_view key;
};
template <class T>
struct ValueArgument {
  std::string_view key;
};
template <class T>
struct OptionalArgument {
  std::string_view key;
};
struct RawRequestArgument {};
struct ApplicationArgument {};
struct WindowArgument {};

// A managed state object; `name` is its name in the command table and in the state error.
template <class T>
constexpr StateArgument<T> state(std::string_view name) {
  return {name};
}
// A platform service kept in the registry; `name` is its name in the state error.
template <class T>
constexpr ServiceArgument<T> service(std::string_view name) {
  return {name};
}
template <class T>
constexpr ValueArgument<T> arg(std::string_view key) {
  return {key};
}
template <class T>
constexpr OptionalArgument<T> optional_arg(std::string_view key) {
  return {key};
}
inline constexpr RawRequestArgument raw_request{};
inline constexpr ApplicationArgument application{};
inline constexpr WindowArgument calling_window{};

namespace binding {

template <class T>
ArgumentInfo info(const StateArgument<T>& d) {
  return {ArgumentKind::State, d.key, {}};
}
template <class T>
ArgumentInfo info(const ServiceArgument<T>& d) {
  return {ArgumentKind::Service, d.key, {}};
}
template <class T>
ArgumentInfo info(const ValueArgument<T>& d) {
  return {ArgumentKind::Required, d.key, argument_types::word_for<T>()};
}
template <class T>
ArgumentInfo info(const OptionalArgument<T>& d) {
  return {ArgumentKind::Optional, d.key, argument_types::word_for<T>()};
}
inline ArgumentInfo info(RawRequestArgument) { return {ArgumentKind::RawRequest, {}, {}}; }
inline ArgumentInfo info(ApplicationArgument) { return {ArgumentKind::ApplicationHandle, {}, {}}; }
inline ArgumentInfo info(WindowArgument) { return {ArgumentKind::CallingWindow, {}, {}}; }

template <class T>
common::Result<Managed<T>*> read(Invocation& call, const StateArgument<T>& d) {
  return read_state<T>(call.states, call.request, d.key);
}
template <class T>
common::Result<Managed<T>*> read(Invocation& call, const ServiceArgument<T>& d) {
  return read_state<T>(call.states, call.request, d.key);
}
template <class T>
common::Result<T> read(Invocation& call, const ValueArgument<T>& d) {
  return read_required<T>(call.request, d.key);
}
template <class T>
common::Result<std::optional<T>> read(Invocation& call, const OptionalArgument<T>& d) {
  return read_optional<T>(call.request, d.key);
}
inline common::Result<CommandRequest*> read(Invocation& call, RawRequestArgument) { return &call.request; }
inline common::Result<Application*> read(Invocation& call, ApplicationArgument) { return &call.app; }
inline common::Result<std::string_view> read(Invocation& call, WindowArgument) {
  return std::string_view(call.request.window_label);
}

// Pointers stand for references; everything else is passed on as read.
template <class T>
decltype(auto) pass(T&& value) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) {
    return *value;
  } else {
    return std::forward<T>(value);
  }
}

template <class T>
struct IsResult : std::false_type {};
template <class T, class E>
struct IsResult<common::Result<T, E>> : std::true_type {};

template <class T>
Reply success_reply(T&& value) {
  using Value = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<Value, RawBytes>) {
    return BytesReply{std::move(value.bytes)};
  } else {
    return JsonReply{common::json::to_compact(value)};
  }
}

template <class R>
Reply to_reply(R&& returned) {
  using Returned = std::remove_cvref_t<R>;
  if constexpr (IsResult<Returned>::value) {
    if (!returned) return FailureReply{returned.error().display()};
    if constexpr (std::is_void_v<typename Returned::value_type>) {
      return JsonReply{"null"};
    } else {
      return success_reply(std::move(*returned));
    }
  } else {
    return success_reply(std::forward<R>(returned));
  }
}

// Reads argument I and goes on with it, or answers with its failure: later arguments are not read
// and the function does not run.
template <std::size_t I, class Fn, class Descriptors, class... Read>
Reply read_and_call(Fn& fn, Invocation& call, const Descriptors& descriptors, Read&&... read_so_far) {
  if constexpr (I == std::tuple_size_v<Descriptors>) {
    using Returned = std::invoke_result_t<Fn&, decltype(pass(std::forward<Read>(read_so_far)))...>;
    if constexpr (std::is_void_v<Returned>) {
      std::invoke(fn, pass(std::forward<Read>(read_so_far))...);
      return JsonReply{"null"};
    } else {
      return to_reply(std::invoke(fn, pass(std::forward<Read>(read_so_far))...));
    }
  } else {
    auto next = read(call, std::get<I>(descriptors));
    if (!next) return FailureReply{next.error().display()};
    return read_and_call<I + 1>(fn, call, descriptors, std::forward<Read>(read_so_far)..., std::move(*next));
  }
}

template <class Fn, class... Descriptors>
CommandSpec make(std::string_view name, Runs runs, Fn fn, Descriptors... descriptors) {
  CommandSpec spec;
  spec.name = name;
  spec.runs = runs;
  spec.arguments = {info(descriptors)...};
  spec.handler = [fn = std::move(fn), descriptors = std::make_tuple(descriptors...)](Invocation& call) mutable {
    return read_and_call<0>(fn, call, descriptors);
  };
  return spec;
}

}  // namespace binding

// A command that runs on the main thread and answers before the dispatcher returns.
template <class Fn, class... Descriptors>
CommandSpec in_place(std::string_view name, Fn fn, Descriptors... descriptors) {
  return binding::make(name, Runs::InPlace, std::move(fn), descriptors...);
}

// A command that runs on the asynchronous runtime; add .blocking() when its function blocks.
template <class Fn, class... Descriptors>
CommandSpec task(std::string_view name, Fn fn, Descriptors... descriptors) {
  return binding::make(name, Runs::Task, std::move(fn), descriptors...);
}

}  // namespace vantorix::app
