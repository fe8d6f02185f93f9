/*
 * Decides whether a release manifest offers an update. read_release_manifest parses the JSON,
 * compares its version with current_version through is_newer_version, and for a newer one looks up
 * the platform's entry and fills a ReleaseUpdate. Version texts go through parse_version, which
 * checks and splits them, and are then compared field by field, with compare_prerelease settling a
 * tie. A malformed version becomes none and a malformed manifest an error with a sentence; no
 * state is kept between calls.
 */
#include "platform/linux/release_manifest.h"

#include "common/json/json.h"

#include <charconv>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace json = common::json;

// The prerelease identifiers are views into the text given to parse_version, so that text must
// outlive the Version. An empty list means a plain release.
struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string_view> prerelease;
};

// Accepts plain decimal digits alone: an empty text, a leading zero ("01"), a sign, trailing
// letters and a value past 64 bits all give none.
std::optional<std::uint64_t> number(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Gives at least one part and keeps empty ones, so "1..2" becomes "1", "", "2" and the caller can
// reject it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// MAJOR.MINOR.PATCH with an optional "-pre.release" and "+build" (ignored), as semantic
// versioning writes them; a leading "v" is allowed.
std::optional<Version> parse_version(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  // The build part goes first because it may hold a dash: "1.0.0+a-b" has no pre-release.
  text = text.substr(0, text.find('+'));
  Version version;
  const std::size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    version.prerelease = split(text.substr(dash + 1), '.');
    for (std::string_view identifier : version.prerelease) {
      if (identifier.empty()) return std::nullopt;
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

// Negative, zero or positive as a comes before, with or after b.
int compare_prerelease(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  // A version without a pre-release comes after those with one: 2.0.0 follows 2.0.0-beta.1.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto na = number(a[i]);
    const auto nb = number(b[i]);
    // Numbers compare by value, so beta.2 comes before beta.10, where text order would put "10"
    // first.
    if (na && nb) {
      if (*na != *nb) return *na < *nb ? -1 : 1;
    } else if (na || nb) {
      return na ? -1 : 1;  // numeric identifiers come first
    } else if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  // All shared identifiers are equal, so the shorter list comes first: beta before beta.1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::string* string_member(const json::Value& object, std::string_view key) {
  const json::Value* member = object.find(key);
  return member == nullptr ? nullptr : member->string_if();
}

common::AppError failure(std::string sentence) { return common::AppError::message(std::move(sentence)); }

}  // namespace

std::string_view release_platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

std::optional<bool> is_newer_version(std::string_view candidate, std::string_view current) {
  const auto a = parse_version(candidate);
  const auto b = parse_version(current);
  if (!a || !b) return std::nullopt;
  if (a->major != b->major) return a->major > b->major;
  if (a->minor != b->minor) return a->minor > b->minor;
  if (a->patch != b->patch) return a->patch > b->patch;
  // Strictly later, so equal versions give false, also when just their build parts differ.
  return compare_prerelease(a->prerelease, b->prerelease) > 0;
}

common::Result<std::optional<ReleaseUpdate>> read_release_manifest(std::string_view text, std::string_view current_version,
                                                                   std::string_view platform_key) {
  auto parsed = json::parse(text);
  if (!parsed) return failure("the release manifest is not JSON: " + parsed.error().display());
  if (!parsed->is_object()) return failure("the release manifest is not a JSON object");
  const std::string* version = string_member(*parsed, "version");
  if (version == nullptr) return failure("the release manifest has no version");
  const auto newer = is_newer_version(*version, current_version);
  if (!newer) return failure("the release manifest's version " + *version + " is not a version");
  // Returns before the platforms are read, so a manifest that is not newer succeeds even without
  // an entry for this platform.
  if (!*newer) return std::optional<ReleaseUpdate>();

  const json::Value* platforms = parsed->find("platforms");
  const json::Value* entry = platforms == nullptr ? nullptr : platforms->find(platform_key);
  if (entry == nullptr || !entry->is_object()) {
    return failure("the release manifest has no release for " + std::string(platform_key));
  }
  const std::string* url = string_member(*entry, "url");
  const std::string* signature = string_member(*entry, "signature");
  if (url == nullptr || signature == nullptr) {
    return failure("the release manifest's entry for " + std::string(platform_key) + " lacks its url or signature");
  }
  if (!url->starts_with("https://")) return failure("the release archive's address is not https");

  ReleaseUpdate update;
  update.version = *version;
  if (const std::string* notes = string_member(*parsed, "notes")) update.notes = *notes;
  update.archive_url = *url;
  update.signature = *signature;
  // Comes last: version, url and signature point into the parsed value, so their strings are
  // copied before it is moved away.
  update.manifest = *std::move(parsed);
  return std::optional<ReleaseUpdate>(std::move(update));
}

}  // namespace vantorix::platform::linux
