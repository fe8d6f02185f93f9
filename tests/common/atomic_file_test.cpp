/*
 * Checks replacing a file through a temporary file beside it, which takes the target's name on
 * commit. The tests cover the one-step write_file_atomic, then the writer's life of open, write
 * and commit, including failed, abandoned and moved writers, and last the sweep of temporary files
 * that a crash left behind. Each test works in a fresh folder, and most compare the complete list
 * of names in it as well as the content, so a forgotten temporary file fails the test.
 */
#include "common/atomic_file.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vantorix::common {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryFolder;

// A file that cannot be opened reads as an empty string. The concurrent reader below relies on
// this until the first write has landed.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The stream is a temporary that closes at the end of the statement, so the content is in the file
// before the next line runs.
void put_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Lists one level, with folders and symbolic links included by their own names; links are not
// resolved.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Hands out the given suffixes in turn, then fresh ones.
AtomicFileWriter::NameSuffixes suffixes(std::vector<std::string> planned) {
  // The counter sits behind a shared pointer so that copies of the callable continue one sequence.
  // It also lets the lambda count although its captures are const.
  auto next = std::make_shared<std::size_t>(0);
  return [planned = std::move(planned), next] {
    const std::size_t index = (*next)++;
    // The index keeps running past the planned names: after three planned ones the first fresh
    // suffix is "fresh3".
    return index < planned.size() ? planned[index] : "fresh" + std::to_string(index);
  };
}

AppError system_error(int code) { return AppError::file(std::error_code(code, std::system_category())); }

TEST(WriteFileAtomic, ReplacesTheWholeContentAndLeavesOnlyTheTarget) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "project.json";
  // A shorter text after a longer one would reveal an old tail that was not cut off. The explicit
  // length of 10 keeps the embedded nul and what follows it.
  const std::string contents[] = {"first version, rather long\n", "", "short", std::string("nul\0inside", 10)};
  for (const std::string& content : contents) {
    ASSERT_TRUE(write_file_atomic(target, content));
    EXPECT_EQ(read_file(target), content);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.json"});
  }

  const std::vector<std::byte> bytes = {std::byte{0x89}, std::byte{'P'}, std::byte{0}, std::byte{0xff}};
  ASSERT_TRUE(write_file_atomic(target, std::span<const std::byte>(bytes)));
  EXPECT_EQ(read_file(target), std::string("\x89P\0\xff", 4));
}

TEST(WriteFileAtomic, TakesNamesAtTheLengthLimit) {
  // The temporary name adds to the target's; it must still fit the file system's limit.
  TemporaryFolder folder;
  // 251 letters and ".png" make 255 bytes, the usual limit for one name, so the target's name plus
  // a suffix would not fit.
  const fs::path target = folder.path() / (std::string(251, 'n') + ".png");
  ASSERT_TRUE(write_file_atomic(target, "picture"));
  EXPECT_EQ(read_file(target), "picture");
  EXPECT_EQ(names_in(folder.path()).size(), 1U);
}

TEST(WriteFileAtomic, FailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
  TemporaryFolder folder;

  // The missing parent folder must be reported, not created.
  const fs::path in_missing_folder = folder.path() / "gone" / "project.json";
  const Result<void> missing = write_file_atomic(in_missing_folder, "data");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), system_error(ENOENT));
  EXPECT_EQ(missing.error().display(), "File error: " + std::error_code(ENOENT, std::system_category()).message());
  EXPECT_FALSE(fs::exists(folder.path() / "gone"));

  // A rename cannot replace a folder that holds something.
  const fs::path folder_target = folder.path() / "export.mp4";
  fs::create_directory(folder_target);
  put_file(folder_target / "inside", "kept");
  const Result<void> over_folder = write_file_atomic(folder_target, "data");
  ASSERT_FALSE(over_folder);
  EXPECT_EQ(over_folder.error().kind(), AppError::Kind::File);
  EXPECT_TRUE(fs::is_directory(folder_target));
  EXPECT_EQ(read_file(folder_target / "inside"), "kept");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"export.mp4"});
}

