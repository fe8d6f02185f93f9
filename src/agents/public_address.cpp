/*
 * Parses a numeric address and tells public ones from those that lead inward. IPv4 is compared
 * with a table of network blocks; IPv6 goes through the library's address classes, and one that
 * embeds an IPv4 address is judged by the same table. An address that matches no block or class
 * counts as public.
 */
#include "agents/public_address.h"

#include <boost/asio/ip/address.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vantorix::agents {
namespace {

namespace ip = boost::asio::ip;

// The bits of `start` below the prefix must be zero, or the block matches nothing. `prefix` must
// be 1 to 32: 0 would shift a 32-bit value by 32, which is undefined.
struct V4Block {
  std::uint32_t start;
  int prefix;
};

// Blocks that lead into this computer or its networks: this network, private, shared (carrier
// NAT), loopback, link-local, and 224/3 (multicast, reserved and the broadcast address).
constexpr std::array<V4Block, 8> kInwardV4 = {{
    {0x00000000, 8},   // 0.0.0.0/8
    {0x0A000000, 8},   // 10/8
    {0x64400000, 10},  // 100.64/10
    {0x7F000000, 8},   // 127/8
    {0xA9FE0000, 16},  // 169.254/16
    {0xAC100000, 12},  // 172.16/12
    {0xC0A80000, 16},  // 192.168/16
    {0xE0000000, 3},   // 224/3
}};

bool is_public_v4(std::uint32_t address) {
  for (const V4Block& block : kInwardV4) {
    const std::uint32_t mask = ~std::uint32_t{0} << (32 - block.prefix);
    if ((address & mask) == block.start) return false;
  }
  return true;
}

std::uint32_t embedded_v4(const ip::address_v6::bytes_type& bytes) {
  return std::uint32_t{bytes[12]} << 24 | std::uint32_t{bytes[13]} << 16 | std::uint32_t{bytes[14]} << 8 | bytes[15];
}

bool starts_with(const ip::address_v6::bytes_type& bytes, std::initializer_list<std::uint8_t> prefix) {
  std::size_t at = 0;
  for (const std::uint8_t byte : prefix) {
    if (bytes[at++] != byte) return false;
  }
  return true;
}

bool is_public_v6(const ip::address_v6& address) {
  if (address.is_unspecified() || address.is_loopback() || address.is_link_local() || address.is_site_local() ||
      address.is_multicast()) {
    return false;
  }
  const auto bytes = address.to_bytes();
  // ::ffff:a.b.c.d, ::a.b.c.d and 64:ff9b::a.b.c.d reach the IPv4 address inside them.
  if (address.is_v4_mapped() || starts_with(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) ||
      starts_with(bytes, {0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0})) {
    return is_public_v4(embedded_v4(bytes));
  }
  // Clearing the lowest bit makes 0xfc and 0xfd both match, as a /7 needs.
  return (bytes[0] & 0xfe) != 0xfc;  // fc00::/7, unique-local
}

}  // namespace

bool is_public_address(std::string_view numeric) {
  boost::system::error_code error;
  // The overload with an error code reports malformed text without throwing.
  const ip::address address = ip::make_address(std::string(numeric), error);
  if (error) return false;
  return address.is_v4() ? is_public_v4(address.to_v4().to_uint()) : is_public_v6(address.to_v6());
}

}  // namespace vantorix::agents
