#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The head of one request to the local MCP endpoint, parsed by rules of our own: an agent's
// client may start with empty lines or write "Content-Length: +5", which stricter parsers refuse
// before the endpoint's own checks could answer them with their statuses.
namespace vantorix::agents {

inline constexpr std::size_t kMaxHeaderFields = 64;

struct HeaderField {
  std::string name;
  // Ill-formed UTF-8 is taken with replacement characters.
  std::string value;
};

struct RequestHead {
  std::string method;
  std::string target;
  std::vector<HeaderField> fields;
};

// `head` is everything up to and including the first CR LF CR LF. Empty lines before the request
// line are skipped; the request line is a method token, one space, a target without spaces or
// control characters, one space and "HTTP/1.0" or "HTTP/1.1"; then at most 64 fields of a token
// name, a colon and a value (surrounding spaces and tabs removed). None for anything else: a
// malformed line, a folded (obsolete) continuation line, a NUL in a value, a 65th field.
// Thread-safe: pure.
std::optional<RequestHead> parse_request_head(std::string_view head);

// The value of the first field whose name equals `name` ignoring ASCII case.
std::optional<std::string_view> find_header(std::span<const HeaderField> fields, std::string_view name);

// The text without the spaces and tabs at both ends (HTTP's optional white space).
std::string_view trim_http_white_space(std::string_view text);

}  // namespace vantorix::agents