// The three planned suffixes hit a link to a real file, a dangling link and a plain file in turn.
// The writer has to step over each of them and settle on the fourth name.
TEST(WriteFileAtomic, NeverOpensOrFollowsWhatAlreadySitsAtATemporaryName) {
  TemporaryFolder folder;
  TemporaryFolder outside;
  const fs::path target = folder.path() / "settings.json";
  const fs::path victim = outside.path() / "victim.txt";
  put_file(victim, "victim");
  fs::create_symlink(victim, folder.path() / "settings.json.tmp-write-link");
  // An open that followed this link would create created.txt in the other folder; the listing of
  // that folder below would show it.
  fs::create_symlink(outside.path() / "created.txt", folder.path() / "settings.json.tmp-write-dangling");
  put_file(folder.path() / "settings.json.tmp-write-busy", "another writer's file");

  auto writer = AtomicFileWriter::open(target, std::nullopt, suffixes({"link", "dangling", "busy"}));
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->temporary_path(), folder.path() / "settings.json.tmp-write-fresh3");
  ASSERT_TRUE(writer->write("new settings"));
  ASSERT_TRUE(writer->commit());

  EXPECT_EQ(read_file(target), "new settings");
  EXPECT_EQ(read_file(victim), "victim");
  EXPECT_EQ(names_in(outside.path()), std::set<std::string>{"victim.txt"});
  EXPECT_TRUE(fs::is_symlink(folder.path() / "settings.json.tmp-write-link"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "settings.json.tmp-write-dangling"));
  EXPECT_EQ(read_file(folder.path() / "settings.json.tmp-write-busy"), "another writer's file");
}

TEST(WriteFileAtomic, GivesUpWhenEveryTemporaryNameIsTaken) {
  TemporaryFolder folder;
  put_file(folder.path() / "a.json.tmp-write-same", "taken");
  // With a source that repeats itself, open has to stop after a bounded number of tries and report
  // EEXIST.
  const auto always_same = [] { return std::string("same"); };

  const auto writer = AtomicFileWriter::open(folder.path() / "a.json", std::nullopt, always_same);
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.error(), system_error(EEXIST));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"a.json.tmp-write-same"});
}

// Given permissions hold exactly: 0644 must survive a umask of 077, which would cut a mode passed
// at creation down to 0600. Without given permissions the umask decides, so 022 leads to 0644 and
// 077 to 0600.
TEST(WriteFileAtomic, GivesExactPermissionsWhateverTheUmask) {
  struct Row {
    std::optional<fs::perms> permissions;
    mode_t umask_bits;
    fs::perms expected;
  };
  const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
  const auto shared = owner_only | fs::perms::group_read | fs::perms::others_read;
  const Row rows[] = {
      {owner_only, 0, owner_only}, {owner_only, 022, owner_only},   {shared, 077, shared},
      {std::nullopt, 022, shared}, {std::nullopt, 077, owner_only},
  };
  TemporaryFolder folder;
  const fs::path target = folder.path() / "local-mcp.json";
  // The umask can only be read by setting it, and it belongs to the whole process. The old value
  // is therefore kept here and put back after the loop.
  const mode_t saved_umask = ::umask(0);
  for (const Row& row : rows) {
    ::umask(row.umask_bits);
    auto writer = AtomicFileWriter::open(target, row.permissions);
    ASSERT_TRUE(writer);
    // Already narrowed before the first byte, so a secret is never readable by others.
    EXPECT_EQ(fs::status(writer->temporary_path()).permissions(), row.expected);
    ASSERT_TRUE(writer->write("{\"token\":\"secret\"}"));
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(fs::status(target).permissions(), row.expected) << static_cast<int>(row.umask_bits);
  }
  ::umask(saved_umask);
}

