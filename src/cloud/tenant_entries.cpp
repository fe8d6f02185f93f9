/*
 * Cleans organisation records that come from outside and keeps the organisation each person chose
 * last. A record must first pass the id check and the duplicate check; after that, a bad name,
 * role or picture is replaced or left out and never costs the entry. Choices change in memory
 * first and are then written as a whole file, with the caller's lock covering both steps.
 */
#include "cloud/tenant_entries.h"

#include "common/white_space.h"
#include "platform/url.h"
#include "settings/tenants.h"

namespace vantorix::cloud {
namespace {

// Name and role limits count UTF-8 sequences, not bytes: 120 characters of three bytes each keep
// 360 bytes.
constexpr std::size_t kMaxNameCharacters = 120;
constexpr std::size_t kMaxRoleCharacters = 64;
constexpr std::size_t kMaxPictureBytes = 2048;
constexpr std::string_view kDefaultName = "Organization";
constexpr std::string_view kDefaultRole = "org:member";

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequence_length(unsigned char lead) {
  // A lead byte of 0xE2 gives 3. A continuation byte (0x80 to 0xBF) falls through to 1, so the
  // caller's loop moves forward on malformed text too.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool is_control(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

std::optional<std::string> clean_org_text(const std::optional<std::string>& text, std::size_t max_characters) {
  if (!text) return std::nullopt;
  std::string kept;
  std::size_t characters = 0;
  std::string_view rest = *text;
  while (!rest.empty() && characters < max_characters) {
    // The minimum keeps a sequence cut off at the end of the text within bounds.
    const std::size_t length = std::min(sequence_length(static_cast<unsigned char>(rest[0])), rest.size());
    const std::string_view character = rest.substr(0, length);
    rest.remove_prefix(length);
    // Skipped before the count, so dropped characters use up none of the limit.
    if (is_control(character)) continue;
    kept += character;
    ++characters;
  }
  // Trimming follows the cut, so leading spaces count: "  abc" with a limit of 3 gives "a".
  const std::string_view trimmed = common::trim_white_space(kept);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> sanitize_avatar_url(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto url = platform::parse_url(common::trim_white_space(*text));
  if (!url || url->scheme != "https" || !url->host || url->host->empty()) return std::nullopt;
  std::string href = url->href();
  // Measured on the form that is returned, whose length may differ from the input's.
  if (href.size() > kMaxPictureBytes) return std::nullopt;
  return href;
}

std::optional<OrganizationEntry> organization_entry_from_raw(const RawOrganization& raw, std::set<std::string>& seen) {
  if (!raw.id || !settings::is_valid_org_id(*raw.id)) return std::nullopt;
  // Reached only with a valid id, so `seen` holds no invalid ones, and the first record of an id
  // wins.
  if (!seen.insert(*raw.id).second) return std::nullopt;
  return OrganizationEntry{*raw.id, clean_org_text(raw.name, kMaxNameCharacters).value_or(std::string(kDefaultName)),
                           clean_org_text(raw.slug, kMaxNameCharacters),
                           clean_org_text(raw.role, kMaxRoleCharacters).value_or(std::string(kDefaultRole)),
                           sanitize_avatar_url(raw.image_url)};
}

common::Result<void> set_tenant_choice(TenantMap& map, std::string_view user_id,
                                       const std::optional<std::string>& organization_id) {
  if (!settings::is_valid_user_id(user_id)) return {};
  if (organization_id && settings::is_valid_org_id(*organization_id)) {
    // `try_emplace` leaves an existing choice as it is, so it can be compared first and an
    // unchanged one causes no write.
    auto [at, inserted] = map.entries.try_emplace(std::string(user_id), *organization_id);
    if (!inserted) {
      if (at->second == *organization_id) return {};
      at->second = *organization_id;
    }
  } else {
    // The Personal account is stored as the absence of an entry.
    auto found = map.entries.find(user_id);
    if (found == map.entries.end()) return {};
    map.entries.erase(found);
  }
  // Written whole beside the target and renamed over it: a crash leaves the old choices or the
  // new ones, never a truncated file that would lose every person's choice.
  return settings::write_tenants(map.data_folder, map.entries);
}

}  // namespace vantorix::cloud
