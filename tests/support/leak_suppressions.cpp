// Leaks the sanitizer build reports that are no fault of ours. Read by LeakSanitizer at exit in
// the sanitizer build; an unused function elsewhere.

// Tesseract keeps the dictionaries its engines share in a cache of its own that lives until the
// process ends and is never freed, however every engine is ended.
// whisper.cpp leaves the context and tensor buffers of a model whose loading fails half-way (a
// file that passes our checks but lacks a tensor the library wants) unfreed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tesseract::DawgLoader::Load\nleak:tesseract::SquishedDawg\nleak:whisper_model_load\n";
}
