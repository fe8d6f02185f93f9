// The sentences of failed transcriptions and the texts of whisper.cpp's status codes.
#include "transcription/transcription_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

using common::AppError;

// The parenthesis stays open here: each expected text adds the error's own display text and closes
// it.
const std::string kDownload =
    "Could not download the transcription model. Check your internet connection, then retry. (";
// The prefix is matched with its exact capitals. The lower-case variant in the table comes back
// unchanged.
const std::string kGeneric = "Generic whisper error. Varies depending on the function. Error code: ";

TEST(DescribeTranscriptionError, TurnsEachKindOfFailureIntoItsSentence) {
  struct Case {
    AppError error;
    std::string described;
  };
  // "cancelled" and "aborted" are found in any letter case and inside longer messages. A network
  // error counts as a failed download by its kind, other errors by their wording, such as
  // "Connection" or "DNS". After the whisper prefix a code must be one signed 32-bit number: "+3"
  // is read as 3 and trailing dots are ignored, but "x7", "-" and "+-5" are not numbers, and
  // 2147483648 is one above the largest value. Such messages pass through as they are, while
  // -2147483648 still fits.
  const std::vector<Case> cases = {
      {AppError::message("cancelled"), "Transcription was stopped."},
      {AppError::message("The run was ABORTED"), "Transcription was stopped."},
      {AppError::network("Could not resolve host"), kDownload + "Network error: Could not resolve host)"},
      {AppError::file("Connection reset by peer"), kDownload + "File error: Connection reset by peer)"},
      {AppError::message("No DNS answer"), kDownload + "No DNS answer)"},
      {AppError::message(kGeneric + "-7"),
       "Transcription failed. There was not enough memory to run the transcription model. Retry, or choose another "
       "model in Settings → Transcription. (whisper.cpp error -7)"},
      {AppError::message("Transcription failed: " + kGeneric + "-7..."),
       "Transcription failed. There was not enough memory to run the transcription model. Retry, or choose another "
       "model in Settings → Transcription. (whisper.cpp error -7)"},
      {AppError::message(kGeneric + "+3"),
       "Transcription failed. The transcription model failed. Retry, or choose another model in Settings → "
       "Transcription. (whisper.cpp error 3)"},
      {AppError::message(kGeneric + "x7"), kGeneric + "x7"},
      {AppError::message(kGeneric + "-"), kGeneric + "-"},
      {AppError::message(kGeneric + "+-5"), kGeneric + "+-5"},
      {AppError::message(kGeneric + "2147483648"), kGeneric + "2147483648"},
      {AppError::message(kGeneric + "-2147483648"),
       "Transcription failed. The transcription model failed. Retry, or choose another model in Settings → "
       "Transcription. (whisper.cpp error -2147483648)"},
      {AppError::message("generic whisper error: -7"), "generic whisper error: -7"},
      {AppError::message("This video has no audio to transcribe."), "This video has no audio to transcribe."},
  };
  for (const auto& c : cases) EXPECT_EQ(describe_transcription_error(c.error), c.described) << c.error.display();
}

TEST(WhisperErrorText, NamesEachStatusWithTheAdviceAndTheCode) {
  // Several codes share a sentence, and -4 and -5 get the general one, as do 0, positive codes and
  // those below -9. The code at the end therefore has to tell them apart.
  const std::vector<std::pair<int, std::string>> cases = {
      {-9, "The transcription model could not turn the audio into text."},
      {-8, "The transcription model could not turn the audio into text."},
      {-7, "There was not enough memory to run the transcription model."},
      {-6, "The transcription model could not process the audio."},
      {-5, "The transcription model failed."},
      {-4, "The transcription model failed."},
      {-3, "The transcription model could not detect the spoken language."},
      {-2, "The audio could not be prepared for the transcription model."},
      {-1, "The audio could not be prepared for the transcription model."},
      {0, "The transcription model failed."},
      {8, "The transcription model failed."},
      {-10, "The transcription model failed."},
  };
  for (const auto& [code, sentence] : cases) {
    // The advice and the code are added here, so the table holds only the part that differs
    // between codes.
    EXPECT_EQ(whisper_error_text(code), sentence +
                                            " Retry, or choose another model in Settings → Transcription. "
                                            "(whisper.cpp error " +
                                            std::to_string(code) + ")");
  }
}

TEST(HasNoAlphanumeric, CountsLettersAndDigitsOfEveryScript) {
  // True means that there is something to see but no letter or digit in it. Empty text therefore
  // gives false, and spaces around a dash do not change its answer. Letters and digits outside
  // ASCII count too, such as the Arabic-Indic digit three and the Japanese characters.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},   {"a", false},  {"é", false},  {"٣", false}, {"—", true},
      {"...", true}, {"♪ ♫", true}, {" - ", true}, {"¿?", true}, {"日本", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(has_no_alphanumeric(text), expected) << text;
}

}  // namespace
}  // namespace vantorix::transcription
