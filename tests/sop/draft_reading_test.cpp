/*
 * Pins down, with tables of inputs and verdicts, which strings may name an image or a draft and
 * which JSON blocks count as steps. The tests share no state and plant no files, so they can run
 * in any order. Each loop labels a failure with its input, so a new rule is covered by adding a
 * row.
 */
#include "sop/file/asset_path.h"
#include "sop/file/draft_id.h"
#include "sop/file/sop_document.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::sop {
namespace {

namespace json = common::json;

TEST(SopDraftReading, AssetIdsAreShortAsciiNamesThatStayInTheAssetsFolder) {
  struct Case {
    std::string id;
    bool is_valid;
  };
  // The names of 100 and 101 characters sit on either side of the length limit. A dot is fine
  // inside a name but not at its start.
  const std::vector<Case> cases = {
      {"a", true},
      {"Step-1_v2.final", true},
      {std::string(100, 'x'), true},
      {"", false},
      {".hidden", false},
      {std::string(101, 'x'), false},
      {"a/b", false},
      {"a b", false},
      {"\xC3\xA9t\xC3\xA9", false},
      {"../x", false},
      {"a\\b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(is_valid_sop_asset_id(c.id), c.is_valid);
    // The path builder has to refuse the same ids by itself, so a caller that skips the check
    // above still gets no path.
    auto path = sop_asset_path("/lib/sops/d", c.id);
    if (c.is_valid) {
      ASSERT_TRUE(path);
      EXPECT_EQ(path->string(), "/lib/sops/d/assets/" + c.id + ".png");
    } else {
      ASSERT_FALSE(path);
      EXPECT_EQ(path.error().display(), "Not a SOP image");
    }
  }
}

TEST(SopDraftReading, DraftIdsAreUuidsInTheirFourForms) {
  struct Case {
    std::string id;
    bool is_valid;
  };
  // Hex digits may be in either case, but the urn prefix must be lower case, and braces or prefix
  // go only with the hyphenated form.
  const std::vector<Case> cases = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"0f8fad5bd9cb469fa16570867728950e", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true},
      {"urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0f8fad5bd9cb469fa16570867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469fa-165-70867728950e", false},
      {"0f8fad5g-d9cb-469f-a165-70867728950e", false},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"{0f8fad5bd9cb469fa16570867728950e}", false},
      {"urn:uuid:0f8fad5bd9cb469fa16570867728950e", false},
      {"URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"../0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_sop_draft_id(c.id), c.is_valid) << c.id;
}

TEST(SopDraftReading, OnlyTheExactStepKindIsAStep) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"kind":"step"})", true},         {R"({"kind":"Step"})", false}, {R"({"kind":["step"]})", false},
      {R"(["kind","step"])", false},        {R"("step")", false},          {R"({"type":"step"})", false},
      {R"({"kind":"step ","x":1})", false},
  };
  for (const auto& [text, is_step] : cases) EXPECT_EQ(is_step_block(*json::parse(text)), is_step) << text;
}

}  // namespace
}  // namespace vantorix::sop