TEST(WriteFileAtomic, ConcurrentWritersOfOneTargetEachLeaveAWholeFile) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "project.json";
  // Large enough that writing in place would give the reader a fair chance of seeing a
  // half-written file.
  constexpr std::size_t kSize = 256 * 1024;
  constexpr int kWriters = 4;
  constexpr int kWritesEach = 8;

  // Each writer writes one letter throughout, so a mix of two writes shows as two letters.
  const auto is_one_whole_write = [](const std::string& content) {
    // The size is compared first, so front() is not reached for an empty string.
    return content.size() == kSize &&
           std::count(content.begin(), content.end(), content.front()) == std::ssize(content);
  };
  std::atomic<bool> writers_done = false;
  std::atomic<int> failures = 0;
  std::atomic<int> torn_reads = 0;
  {
    // Reads the target over and over while the writers replace it. A file already open keeps its
    // old content through a replacement, so each read should show one version throughout.
    std::jthread reader([&] {
      while (!writers_done) {
        const std::string seen = read_file(target);
        if (seen.empty()) continue;  // not written yet
        if (!is_one_whole_write(seen)) ++torn_reads;
      }
    });
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
      writers.emplace_back([&, writer] {
        // Writer 0 fills its content with 'a', writer 3 with 'd'.
        const std::string content(kSize, static_cast<char>('a' + writer));
        for (int write = 0; write < kWritesEach; ++write) {
          if (!write_file_atomic(target, content)) ++failures;
        }
      });
    }
    // Clearing the vector joins the writers, and the flag may be set only after that, or the
    // reader would stop too early. It must also be set before the block ends: the reader watches
    // this flag and not its stop token, so joining it would otherwise never return.
    writers.clear();
    writers_done = true;
  }

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn_reads, 0);
  // Which writer came last is left open; the final content just has to be from one of them.
  EXPECT_TRUE(is_one_whole_write(read_file(target)));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.json"});
}

TEST(AtomicFileWriter, StreamsChunksAndShowsTheOldFileUntilCommit) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "export.mp4";
  put_file(target, "old export");

  auto opened = AtomicFileWriter::open(target);
  ASSERT_TRUE(opened);
  AtomicFileWriter writer = std::move(*opened);  // the moved-from writer must not remove the file
  std::string expected;
  for (int chunk = 0; chunk < 2000; ++chunk) {
    // Sizes run from 1000 to 1006 bytes, so chunk borders don't stay aligned with any round buffer
    // size. The fill byte is the chunk number modulo 256, which exposes lost or reordered chunks.
    std::vector<std::byte> bytes(1000 + chunk % 7, static_cast<std::byte>(chunk));
    expected.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(writer.write(std::span<const std::byte>(bytes)));
  }
  EXPECT_EQ(read_file(target), "old export");

  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(read_file(target), expected);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"export.mp4"});
  // A committed writer is spent: its temporary path is empty, and further writes and commits fail
  // without touching the target.
  EXPECT_TRUE(writer.temporary_path().empty());
  EXPECT_FALSE(writer.write("more"));
  EXPECT_FALSE(writer.commit());
  EXPECT_EQ(read_file(target), expected);
}

// Left to the system's write-back, a replacement exchanges the files: the target is the new
// content at once, the old one stays out of sight until the writer goes, moved or not.
TEST(AtomicFileWriter, CommitInSystemReplacesAtOnceAndRemovesTheOldContentWithTheWriter) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "article.zip";
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an export" : "a first export");
    // Clears away the result of the first round so that the second one starts without a target. In
    // the first round there is nothing to remove, which is no error.
    fs::remove(target);
    if (existed) put_file(target, "old export");
    // Lives outside the inner block so that the writer moved into it outlasts the one it came
    // from.
    std::optional<AtomicFileWriter> moved;
    {
      auto writer = AtomicFileWriter::open_hidden(target);
      ASSERT_TRUE(writer);
      ASSERT_TRUE(writer->write("new export"));
      ASSERT_TRUE(writer->commit(AtomicFileWriter::Durability::InSystem));
      EXPECT_EQ(read_file(target), "new export");
      // The commit counts as done even while the writer still has old content to remove.
      EXPECT_FALSE(writer->commit());
      moved.emplace(*std::move(writer));
    }  // the moved-from writer removes nothing
    EXPECT_EQ(read_file(target), "new export");
    // Over an existing export the old content still sits in the folder under a second name. A
    // first export has nothing to exchange, so the target stands alone.
    EXPECT_EQ(names_in(folder.path()).size(), existed ? 2U : 1U);
    // Destroying the writer is what removes the old content.
    moved.reset();
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"article.zip"});
  }
}

