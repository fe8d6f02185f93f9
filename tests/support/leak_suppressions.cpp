// Leaks the sanitizer build reports that are no fault of ours. Read by LeakSanitizer at exit in
// the sanitizer build; an unused function elsewhere.

// Tesseract keeps the dictionaries its engines share in a cache of its own that lives until the
// process ends and is never freed, however every engine is ended.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tesseract::DawgLoader::Load\nleak:tesseract::SquishedDawg\n";
}
