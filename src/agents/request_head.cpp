/*
 * Parses the head of an HTTP/1.0 or 1.1 request strictly: one malformed line rejects the whole
 * head. parse_request_head() cuts the text at each CRLF, gives the first line to
 * parse_request_line() and the others to parse_field(), and collects the fields in order for
 * find_header() to search. It needs the complete head, closing blank line included.
 */
#include "agents/request_head.h"

#include "common/ascii_case.h"
#include "common/json/utf8.h"

namespace vantorix::agents {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool is_token_character(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!is_token_character(c)) return false;
  }
  return true;
}

// The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so they pass,
// while space, control characters and DEL do not.
bool is_target_character(char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; }

std::optional<RequestHead> parse_request_line(std::string_view line) {
  const std::size_t first_space = line.find(' ');
  if (first_space == std::string_view::npos) return std::nullopt;
  // Only the first two spaces split the line. A doubled space after the method leaves an empty
  // target, and a third space ends up in the version; both are refused below.
  const std::size_t second_space = line.find(' ', first_space + 1);
  if (second_space == std::string_view::npos) return std::nullopt;
  const std::string_view method = line.substr(0, first_space);
  const std::string_view target = line.substr(first_space + 1, second_space - first_space - 1);
  const std::string_view version = line.substr(second_space + 1);
  if (!is_token(method) || target.empty() || (version != "HTTP/1.0" && version != "HTTP/1.1")) return std::nullopt;
  for (const char c : target) {
    if (!is_target_character(c)) return std::nullopt;
  }
  return RequestHead{std::string(method), std::string(target), {}};
}

std::optional<HeaderField> parse_field(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view name = line.substr(0, colon);
  // The name is not trimmed, so "Host : a" fails on its space, and so does a continuation line
  // that begins with white space.
  if (!is_token(name)) return std::nullopt;
  const std::string_view value = trim_http_white_space(line.substr(colon + 1));
  if (value.find('\0') != std::string_view::npos) return std::nullopt;
  return HeaderField{std::string(name), common::json::utf8_lossy(value)};
}

}  // namespace

std::string_view trim_http_white_space(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<RequestHead> parse_request_head(std::string_view head) {
  if (!head.ends_with("\r\n\r\n")) return std::nullopt;
  // Drops just one of the two closing line ends, so every remaining line, the last included, still
  // ends in CRLF and the find() in the loop cannot fail.
  head.remove_suffix(kLineEnd.size());
  while (head.starts_with(kLineEnd)) head.remove_prefix(kLineEnd.size());

  std::optional<RequestHead> request;
  while (!head.empty()) {
    const std::size_t end = head.find(kLineEnd);
    const std::string_view line = head.substr(0, end);
    head.remove_prefix(end + kLineEnd.size());
    // A line end inside a line can only be a lone CR or LF, which no field may hold.
    if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    if (!request) {
      request = parse_request_line(line);
      if (!request) return std::nullopt;
      continue;
    }
    // Tested before adding, so exactly kMaxHeaderFields fields are accepted and one more rejects
    // the head.
    if (request->fields.size() == kMaxHeaderFields) return std::nullopt;
    auto field = parse_field(line);
    if (!field) return std::nullopt;
    request->fields.push_back(std::move(*field));
  }
  // Still empty when the head held nothing but line ends.
  return request;
}

// The first of several fields with the same name wins. The returned view points into `fields`, so
// it must not outlive them; an empty value still counts as found.
std::optional<std::string_view> find_header(std::span<const HeaderField> fields, std::string_view name) {
  for (const HeaderField& field : fields) {
    if (common::equals_ignoring_ascii_case(field.name, name)) return std::string_view(field.value);
  }
  return std::nullopt;
}

}  // namespace vantorix::agents
