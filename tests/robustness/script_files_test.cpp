// The files thermo-script writes (snapshots and tone logs) are never lost or half written: a write
// that fails leaves the target as it was and no temporary file behind; a target that is not a
// regular file (a directory, a pipe, a device node, a link to nothing) is refused and left
// alone; a replaced file keeps its permissions, and a link to a file stays a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "robustness/script_process.h"

namespace {

namespace fs = std::filesystem;
using script_process::RunResult;
using ScriptFiles = script_process::ScriptProcessTest;

// A script writing to `target` on its line 2; the click gives the tone log a few lines.
std::string WriteTo(const std::string& command, const std::string& target) {
  return "click 300 225\n" + command + " " + target + "\nkey Esc\n";
}

std::string What(const std::string& command) { return command == "snap" ? "snapshot" : "tone log"; }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST_F(ScriptFiles, AWriteThatFailsLeavesTheTargetAsItWas) {
  for (const std::string command : {"snap", "tones"}) {
    SCOPED_TRACE(command);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("target", "precious\n");
    fs::permissions(Path("target"), fs::perms(0640));
    // No room for the new contents: the write fails part way, as on a full disk.
    const RunResult r = Run(WriteTo(command, "target"), {}, {.file_bytes = 16});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "line 2: cannot write " + What(command) + " 'target': File too large\n");
    EXPECT_EQ(Read("target"), "precious\n");
    EXPECT_EQ(ModeOf(Path("target")) & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"script.txt", "target"}))
        << "only the temporary file is removed";
  }
}

// What stands at the target, made in the scratch folder, and how the refusal reads.
struct NotAFile {
  const char* name;
  std::function<void(const std::string&)> make;
  const char* reason;
  mode_t type;
};

void ExpectRefusedAndLeftAlone(const RunResult& r, const std::string& command,
                               const NotAFile& target, const std::string& path) {
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "line 2: cannot write " + What(command) + " 'target': " + target.reason + "\n");
  EXPECT_EQ(ModeOf(path) & S_IFMT, target.type) << "still there, still what it was";
}

TEST_F(ScriptFiles, ATargetThatIsNotARegularFileIsRefusedAndLeftAlone) {
  const NotAFile cases[] = {
      {"directory", [](const std::string& p) { fs::create_directory(p); }, "it is a directory",
       S_IFDIR},
      // Opened for writing, a pipe with no reader would block the run for ever.
      {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is a pipe, not a regular file", S_IFIFO},
      {"link to nothing", [](const std::string& p) { fs::create_symlink("nowhere.png", p); },
       "it is a symbolic link to nothing", S_IFLNK},
  };
  for (const std::string command : {"snap", "tones"}) {
    for (const NotAFile& target : cases) {
      SCOPED_TRACE(command + " to a " + target.name);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      target.make(Path("target"));
      const RunResult r = Run(WriteTo(command, "target"), {}, {.timeout_s = 20});
      ExpectRefusedAndLeftAlone(r, command, target, Path("target"));
      EXPECT_EQ(Entries(), (std::set<std::string>{"script.txt", "target"}));
    }
  }
}

TEST_F(ScriptFiles, ADeviceNodeIsNeverRemovedOrReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node (mknod) needs root";
  // A copy of /dev/full: it accepts the open and refuses every write.
  const NotAFile full{"device", nullptr, "it is a device, not a regular file", S_IFCHR};
  for (const std::string command : {"snap", "tones"}) {
    SCOPED_TRACE(command);
    fs::remove_all(Path("target"));
    ASSERT_EQ(::mknod(Path("target").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    const RunResult r = Run(WriteTo(command, "target"));
    ExpectRefusedAndLeftAlone(r, command, full, Path("target"));
    struct stat st {};
    ASSERT_EQ(::stat(Path("target").c_str(), &st), 0);
    EXPECT_EQ(st.st_rdev, ::makedev(1, 7));
  }
}

TEST_F(ScriptFiles, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
  const mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  for (const std::string command : {"snap", "tones"}) {
    SCOPED_TRACE(command);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("kept", "old\n");
    fs::permissions(Path("kept"), fs::perms(0604));
    Write("real", "old\n");
    fs::create_symlink("real", Path("link"));
    const RunResult r = Run("click 300 225\n" + command + " kept\n" + command + " link\n" +
                            command + " new\nkey Esc\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string expected_start = command == "snap" ? "\x89PNG" : "0 1000 15\n";
    for (const char* name : {"kept", "real", "new"}) {
      EXPECT_EQ(Read(name).rfind(expected_start, 0), 0u) << name << " was written";
    }
    EXPECT_EQ(ModeOf(Path("kept")) & 07777, 0604u);
    EXPECT_EQ(ModeOf(Path("new")) & 07777, 0666u & ~umask_now) << "a new file as the umask says";
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept", "link", "new", "real", "script.txt"}))
        << "no temporary file left";
  }
}

}  // namespace
