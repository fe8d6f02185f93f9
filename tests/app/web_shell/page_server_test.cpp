/*
 * Checks which asset answers a request path and with what content type. Each test builds a small
 * compressed table with TestAssets and asks serve_page, or the table itself, for paths. A path
 * that matches nothing gets the index page, so a miss shows up as the wrong body and not as an
 * error, unless the table has no index.
 */
#include "app/web_shell/page_server.h"

#include "app/web_shell/test_assets.h"

#include <gtest/gtest.h>

namespace vantorix::app::web_shell {
namespace {

const std::string kIndex = "<!doctype html><title>Vantorix</title><div id=\"root\"></div>";

// The body is a C string and ends at the first zero byte, so the wasm file, which begins with one,
// is checked apart from the table with an explicit length.
struct FallbackCase {
  const char* request;
  const char* served_body;
  std::string_view content_type;
};

TEST(PageServer, FollowsTheFallbackChain) {
  test_support::TestAssets assets({{"/index.html", kIndex},
                                   {"/assets/app.js", "js"},
                                   {"/about.html", "about page"},
                                   {"/docs/index.html", "docs index"},
                                   {"/logo.svg", "<svg/>"},
                                   {"/assets/inter.woff2", "wOF2"},
                                   {"/vendor/x.wasm", std::string("\0asm", 4)}});
  const auto table = assets.table();
  // An exact path wins, then the path with .html, then index.html inside it as a folder, then the
  // root index: /about finds /about.html, and /docs finds /docs/index.html with or without the
  // final slash. Matching is exact, so a capital letter or a trailing blank leads to the root
  // index, and a missing script is answered as HTML.
  const std::vector<FallbackCase> cases = {
      {"", kIndex.c_str(), "text/html; charset=utf-8"},
      {"/", kIndex.c_str(), "text/html; charset=utf-8"},
      {"/assets/app.js", "js", "text/javascript; charset=utf-8"},
      {"/about", "about page", "text/html; charset=utf-8"},
      {"/docs", "docs index", "text/html; charset=utf-8"},
      {"/docs/", "docs index", "text/html; charset=utf-8"},
      {"/logo.svg", "<svg/>", "image/svg+xml"},
      {"/assets/inter.woff2", "wOF2", "font/woff2"},
      {"/settings", kIndex.c_str(), "text/html; charset=utf-8"},
      {"/Assets/app.js", kIndex.c_str(), "text/html; charset=utf-8"},
      {"/assets/app.js ", kIndex.c_str(), "text/html; charset=utf-8"},
      {"/vendor/tesseract/worker.min.js", kIndex.c_str(), "text/html; charset=utf-8"},
  };
  for (const auto& c : cases) {
    auto page = serve_page(table, c.request);
    ASSERT_TRUE(page) << c.request;
    EXPECT_EQ(page->body, c.served_body) << c.request;
    EXPECT_EQ(page->content_type, c.content_type) << c.request;
  }
  auto wasm = serve_page(table, "/vendor/x.wasm");
  EXPECT_EQ(wasm->body, std::string("\0asm", 4));
  EXPECT_EQ(wasm->content_type, "application/wasm");
}

// The index is needed only as the last resort: without one, a path that exists is still served and
// just the unknown one fails.
TEST(PageServer, FailsOnlyWithoutAnIndexAndDecompressesEveryTime) {
  test_support::TestAssets without_index(std::map<std::string, std::string>{{"/a.js", "a"}});
  EXPECT_FALSE(serve_page(without_index.table(), "/b"));
  EXPECT_TRUE(serve_page(without_index.table(), "/a.js"));

  test_support::TestAssets assets(std::map<std::string, std::string>{{"/index.html", kIndex}});
  auto first = assets.table().load("/index.html");
  auto second = assets.table().load("/index.html");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, kIndex);
  // Both results are alive here, so equal addresses would mean a shared buffer and not memory that
  // was freed and used again.
  EXPECT_NE(first->data(), second->data()) << "each load owns its own buffer";

  test_support::TestAssets empty(std::map<std::string, std::string>{});
  EXPECT_FALSE(empty.table().load("/index.html"));
}

}  // namespace
}  // namespace vantorix::app::web_shell
