// The files thermo-script writes (snapshots and tone logs) are never lost or half written: a write
// that fails leaves the target as it was and no temporary file behind; a target that is not a
// regular file (a directory, a pipe, a device node, a symbolic link, standard output) is refused
// and left alone; a replaced file keeps its permissions; an existing file in a folder that does
// not allow replacing it is written in place; names of the longest legal length work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "support/script_process.h"

namespace {

namespace fs = std::filesystem;
using script_process::RunLimits;
using script_process::RunResult;
using script_process::User;

class ScriptFiles : public script_process::ScriptProcessTest {
 protected:
  void ExpectLinksRefused(const std::optional<User>& user);
};

constexpr char kLinkRefused[] =
    "it is a symbolic link, and writing through one could replace a file elsewhere";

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
       kLinkRefused, S_IFLNK},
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

TEST_F(ScriptFiles, AReplacedFileKeepsItsPermissions) {
  const mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  for (const std::string command : {"snap", "tones"}) {
    SCOPED_TRACE(command);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("kept", "old\n");
    fs::permissions(Path("kept"), fs::perms(0604));
    const RunResult r =
        Run("click 300 225\n" + command + " kept\n" + command + " new\nkey Esc\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected_start = command == "snap" ? "\x89PNG" : "0 1000 15\n";
    for (const char* name : {"kept", "new"}) {
      EXPECT_EQ(Read(name).rfind(expected_start, 0), 0u) << name << " was written";
    }
    EXPECT_EQ(ModeOf(Path("kept")) & 07777, 0604u);
    EXPECT_EQ(ModeOf(Path("new")) & 07777, 0666u & ~umask_now) << "a new file as the umask says";
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept", "new", "script.txt"}))
        << "no temporary file left";
  }
}

// A name of 242 to 255 bytes is legal; no temporary name derived from it may be too long.
TEST_F(ScriptFiles, NamesOfTheLongestLegalLengthAreWrittenAndReplaced) {
  const std::string names[] = {std::string(242, 'a'), std::string(255, 'b')};
  std::string script = "click 300 225\n";
  for (const std::string& name : names) script += "snap " + name + "\nsnap " + name + "\n";
  const std::string tones = "tones " + std::string(255, 'c') + "\n";
  script += tones + tones + "key Esc\nkey Esc\n";
  const RunResult r = Run(script);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read(names[1]).rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(Read(std::string(255, 'c')).rfind("0 1000 15\n", 0), 0u);
  EXPECT_EQ(Entries(),
            (std::set<std::string>{"script.txt", names[0], names[1], std::string(255, 'c')}));
}

// A link at the target's name is refused whatever it leads to, and neither it nor what it names
// changes. `user` runs the script (the test's own user when none) and owns the scratch folder and
// the file elsewhere, so only the refusal keeps that file as it was.
void ScriptFiles::ExpectLinksRefused(const std::optional<User>& user) {
  struct Link {
    const char* what;
    std::string to;
  };
  const Link links[] = {
      {"a file in another folder, by its full name", Path("elsewhere/secret")},
      {"a file beside it", "beside"},
      {"another folder", "elsewhere"},
      {"nothing", "elsewhere/nothing"},
  };
  for (const std::string command : {"snap", "tones"}) {
    for (const Link& link : links) {
      SCOPED_TRACE(command + " to a link to " + link.what);
      fs::remove_all(dir_);
      fs::create_directories(Path("elsewhere"));
      Write("elsewhere/secret", "secret\n");
      fs::permissions(Path("elsewhere/secret"), fs::perms(0600));
      Write("beside", "beside\n");
      fs::create_symlink(link.to, Path("target"));
      if (user) GiveTo(*user);
      RunLimits limits;
      limits.as_user = user;
      const RunResult r = Run(WriteTo(command, "target"), {}, limits);
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err,
                "line 2: cannot write " + What(command) + " 'target': " + kLinkRefused + "\n");
      ASSERT_TRUE(fs::is_symlink(Path("target")));
      EXPECT_EQ(fs::read_symlink(Path("target")), link.to);
      EXPECT_EQ(Read("elsewhere/secret"), "secret\n");
      EXPECT_EQ(ModeOf(Path("elsewhere/secret")) & 07777, 0600u);
      EXPECT_EQ(Read("beside"), "beside\n");
      EXPECT_EQ(Entries(), (std::set<std::string>{"beside", "elsewhere", "script.txt", "target"}));
    }
  }
}

TEST_F(ScriptFiles, ASymbolicLinkIsRefusedAndWhatItNamesLeftAlone) {
  ExpectLinksRefused(std::nullopt);
}

TEST_F(ScriptFiles, ASymbolicLinkIsRefusedForAnOrdinaryUserToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "the test runs as an ordinary user already";
  std::string why;
  const std::optional<User> user = OrdinaryUser(&why);
  if (!user) GTEST_SKIP() << why;
  ExpectLinksRefused(user);
}

