/*
 * Tests the URL parser and the form encoding used for queries. A table pairs inputs with their
 * serialised form or with a refusal, and each accepted address must parse back to an equal URL.
 * The remaining tests check the separate components and how form data is encoded and decoded.
 */
#include "platform/url.h"

#include "platform/form_encoding.h"

#include <gtest/gtest.h>

namespace vantorix::platform {
namespace {

TEST(Url, ParsesAndSerialisesAsTheStandardSays) {
  // Schemes such as http get extra treatment: the host is lowercased, a default port dropped and a
  // quote in the query escaped, while vantorix: and x: keep theirs. In 0x7f.1 the last number
  // fills the remaining three bytes, giving 127.0.0.1. In x:/.//p the /. must stay, or //p would
  // be read back as a host. Port 65536 is one above the 16-bit limit.
  const struct {
    const char* input;
    const char* href;  // nullptr: refused
  } cases[] = {
      {"vantorix://edit/abc_123?server=https://x.com", "vantorix://edit/abc_123?server=https://x.com"},
      {"VANTORIX://EDIT/abc", "vantorix://EDIT/abc"},
      {"vantorix:edit/abc", "vantorix:edit/abc"},
      {"vantorix:///abc", "vantorix:///abc"},
      {"  https://Example.COM:443/a/./b/../c?q=1 2#f g\n", "https://example.com/a/c?q=1%202#f%20g"},
      {"HTTP://example.com", "http://example.com/"},
      {"http://example.com:8080/", "http://example.com:8080/"},
      {"http:\\\\example.com\\a", "http://example.com/a"},
      {"http://u:p@h/", "http://u:p@h/"},
      {"http://a@b@c/", "http://a%40b@c/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://[::1]:80/", "http://[::1]/"},
      {"http://[0:0:0:0:0:ffff:1.2.3.4]/", "http://[::ffff:102:304]/"},
      {"http://ex%41mple.com/", "http://example.com/"},
      {"http://h/%zz?'a'", "http://h/%zz?%27a%27"},
      {"x://h/a?'a'", "x://h/a?'a'"},
      {"x:/.//p", "x:/.//p"},
      {"http://é.com/", nullptr},
      {"http://", nullptr},
      {"http://a b/", nullptr},
      {"http://h:65536/", nullptr},
      {"http://h:8x/", nullptr},
      {"http://256.256.256.256/", nullptr},
      {"http://[::1/", nullptr},
      {"x://@/", nullptr},
      {"x://:80/", nullptr},
      {"x://a b/", nullptr},
      {"file:///etc/passwd", nullptr},
      {"/relative/path", nullptr},
      {"1http://h/", nullptr},
      {"", nullptr},
      {"http://h/\xff", nullptr},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.input);
    if (c.href == nullptr) {
      EXPECT_FALSE(url.has_value()) << c.input << " gave " << (url ? url->href() : "");
      continue;
    }
    ASSERT_TRUE(url.has_value()) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
    // Compares optionals, so an address that no longer parses fails here as well.
    EXPECT_EQ(parse_url(url->href()), url) << c.input;
  }
}

TEST(Url, KeepsTheComponentsAParserOfLinksReads) {
  // Empty path segments and percent escapes are kept as written, and the query and fragment come
  // without their ? and #.
  auto url = parse_url("vantorix://edit//a%20b//?server=x&y#frag");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, "vantorix");
  EXPECT_EQ(url->host, "edit");
  EXPECT_EQ(url->path, "//a%20b//");
  EXPECT_EQ(url->query, "server=x&y");
  EXPECT_EQ(url->fragment, "frag");
  EXPECT_FALSE(url->is_special());
  // Without // there is no host at all, and edit/abc is one opaque path.
  auto opaque = parse_url("vantorix:edit/abc");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_FALSE(opaque->host.has_value());
  EXPECT_TRUE(opaque->has_opaque_path);
}

TEST(FormEncoding, EncodesBytesAndDecodesPairs) {
  EXPECT_EQ(form_encode("a b&c#d=é*-._~"), "a+b%26c%23d%3D%C3%A9*-._%7E");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The empty piece between && is skipped, a name without = gets an empty value, and repeated
  // names stay in order.
  EXPECT_EQ(form_decode("server=a+b%2Fc&&x&server=second&=v"),
            (Pairs{{"server", "a b/c"}, {"x", ""}, {"server", "second"}, {"", "v"}}));
  // %ff is a lone invalid byte, %41 is A, and %4 lacks a digit and stays as text. The literal is
  // split because A would otherwise extend the \xBD escape.
  EXPECT_EQ(form_decode("k=%ff%41%4"), (Pairs{{"k",
                                               "\xEF\xBF\xBD"
                                               "A%4"}}))
      << "invalid bytes become U+FFFD";
  EXPECT_EQ(form_decode(""), Pairs{});
}

}  // namespace
}  // namespace vantorix::platform