// Going out of scope without a commit has to discard the half-written temporary file and leave the
// old target in place.
TEST(AtomicFileWriter, UncommittedWriterLeavesTheTargetAsItWas) {
  TemporaryFolder folder;
  const fs::path target = folder.path() / "project.json";
  put_file(target, "old");
  {
    auto writer = AtomicFileWriter::open(target);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write("half of the new"));
  }
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.json"});
}

TEST(AtomicFileWriter, FailedWriteCannotBeCommitted) {
  // A file-size limit makes the system accept part of a write, then refuse the rest.
  constexpr rlim_t kLimit = 64 * 1024;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
  // the write fails with EFBIG instead.
  const auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Lowering just the soft limit allows it to be raised again afterwards without special rights.
  limited.rlim_cur = kLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

  TemporaryFolder folder;
  const fs::path target = folder.path() / "export.webm";
  auto writer = AtomicFileWriter::open(target);
  ASSERT_TRUE(writer);
  // 128 KiB against a limit of 64 KiB: the first half fits, the rest is refused.
  const Result<void> written = writer->write(std::string(2 * kLimit, 'x'));
  // Tried in spite of the failed write, because a commit now would put a cut-off file at the
  // target.
  const Result<void> committed = writer->commit();

  // The limit applies to the whole process, so it is lifted before the stored results are checked;
  // a failed check on them can then no longer leave it in force.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  ::signal(SIGXFSZ, saved_handler);

  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), system_error(EFBIG));
  EXPECT_FALSE(committed);
  // The writer is still alive here, so the temporary file must be gone before its destructor runs.
  EXPECT_TRUE(names_in(folder.path()).empty());
}

// commit_as_new has three outcomes: an error, false when the name is taken, and true when the file
// got the name. A taken name is thus an ordinary answer, and the caller can go on to the next
// candidate with the same writer.
TEST(AtomicFileWriter, ANewFileNeverReplacesWhatTookItsName) {
  TemporaryFolder folder;
  const fs::path taken = folder.path() / "Demo.mp4";
  const fs::path linked = folder.path() / "Demo 2.mp4";
  const fs::path free = folder.path() / "Demo 3.mp4";
  put_file(taken, "someone else's");
  // The link points to nothing, so a check that follows links would take this name for free. The
  // name still counts as taken, and the link must stay as it is.
  fs::create_symlink(folder.path() / "nowhere", linked);

  auto writer = AtomicFileWriter::open(taken);
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->write("export"));
  // The writer keeps its file through each refusal, so the body is written only once.
  for (const fs::path& target : {taken, linked}) {
    auto named = writer->commit_as_new(target);
    ASSERT_TRUE(named) << named.error().display();
    EXPECT_FALSE(*named) << target;
  }
  auto named = writer->commit_as_new(free);
  ASSERT_TRUE(named);
  EXPECT_TRUE(*named);

  EXPECT_EQ(read_file(taken), "someone else's");
  EXPECT_EQ(fs::read_symlink(linked), folder.path() / "nowhere");
  EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
  EXPECT_EQ(read_file(free), "export");
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"Demo.mp4", "Demo 2.mp4", "Demo 3.mp4"}));
  // After a successful naming the writer is spent, and a further call gives an error, not the
  // false of a taken name.
  EXPECT_FALSE(writer->commit_as_new(folder.path() / "again.mp4")) << "spent";
}