// Standard output sent to a log must not lose the log to a snapshot: /dev/stdout and /dev/fd/1
// are links (into /proc) like any other, whether they lead to a file or a pipe.
TEST_F(ScriptFiles, StandardOutputIsNeverReplaced) {
  for (const std::string command : {"snap", "tones"}) {
    for (const std::string name : {"/dev/stdout", "/dev/fd/1"}) {
      for (const bool to_file : {true, false}) {
        SCOPED_TRACE(command + " " + name + (to_file ? " sent to a file" : " sent to a pipe"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("log.txt", "earlier lines\n");
        struct stat before {};
        ASSERT_EQ(::stat(Path("log.txt").c_str(), &before), 0);
        RunLimits limits;
        if (to_file) limits.stdout_file = Path("log.txt");
        const RunResult r = Run(WriteTo(command, name), {}, limits);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err, "line 2: cannot write " + What(command) + " '" + name +
                             "': " + kLinkRefused + "\n");
        struct stat after {};
        ASSERT_EQ(::lstat(Path("log.txt").c_str(), &after), 0);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
        EXPECT_EQ(Read("log.txt"), "earlier lines\n");
        EXPECT_EQ(Entries(), (std::set<std::string>{"log.txt", "script.txt"}));
      }
    }
  }
}

// Where the folder does not allow replacing a file the user may write, the file is written in
// place, in full, and that is said once for each file; what cannot be written there still fails.
// Root may replace anything, so this runs as an ordinary user.
TEST_F(ScriptFiles, AFileInAFolderThatCannotBeReplacedInIsWrittenInPlace) {
  std::string why;
  const std::optional<User> user = OrdinaryUser(&why);
  if (!user) GTEST_SKIP() << why;
  struct Folder {
    const char* what;
    mode_t mode;
    bool files_of_another_user;  // owned by root but writable by all
    const char* reason;
    bool new_files_refused;
  };
  const Folder folders[] = {
      {"a folder the user may not write", 0555, false, "Permission denied", true},
      {"a sticky folder, the files another user's", 01777, true, "Operation not permitted", false},
  };
  // The same files written where they can be replaced, to compare with.
  const std::string script =
      "click 300 225\nsnap shut/shot.png\nsnap shut/shot.png\ntones shut/tones.txt\n"
      "snap free.png\ntones free.txt\nkey Esc\nkey Esc\n";
  for (const Folder& folder : folders) {
    SCOPED_TRACE(folder.what);
    if (folder.files_of_another_user && ::geteuid() != 0) {
      std::printf("skipped %s: making another user's file needs root\n", folder.what);
      continue;
    }
    fs::remove_all(dir_);
    fs::create_directories(Path("shut"));
    Write("shut/shot.png", std::string(100'000, 'x'));  // longer than the new contents
    Write("shut/tones.txt", std::string(100'000, 'x'));
    GiveTo(*user);
    if (folder.files_of_another_user) {
      for (const char* name : {"shut/shot.png", "shut/tones.txt"}) {
        ASSERT_EQ(::chown(Path(name).c_str(), 0, 0), 0);
        fs::permissions(Path(name), fs::perms(0666));
      }
      ASSERT_EQ(::chown(Path("shut").c_str(), 0, 0), 0);
    }
    ASSERT_EQ(::chmod(Path("shut").c_str(), folder.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(Path("shut/shot.png").c_str(), &before), 0);

    RunLimits limits;
    limits.as_user = user;
    RunResult r = Run(script, {}, limits);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string because =
        std::string(": its folder does not allow replacing it (") + folder.reason + ")\n";
    EXPECT_EQ(r.err, "line 2: writing 'shut/shot.png' in place" + because +
                         "line 4: writing 'shut/tones.txt' in place" + because);
    EXPECT_EQ(Read("shut/shot.png"), Read("free.png")) << "all of it, and cut to its length";
    EXPECT_EQ(Read("shut/tones.txt"), Read("free.txt"));
    EXPECT_EQ(Read("free.png").rfind("\x89PNG", 0), 0u);
    struct stat after {};
    ASSERT_EQ(::stat(Path("shut/shot.png").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    std::set<std::string> in_shut;
    for (const auto& entry : fs::directory_iterator(Path("shut"))) {
      in_shut.insert(entry.path().filename());
    }
    EXPECT_EQ(in_shut, (std::set<std::string>{"shot.png", "tones.txt"}));

    // A failure there is still a failure, found before the file is touched, and a new file
    // cannot be made where the folder may not be written.
    limits.file_bytes = 16;
    r = Run("click 300 225\nsnap shut/shot.png\nkey Esc\n", {}, limits);
    EXPECT_EQ(r.exit_code, 2);
    // Where a new file can be made, the temporary file is what runs out of room.
    EXPECT_EQ(
        r.err,
        std::string("line 2: cannot write snapshot 'shut/shot.png': File too large") +
            (folder.new_files_refused ? "; written in place, it keeps its old contents\n" : "\n"));
    EXPECT_TRUE(Read("shut/shot.png") == Read("free.png"));
    limits.file_bytes = RLIM_INFINITY;
    if (folder.new_files_refused) {
      r = Run("click 300 225\nsnap shut/new.png\nkey Esc\n", {}, limits);
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err, "line 2: cannot write snapshot 'shut/new.png': Permission denied\n");
    }
    ASSERT_EQ(::chmod(Path("shut").c_str(), 0755), 0);
  }
}

}  // namespace
