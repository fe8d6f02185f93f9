/*
 * Parses an absolute address into the parts of a Url, normalising them, and joins them back into
 * text. parse_url cuts the scheme off the front, then the fragment and the query off the end, and
 * splits what remains into authority and path; a part that breaks a rule makes the whole result
 * none. Whether the scheme is in the special table steers the host rules, the slashes and the
 * encoding. Percent-encoding leaves an existing "%" alone, so text that is already encoded is not
 * encoded twice.
 */
#include "platform/url.h"

#include "common/json/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace vantorix::platform {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};
// Schemes with stricter rules: a backslash counts as a slash, the host may not be empty, and a
// port equal to the default is dropped when parsing.
constexpr std::array<SpecialScheme, 6> kSpecialSchemes{
    {{"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};

const SpecialScheme* special_scheme(std::string_view scheme) {
  for (const auto& special : kSpecialSchemes) {
    if (special.name == scheme) return &special;
  }
  return nullptr;
}

// These tests compare ranges directly, so the locale has no say and a negative char, as a UTF-8
// byte can be, is simply no match.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The percent-encode sets of the standard, as predicates over one byte.
enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

// The sets build on each other: Userinfo adds to Path, which adds to Query; Fragment stands apart.
// "%" is in none of them, so "%20" passes unchanged.
bool in_set(unsigned char c, EncodeSet set) {
  // Control bytes, DEL and each byte of a non-ASCII character are encoded whatever the set.
  if (c < 0x20 || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::C0Control:
      return false;
    case EncodeSet::Fragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::Query:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::SpecialQuery:
      return in_set(c, EncodeSet::Query) || c == '\'';
    case EncodeSet::Path:
      return in_set(c, EncodeSet::Query) || c == '?' || c == '`' || c == '{' || c == '}';
    case EncodeSet::Userinfo:
      return in_set(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
             (c >= '[' && c <= '^') || c == '|';
  }
  return true;
}

void encode_into(std::string& out, std::string_view text, EncodeSet set) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (in_set(byte, set)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
}

// A "%" without two hex digits after it is copied as it stands: "%4" and "%zz" stay, "%41" becomes
// "A".
std::string percent_decode_bytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool is_forbidden_host_code_point(char c) {
  // The length is given because the set starts with a NUL, at which a plain C string would end.
  constexpr std::string_view kForbidden("\0\t\n\r #/:<>?@[\\]^|", 18);
  return kForbidden.find(c) != std::string_view::npos;
}

// Applied after one round of decoding, so a "%" still present means double encoding: "%2541" has
// become "%41" and is refused.
bool is_forbidden_domain_code_point(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return is_forbidden_host_code_point(c) || byte <= 0x1F || c == '%' || byte == 0x7F;
}

// One IPv4 part: decimal, "0x" hexadecimal or "0" octal. None when it is no number.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  if (part.empty()) return 0;
  // Past this every value is too big for any part; saturating keeps the digits checked.
  constexpr std::uint64_t kSaturated = 1ull << 40;
  std::uint64_t value = 0;
  for (char c : part) {
    int digit = 0;
    if (is_digit(c)) {
      digit = c - '0';
    } else if (radix == 16 && is_hex(c)) {
      digit = lower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    // Refuses 8 and 9 in an octal part: "08" is no number.
    if (digit >= radix) return std::nullopt;
    value = std::min(kSaturated, value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit));
  }
  return value;
}

// Gives at least one part, even for empty text, so callers may use back() unchecked; "a..b" has an
// empty part in the middle.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Whether the domain's last label is a number, which makes the whole host an IPv4 address.
bool ends_in_number(std::string_view domain) {
  auto parts = split(domain, '.');
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view domain) {
  auto parts = split(domain, '.');
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t limit = 1ull << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out += '.';
  }
  return out;
}

// Reads the text between the brackets into eight 16-bit pieces, then writes them in lower-case hex
// with the brackets put back. `piece` is the next slot to fill and `compress` the slot after the
// "::"; a second "::" is refused.
std::optional<std::string> parse_ipv6(std::string_view input) {
  std::array<std::uint16_t, 8> pieces{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t i = 0;
  // Reading past the end gives NUL, which matches none of the characters tested below, so
  // look-ahead needs no bounds check.
  const auto at = [&](std::size_t k) { return k < input.size() ? input[k] : '\0'; };
  if (at(i) == ':') {
    if (at(i + 1) != ':') return std::nullopt;
    i += 2;
    compress = ++piece;
  }
  while (i < input.size()) {
    if (piece == 8) return std::nullopt;
    if (at(i) == ':') {
      if (compress) return std::nullopt;
      ++i;
      compress = ++piece;
      continue;
    }
    std::uint32_t value = 0;
    std::size_t length = 0;
    while (length < 4 && is_hex(at(i))) {
      const char c = lower(at(i));
      value = value * 16 + static_cast<std::uint32_t>(is_digit(c) ? c - '0' : c - 'a' + 10);
      ++i;
      ++length;
    }
    if (at(i) == '.') {
      if (length == 0) return std::nullopt;
      // The digits just read as hex were the first decimal part of an embedded IPv4 address, so go
      // back and read them again. The address takes two pieces, hence at most 6 may be filled
      // before it.
      i -= length;
      if (piece > 6) return std::nullopt;
      std::size_t numbers_seen = 0;
      while (i < input.size()) {
        std::optional<std::uint32_t> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(i) == '.' && numbers_seen < 4) {
            ++i;
          } else {
            return std::nullopt;
          }
        }
        if (!is_digit(at(i))) return std::nullopt;
        while (is_digit(at(i))) {
          const std::uint32_t number = static_cast<std::uint32_t>(at(i) - '0');
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            // A further digit after a leading 0, as in "01", is refused.
            return std::nullopt;
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return std::nullopt;
          ++i;
        }
        // Two decimal parts share a piece: "1.2" becomes 0x0102.
        pieces[piece] = static_cast<std::uint16_t>(pieces[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(i) == ':') {
      ++i;
      if (i >= input.size()) return std::nullopt;
    } else if (i < input.size()) {
      return std::nullopt;
    }
    pieces[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // Moves the pieces read after the "::" to the end, leaving zeros in the gap. For "1::2"
    // `compress` is 2 and `piece` is 3, so one swap takes the 2 from slot 2 to slot 7.
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(pieces[piece], pieces[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  // Serialised with the longest run of two or more zero pieces compressed to "::".
  std::optional<std::size_t> run_start;
  // Starting at 1 with a strict comparison leaves a lone zero written out and lets the first of
  // two equal runs win.
  std::size_t run_length = 1;
  for (std::size_t start = 0; start < 8;) {
    std::size_t end = start;
    while (end < 8 && pieces[end] == 0) ++end;
    if (end - start > run_length) {
      run_start = start;
      run_length = end - start;
    }
    start = end == start ? start + 1 : end;
  }
  std::string out = "[";
  bool ignore_zero = false;
  for (std::size_t k = 0; k < 8; ++k) {
    if (ignore_zero && pieces[k] == 0) continue;
    ignore_zero = false;
    if (run_start == k) {
      out += k == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    char buffer[5];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(pieces[k]));
    out += buffer;
    if (k != 7) out += ':';
  }
  return out + "]";
}

// Chooses by form: brackets mean IPv6, a scheme that is not special keeps its host as text with
// its case intact, and a special one has it decoded, lowered and checked as a domain or IPv4
// address.
std::optional<std::string> parse_host(std::string_view input, bool is_special) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']') return std::nullopt;
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (!is_special) {
    for (char c : input) {
      if (is_forbidden_host_code_point(c)) return std::nullopt;
    }
    std::string out;
    encode_into(out, input, EncodeSet::C0Control);
    return out;
  }
  // Decoding comes before the checks so that an encoded separator is caught: "a%2Fb" becomes "a/b"
  // and is refused.
  const std::string decoded = percent_decode_bytes(input);
  std::string domain;
  for (char c : decoded) {
    // Beyond ASCII the host would need IDNA's mapping, which is left out: refused.
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    domain += lower(c);
  }
  if (domain.empty()) return std::nullopt;
  for (char c : domain) {
    if (is_forbidden_domain_code_point(c)) return std::nullopt;
  }
  if (ends_in_number(domain)) return parse_ipv4(domain);
  return domain;
}

bool is_single_dot(std::string_view segment) { return segment == "." || segment == "%2e" || segment == "%2E"; }
// Knows the encoded spellings too: ".%2e" and "%2e." have 4 characters, "%2e%2e" has 6.
bool is_double_dot(std::string_view segment) {
  if (segment == "..") return true;
  if (segment.size() == 4 && segment[0] == '.') return is_single_dot(segment.substr(1));
  if (segment.size() == 4 && segment[3] == '.') return is_single_dot(segment.substr(0, 3));
  if (segment.size() == 6) return is_single_dot(segment.substr(0, 3)) && is_single_dot(segment.substr(3));
  return false;
}

// The path of a hierarchical address, from its first "/" on.
std::string parse_path(std::string_view input, bool is_special) {
  // Empty input yields one empty segment and so the path "/".
  std::vector<std::string> segments;
  std::size_t start = 0;
  if (!input.empty() && (input[0] == '/' || (is_special && input[0] == '\\'))) start = 1;
  while (true) {
    std::size_t end = start;
    while (end < input.size() && input[end] != '/' && !(is_special && input[end] == '\\')) ++end;
    const std::string_view raw = input.substr(start, end - start);
    const bool is_last = end >= input.size();
    std::string segment;
    encode_into(segment, raw, EncodeSet::Path);
    // ".." drops the segment before it, or nothing at the root. As the last segment it leaves an
    // empty one, which keeps the closing slash: "/a/b/.." gives "/a/".
    if (is_double_dot(segment)) {
      if (!segments.empty()) segments.pop_back();
      if (is_last) segments.emplace_back();
    } else if (is_single_dot(segment)) {
      if (is_last) segments.emplace_back();
    } else {
      segments.push_back(std::move(segment));
    }
    if (is_last) break;
    start = end + 1;
  }
  std::string path;
  for (const auto& segment : segments) path += "/" + segment;
  return path;
}

// The casts matter where char is signed: bytes of non-ASCII text would be negative and be trimmed
// as though they were control characters.
std::string_view trim_c0_and_space(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

}  // namespace

bool Url::is_special() const { return special_scheme(scheme) != nullptr; }

// Needs the parts already encoded, as parse_url leaves them: a raw ":" or "@" in the user name
// would move the boundaries when read again. A present but empty query or fragment still writes
// its marker.
std::string Url::href() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + std::to_string(*port);
  } else if (!has_opaque_path && path.size() > 1 && path[0] == '/' && path[1] == '/') {
    // A path that would read as an authority keeps its meaning with "/.".
    out += "/.";
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::optional<Url> parse_url(std::string_view text) {
  // The standard parses Unicode text: bytes that are none have no meaning a browser would share.
  if (!common::json::is_valid_utf8(text)) return std::nullopt;
  std::string cleaned;
  // Tabs and line breaks are dropped anywhere in the text, not just at its ends.
  for (char c : trim_c0_and_space(text)) {
    if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
  }
  std::string_view input = cleaned;

  Url url;
  // Scheme.
  if (input.empty() || !is_alpha(input[0])) return std::nullopt;
  std::size_t colon = 0;
  while (colon < input.size() && (is_alpha(input[colon]) || is_digit(input[colon]) || input[colon] == '+' ||
                                  input[colon] == '-' || input[colon] == '.')) {
    ++colon;
  }
  if (colon >= input.size() || input[colon] != ':') return std::nullopt;
  for (char c : input.substr(0, colon)) url.scheme += lower(c);
  input.remove_prefix(colon + 1);
  const SpecialScheme* special = special_scheme(url.scheme);
  const bool is_special = special != nullptr;
  const bool is_file = url.scheme == "file";

  // Fragment and query come off the end first: neither may hold the other's marker.
  if (auto hash = input.find('#'); hash != std::string_view::npos) {
    url.fragment.emplace();
    encode_into(*url.fragment, input.substr(hash + 1), EncodeSet::Fragment);
    input = input.substr(0, hash);
  }
  std::optional<std::string_view> raw_query;
  if (auto question = input.find('?'); question != std::string_view::npos) {
    raw_query = input.substr(question + 1);
    input = input.substr(0, question);
  }
  const auto is_slash = [&](char c) { return c == '/' || (is_special && c == '\\'); };

  if (is_file) {
    return std::nullopt;
  } else if (is_special || (input.size() >= 2 && input[0] == '/' && input[1] == '/')) {
    // An authority: special schemes skip any number of slashes, others need exactly "//".
    if (is_special) {
      while (!input.empty() && is_slash(input.front())) input.remove_prefix(1);
    } else {
      input.remove_prefix(2);
    }
    std::size_t end = 0;
    while (end < input.size() && !is_slash(input[end])) ++end;
    std::string_view authority = input.substr(0, end);
    input.remove_prefix(end);
    const bool has_credentials_marker = authority.find('@') != std::string_view::npos;
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
      const std::string_view userinfo = authority.substr(0, at);
      authority.remove_prefix(at + 1);
      const std::size_t separator = userinfo.find(':');
      encode_into(url.username, userinfo.substr(0, separator), EncodeSet::Userinfo);
      if (separator != std::string_view::npos)
        encode_into(url.password, userinfo.substr(separator + 1), EncodeSet::Userinfo);
    }
    std::string_view host_text = authority;
    std::optional<std::string_view> port_text;
    bool inside_brackets = false;
    for (std::size_t i = 0; i < authority.size(); ++i) {
      if (authority[i] == '[') inside_brackets = true;
      if (authority[i] == ']') inside_brackets = false;
      // Brackets hide the colons of an IPv6 address, so in "[::1]:80" the port starts after the
      // "]".
      if (authority[i] == ':' && !inside_brackets) {
        host_text = authority.substr(0, i);
        port_text = authority.substr(i + 1);
        break;
      }
    }
    if (host_text.empty()) {
      if (is_special || port_text || has_credentials_marker) return std::nullopt;
      url.host = "";
    } else {
      auto host = parse_host(host_text, is_special);
      if (!host) return std::nullopt;
      url.host = std::move(*host);
    }
    if (port_text && !port_text->empty()) {
      std::uint32_t port = 0;
      for (char c : *port_text) {
        if (!is_digit(c)) return std::nullopt;
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked at each digit, so `port` cannot overflow however long the text.
        if (port > 65535) return std::nullopt;
      }
      if (!special || special->default_port != port) url.port = static_cast<std::uint16_t>(port);
    }
    // A special address has at least the path "/"; another may have none.
    if (is_special || !input.empty()) url.path = parse_path(input, is_special);
  } else if (!input.empty() && input[0] == '/') {
    url.path = parse_path(input, false);
  } else {
    // Such as "mailto:a@b": the rest is one text without segments, so dots are left as they are.
    url.has_opaque_path = true;
    encode_into(url.path, input, EncodeSet::C0Control);
  }

  if (raw_query) {
    url.query.emplace();
    encode_into(*url.query, *raw_query, is_special ? EncodeSet::SpecialQuery : EncodeSet::Query);
  }
  return url;
}

}  // namespace vantorix::platform
