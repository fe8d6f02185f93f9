#pragma once

#include <string_view>

namespace vantorix::sop {

// Whether `text` names a draft: a UUID in one of its four textual forms, hexadecimal digits in
// either case: 32 digits; 8-4-4-4-12 with hyphens; that form in braces; or "urn:uuid:" and that
// form. Pure; any thread.
bool is_sop_draft_id(std::string_view text);

}  // namespace vantorix::sop