TEST(AtomicFileWriter, AWriterGivenUpBeforeItsNewNameLeavesNothing) {
  TemporaryFolder folder;
  const fs::path taken = folder.path() / "Demo.mp4";
  put_file(taken, "kept");
  {
    auto writer = AtomicFileWriter::open(taken);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write("export"));
    // The dereference reads the answer inside the result: the call worked, but the name was taken.
    // The writer then goes with its file still unnamed and has to remove it.
    ASSERT_FALSE(*writer->commit_as_new(taken));
  }
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"Demo.mp4"});
  EXPECT_EQ(read_file(taken), "kept");
}

// A leftover is recognised by its name: a target name, the marker ".tmp-write-" and exactly 12
// lower-case letters or digits. The sweep goes down through real folders, removes regular files
// with such names, and leaves links and near misses alone.
TEST(AtomicWriteLeftovers, OnlyTheWritersOwnTemporaryFilesAreSwept) {
  TemporaryFolder folder;
  TemporaryFolder other;
  const fs::path base = folder.path();
  const fs::path elsewhere = other.path();
  fs::create_directories(base / "nested" / "deeper");
  // What a writer that never committed leaves, at any depth: a file at the very name it used.
  for (const fs::path& target : {base / "settings.json", base / "nested" / "deeper" / "published.webm"}) {
    fs::path temporary;
    {
      auto writer = AtomicFileWriter::open(target);
      ASSERT_TRUE(writer);
      // Taking the path from a real writer ties the sweep's pattern to the names that the writer
      // makes. The writer deletes its file at the end of the block, so the file is put back below
      // to stand for a crash.
      temporary = writer->temporary_path();
    }
    EXPECT_TRUE(is_atomic_write_leftover(temporary.filename().native())) << temporary;
    put_file(temporary, "crashed");
  }
  for (const std::string name : {"settings.json.tmp-write-abcdefghij12", "clip.tmp-write-0123456789ab"}) {
    put_file(base / name, "crashed");
  }
  put_file(base / "nested" / "deeper" / "published.webm.tmp-write-zzzzzzzzzzzz", "crashed");
  put_file(elsewhere / "theirs.tmp-write-abcdefghijkl", "not ours to sweep");
  const std::vector<std::string> kept = {
      "notes.tmp-write-abc",            // too short a suffix
      "notes.tmp-write-ABCDEFGHIJKL",   // upper case never comes from the writer
      "notes.tmp-write-abcdefghijklm",  // too long
      ".tmp-write-abcdefghijkl",        // no target name before the marker
      "project.tmp-write",              // another program's scheme
      "screen.mp4.part",
      "settings.json",
  };
  // These lie one level down, where the sweep does visit, so they survive by their names and not
  // by being overlooked.
  for (const std::string& name : kept) put_file(base / "nested" / name, "kept");
  // The folder behind this link holds a file with a fitting name. That file would be deleted if
  // the sweep entered linked folders.
  fs::create_directory_symlink(elsewhere, base / "nested" / "link");
  // This link bears a leftover's name itself, yet neither the link nor the file it points to may
  // go.
  fs::create_symlink(elsewhere / "theirs.tmp-write-abcdefghijkl", base / "link.tmp-write-abcdefghijkl");

  remove_atomic_write_leftovers(base);

  // The leftovers placed directly in the base folder are gone; the link and the real subfolder
  // remain.
  EXPECT_EQ(names_in(base), (std::set<std::string>{"link.tmp-write-abcdefghijkl", "nested"}));
  std::set<std::string> expected_nested(kept.begin(), kept.end());
  expected_nested.insert({"deeper", "link"});
  EXPECT_EQ(names_in(base / "nested"), expected_nested);
  EXPECT_TRUE(names_in(base / "nested" / "deeper").empty());
  EXPECT_EQ(read_file(elsewhere / "theirs.tmp-write-abcdefghijkl"), "not ours to sweep");
}

}  // namespace
}  // namespace vantorix::common
