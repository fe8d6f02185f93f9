#include "library/export/save_export_file.h"

#include "common/atomic_file.h"
#include "common/unique_path.h"
#include "common/white_space.h"
#include "library/project/path_text.h"
#include "library/project/user_text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

constexpr std::string_view kDownloadsFolderName = "Downloads";
constexpr std::string_view kKeptPunctuation = " -_.()";

AppError cannot_save() { return AppError::message(std::string(kCannotSaveKind)); }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text after the last ".", none when there is no ".".
std::optional<std::string_view> extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return name.substr(dot + 1);
}

bool has_document_extension(std::string_view name) {
  const auto extension = extension_of(name);
  if (!extension) return false;
  std::string lower(*extension);
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  return std::find(kDocumentExtensions.begin(), kDocumentExtensions.end(), lower) != kDocumentExtensions.end();
}

struct LocaleFree {
  void operator()(locale_t locale) const { freelocale(locale); }
};
using UnicodeClasses = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree>;

// The C library's Unicode character classes; without them only ASCII letters and digits count.
UnicodeClasses unicode_classes() { return UnicodeClasses(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})); }

// The length of the UTF-8 sequence starting with `lead`, 0 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Whether one character (its UTF-8 bytes) is kept in a cleaned name.
bool survives(std::string_view character, locale_t classes) {
  const auto lead = static_cast<unsigned char>(character.front());
  if (character.size() == 1) {
    const bool is_ascii_alphanumeric =
        (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z') || (lead >= '0' && lead <= '9');
    return is_ascii_alphanumeric || kKeptPunctuation.find(character.front()) != std::string_view::npos;
  }
  if (classes == nullptr) return false;
  char32_t code = lead & (0xFF >> (character.size() + 1));
  for (const char c : character.substr(1)) code = (code << 6) | (static_cast<unsigned char>(c) & 0x3F);
  return iswalnum_l(static_cast<wint_t>(code), classes) != 0;
}

// Each character of the text kept or made "-". The header reader has already replaced every
// ill-formed sequence, so a stray byte is only a defensive case; it becomes "-" too.
std::string replace_other_characters(std::string_view text) {
  const UnicodeClasses classes = unicode_classes();
  std::string cleaned;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = sequence_length(static_cast<unsigned char>(text[at]));
    if (length == 0 || at + length > text.size()) length = 1;
    const std::string_view character = text.substr(at, length);
    if (survives(character, classes.get())) {
      cleaned += character;
    } else {
      cleaned += '-';
    }
    at += length;
  }
  return cleaned;
}

// The text without white space at either end and without leading dots, however they alternate
// (" . .x" gives "x"), so that no name is left hidden.
std::string_view without_padding(std::string_view text) {
  for (;;) {
    const std::string_view trimmed = common::trim_white_space(text);
    const std::size_t first = trimmed.find_first_not_of('.');
    text = first == std::string_view::npos ? std::string_view() : trimmed.substr(first);
    if (text.size() == trimmed.size()) return text;
  }
}

}  // namespace

Result<std::string> clean_export_file_name(std::string_view name) {
  if (const std::size_t separator = name.find_last_of("/\\"); separator != std::string_view::npos) {
    name.remove_prefix(separator + 1);
  }
  name = without_padding(name);
  if (!has_document_extension(name)) return cannot_save();

  const std::string replaced = replace_other_characters(first_characters(name, kMaxCleanedNameCharacters));
  const std::string cleaned(without_padding(replaced));
  // The cut can leave an earlier "." as the last one, and trimming can drop what followed it; the
  // name saved must still be a document, not whatever that earlier part names. Trimming can also
  // uncover a leading ".", which would hide the file.
  if (!has_document_extension(cleaned)) return cannot_save();
  return cleaned;
}

Result<std::optional<std::string>> save_export_file(platform::Dialogs& dialogs, const std::optional<fs::path>& home,
                                                    std::string_view cleaned_name, std::string_view bytes) {
  if (bytes.size() > kMaxSavedFileBytes) return AppError::message(std::string(kFileTooLarge));
  if (!home) return AppError::message(std::string(kNoDownloadsFolder));

  platform::SaveDialogOptions panel;
  panel.start_folder = *home / kDownloadsFolderName;
  const auto proposed = common::unique_file_path(panel.start_folder, cleaned_name);
  panel.proposed_name = proposed ? path_text(proposed->filename()) : std::string(cleaned_name);
  const std::string extension(extension_of(cleaned_name).value_or(""));
  std::string title = extension;
  std::transform(title.begin(), title.end(), title.begin(), ascii_upper);
  panel.filters.push_back({std::move(title), {extension}});

  auto answer = dialogs.choose_save_location(panel);
  if (!answer) return answer.error();
  if (!*answer) return std::optional<std::string>();
  if (!(*answer)->is_local()) return AppError::message(std::string(kUnusableLocation) + (*answer)->unusable_reason);
  const fs::path& target = (*answer)->path;
  if (auto written = common::write_file_atomic(target, bytes); !written) return written.error();
  return std::optional(path_text(target));
}

}  // namespace vantorix::library
