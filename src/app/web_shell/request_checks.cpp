/*
 * Splits a request target into a decoded path and a raw query, looks up single query values, and
 * tells whether Host and Origin values name this server. Decoding comes after splitting, so an
 * encoded "?" or "&" stays data and does not act as a separator.
 */
#include "app/web_shell/request_checks.h"

#include "common/loopback_names.h"

namespace vantorix::app::web_shell {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape that is cut short, is not hexadecimal or stands for a zero byte fails the whole text;
// "+" stays as it is. "%41" gives 4 * 16 + 1 = 65, the letter A.
std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_digit(text[i + 1]);
    const int low = hex_digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    out.push_back(byte);
    i += 2;
  }
  return out;
}

}  // namespace

bool is_own_host(std::string_view host, std::uint16_t port) {
  // A Host value carries no scheme, hence the empty prefix; an Origin does.
  return common::names_loopback_server(host, "", port, {"127.0.0.1", "localhost"});
}

bool is_own_origin(std::string_view origin, std::uint16_t port) {
  return common::names_loopback_server(origin, "http://", port, {"127.0.0.1", "localhost"});
}

std::optional<Target> parse_target(std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  const std::size_t question = target.find('?');
  auto path = percent_decode(target.substr(0, question));
  if (!path) return std::nullopt;
  return Target{std::move(*path), question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1))};
}

// The first pair with the name decides: "a=1&a=2" gives "1", a bare "a" gives an empty string, and
// a bad escape gives none even if a later pair is sound. Names are compared undecoded.
std::optional<std::string> query_value(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) == name) {
      return percent_decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

}  // namespace vantorix::app::web_shell
