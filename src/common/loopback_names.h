#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// Whether a Host or Origin value names a server of ours on the loopback interface. A page that
// DNS rebinding aims at us sends the attacker's name, never one of these, so checking them keeps
// other sites' pages out of servers that hold the user's files.
// Thread-safe: pure.
namespace vantorix::common {

// Exactly "<prefix><name>:<port>" for one of `names`, compared byte by byte (callers that accept
// other spellings normalise first).
bool names_loopback_server(std::string_view text, std::string_view prefix, std::uint16_t port,
                           std::initializer_list<std::string_view> names);

}  // namespace vantorix::common
