/*
 * Finds the desktop's double-click time in the settings that an XSETTINGS manager publishes as one
 * binary property. desktop_double_click_time() goes from the screen's selection to the window that
 * owns it, fetches the property from that window and hands the bytes to xsettings_integer(), which
 * walks the entries in order until the name matches. A missing manager, a failed request or
 * malformed data all end in nullopt, leaving the choice of a default to the caller.
 */
#include "platform/linux/xsettings.h"

#include "platform/linux/xcb_handles.h"

#include <cstddef>
#include <string>

namespace vantorix::platform::linux {
namespace {

// The fixed underlying type lets any byte be cast to this enum; values without a name reach the
// default case of the switch.
enum class SettingType : std::uint8_t { Integer = 0, String = 1, Color = 2 };

// Reads the property front to back; every read past its end fails and leaves it failed.
class PropertyReader {
 public:
  PropertyReader(std::span<const std::uint8_t> bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

  bool failed() const { return failed_; }
  bool skip(std::size_t count) {
    // offset_ never passes the size, so the subtraction cannot wrap, whereas adding a huge count
    // to offset_ could.
    if (failed_ || bytes_.size() - offset_ < count) return fail();
    offset_ += count;
    return true;
  }
  std::uint8_t byte() {
    if (!has(1)) return 0;
    return bytes_[offset_++];
  }
  std::uint16_t card16() { return static_cast<std::uint16_t>(unsigned_of(2)); }
  std::uint32_t card32() { return static_cast<std::uint32_t>(unsigned_of(4)); }
  std::string_view text(std::size_t length) {
    if (!has(length)) return {};
    std::string_view out(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return out;
  }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }
  bool has(std::size_t count) { return !failed_ && (bytes_.size() - offset_ >= count || fail()); }
  std::uint64_t unsigned_of(std::size_t width) {
    if (!has(width)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // Bytes are taken from the most significant down: the little-endian pair 34 12 is read from
      // its end and gives 0x1234.
      const std::size_t at = big_endian_ ? i : width - 1 - i;
      value = (value << 8) | bytes_[offset_ + at];
    }
    offset_ += width;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  bool big_endian_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

// Bytes up to the next multiple of four: 1 for a length of 19, 0 for a length of 20.
constexpr std::size_t padding_of(std::size_t length) { return (4 - length % 4) % 4; }

// A manager's property is a few kilobytes; more than this is not one.
constexpr std::uint32_t kLongestProperty = 256 * 1024;

xcb_atom_t atom_of(xcb_connection_t* connection, const std::string& name) {
  auto interned = reply(xcb_intern_atom_reply, connection,
                        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()));
  return interned ? interned->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

std::optional<std::int32_t> xsettings_integer(std::span<const std::uint8_t> property, std::string_view name) {
  if (property.empty() || property[0] > 1) return std::nullopt;
  PropertyReader reader(property, property[0] == 1);
  reader.skip(4);         // byte order and three unused bytes
  (void)reader.card32();  // serial
  const std::uint32_t count = reader.card32();
  // The count comes from the property itself; the failure check ends the loop at the end of the
  // data however large the count is.
  for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
    const auto type = static_cast<SettingType>(reader.byte());
    reader.skip(1);
    const std::uint16_t name_length = reader.card16();
    const std::string_view setting = reader.text(name_length);
    reader.skip(padding_of(name_length));
    (void)reader.card32();  // serial of its last change
    switch (type) {
      case SettingType::Integer: {
        const auto value = static_cast<std::int32_t>(reader.card32());
        // A failed reader returns zeros, so the check keeps a cut-off entry from passing as a real
        // 0. The value is read before the names are compared, which leaves the reader at the next
        // entry.
        if (!reader.failed() && setting == name) return value;
        break;
      }
      case SettingType::String: {
        const std::uint32_t length = reader.card32();
        if (!reader.skip(length)) return std::nullopt;
        reader.skip(padding_of(length));
        break;
      }
      case SettingType::Color:
        reader.skip(8);
        break;
      default:
        // The size of an unknown type's value is unknown too, so the next entry cannot be found.
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> desktop_double_click_time(xcb_connection_t* connection, int screen_number) {
  const xcb_atom_t selection = atom_of(connection, "_XSETTINGS_S" + std::to_string(screen_number));
  const xcb_atom_t settings = atom_of(connection, "_XSETTINGS_SETTINGS");
  if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE) return std::nullopt;
  auto owner = reply(xcb_get_selection_owner_reply, connection, xcb_get_selection_owner(connection, selection));
  // The manager owns this selection while it runs, and the settings sit on the owning window.
  if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
  auto property = reply(xcb_get_property_reply, connection,
                        xcb_get_property(connection, 0, owner->owner, settings, settings, 0, kLongestProperty / 4));
  if (!property || property->format != 8) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(property.get()));
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(property.get()));
  const auto time = xsettings_integer({bytes, length}, "Net/DoubleClickTime");
  // Zero or a negative time is of no use as an interval and counts as not set.
  if (!time || *time <= 0) return std::nullopt;
  return std::chrono::milliseconds(*time);
}

}  // namespace vantorix::platform::linux
