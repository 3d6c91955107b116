// The files thermo-script writes where other users may have been first, as root and as an
// ordinary user: a replaced file takes the old one's permission bits only when the old one was
// the user's own, and never a set-user-ID, set-group-ID or sticky bit (a file planted in a sticky
// shared folder must not turn root's snapshot into a set-user-ID or world-writable file); a file
// that would be written in place through a hard link is refused; and a disk that is full leaves a
// file written in place as it was, saying so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/script_process.h"

namespace {

namespace fs = std::filesystem;
using script_process::RunLimits;
using script_process::RunResult;
using script_process::SetAppendOnly;
using script_process::User;

struct Stat {
  mode_t mode = 0;  // the permission bits with the set-ID and sticky bits
  uid_t owner = 0;
  ino_t inode = 0;
};

Stat StatOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_mode & 07777, st.st_uid, st.st_ino};
}

// The runs of a test: as the test's own user and, when that is root, as an ordinary user too.
struct Runner {
  std::string what;
  std::optional<User> as;  // nothing: the test's own user
  uid_t uid;
};

class SharedFolders : public script_process::ScriptProcessTest {
 protected:
  void SetUp() override {
    ScriptProcessTest::SetUp();
    umask_before_ = ::umask(022);
  }
  void TearDown() override {
    ClearAppendOnly();
    ::umask(umask_before_);
    ScriptProcessTest::TearDown();
  }

  std::vector<Runner> Runners() {
    std::vector<Runner> runners = {{"as the test's own user", std::nullopt, ::geteuid()}};
    if (::geteuid() != 0) return runners;
    std::string why;
    if (const std::optional<User> user = OrdinaryUser(&why)) {
      runners.push_back({"as an ordinary user", user, user->uid});
    } else {
      std::printf("runs as an ordinary user skipped: %s\n", why.c_str());
    }
    return runners;
  }

  // Makes a folder append-only until the end of the test, or until ClearAppendOnly. Its mode
  // and owner can no longer change then, so it comes last in the set-up.
  bool MakeAppendOnly(const std::string& name, std::string* why) {
    if (!SetAppendOnly(Path(name), true, why)) return false;
    append_only_.push_back(Path(name));
    return true;
  }
  void ClearAppendOnly() {
    for (const std::string& folder : append_only_) {
      std::string ignored;
      SetAppendOnly(folder, false, &ignored);
    }
    append_only_.clear();
  }

  // The folder's mode for the run, then back to 0755 so that the test can look and clean up;
  // an append-only folder keeps the mode it had.
  void SetMode(const std::string& name, mode_t mode) {
    if (std::find(append_only_.begin(), append_only_.end(), Path(name)) != append_only_.end()) {
      return;
    }
    ASSERT_EQ(::chmod(Path(name).c_str(), mode), 0);
  }

  RunResult RunAs(const Runner& runner, const std::string& script, RunLimits limits = {}) {
    limits.as_user = runner.as;
    return Run(script, {}, limits);
  }

  mode_t umask_before_ = 0;
  std::vector<std::string> append_only_;
};

TEST_F(SharedFolders, AReplacedFileKeepsOnlyThePermissionsOfTheUsersOwnFile) {
  constexpr mode_t kNewFile = 0644;  // 0666 less the umask 022
  struct Case {
    const char* name;
    bool another_users;  // the old file belongs to someone else (planted, say)
    mode_t before;
    mode_t after;
  };
  const Case cases[] = {
      {"own-0604", false, 0604, 0604},
      {"own-0750", false, 0750, 0750},
      {"own-setid", false, 06777, 0777},
      {"own-sticky", false, 01644, 0644},
      // Planted by another user in a shared folder: the new file is the runner's, as any new one.
      {"planted-setid", true, 06777, kNewFile},
      {"planted-0666", true, 0666, kNewFile},
  };
  for (const Runner& runner : Runners()) {
    SCOPED_TRACE(runner.what);
    const uid_t other = runner.uid == 0 ? script_process::kNobody.uid : 0;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string script = "click 300 225\n";
    for (const Case& c : cases) script += std::string("snap ") + c.name + "\n";
    script += "snap new.png\nkey Esc\nkey Esc\n";
    for (const Case& c : cases) Write(c.name, "old\n");
    if (runner.as) GiveTo(*runner.as);
    const bool can_plant = ::geteuid() == 0;
    std::vector<ino_t> inodes;
    for (const Case& c : cases) {
      if (c.another_users && can_plant) {
        ASSERT_EQ(::lchown(Path(c.name).c_str(), other, other), 0);
      }
      ASSERT_EQ(::chmod(Path(c.name).c_str(), c.before), 0);  // after chown, which clears set-ID
      inodes.push_back(StatOf(Path(c.name)).inode);
    }
    // Shared like /tmp: sticky and writable by all, so root may replace the planted files.
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const RunResult r = RunAs(runner, script);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      if (c.another_users && !can_plant) continue;
      SCOPED_TRACE(c.name);
      const Stat after = StatOf(Path(c.name));
      EXPECT_EQ(Read(c.name).rfind("\x89PNG", 0), 0u) << "replaced";
      EXPECT_NE(after.inode, inodes[i]) << "a new file, not the old one written in place";
      EXPECT_EQ(after.owner, runner.uid);
      EXPECT_EQ(after.mode, c.after) << std::oct << after.mode;
    }
    if (!can_plant) std::printf("planted files skipped: making another user's file needs root\n");
    EXPECT_EQ(StatOf(Path("new.png")).mode, kNewFile);
  }
}

// A file written in place (its folder does not allow replacing it) that has another name is
// refused: writing it would change the other name's file too, the user's notes elsewhere, say.
// Where the folder allows replacing, the link is replaced and the other name keeps its contents.
TEST_F(SharedFolders, AHardLinkIsNeverWrittenThrough) {
  struct Folder {
    const char* what;
    bool append_only;  // chattr +a, for root and an ordinary user alike
    mode_t mode;       // 0555: a folder an ordinary user may not write
    bool refused;
  };
  const Folder folders[] = {
      {"an append-only folder", true, 0755, true},
      {"a folder the user may not write", false, 0555, true},
      {"a folder the user may write", false, 0755, false},
  };
  const std::string refusal =
      "line 2: cannot write snapshot 'shut/shot.png': it has 2 hard links, and writing it in place "
      "would change it under its other names too\n";
  for (const Runner& runner : Runners()) {
    for (const Folder& folder : folders) {
      SCOPED_TRACE(runner.what + ", " + folder.what);
      if (folder.mode == 0555 && runner.uid == 0) continue;  // root may write any folder
      ClearAppendOnly();
      fs::remove_all(dir_);
      fs::create_directories(Path("shut"));
      Write("notes.txt", "my notes\n");
      fs::create_hard_link(Path("notes.txt"), Path("shut/shot.png"));
      if (runner.as) GiveTo(*runner.as);
      SetMode("shut", folder.mode);
      std::string why;
      if (folder.append_only && !MakeAppendOnly("shut", &why)) {
        std::printf("%s skipped: %s\n", folder.what, why.c_str());
        continue;
      }
      const RunResult r = RunAs(runner, "click 300 225\nsnap shut/shot.png\n");
      SetMode("shut", 0755);
      EXPECT_TRUE(Read("notes.txt") == "my notes\n") << "the other name's file is as it was";
      if (folder.refused) {
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err, refusal);
        EXPECT_TRUE(Read("shut/shot.png") == "my notes\n");
      } else {
        EXPECT_EQ(r.exit_code, 3) << r.err;  // the script ends first
        EXPECT_EQ(Read("shut/shot.png").rfind("\x89PNG", 0), 0u);
      }
    }
  }
}

// A full disk: a small filesystem of its own (tmpfs, mounted by root) with room for the old file
// but not the new one. A replaced file is left as it was; so is one written in place (its folder
// append-only, or not the user's to write), and the message says what it holds.
TEST_F(SharedFolders, AFullDiskLeavesAFileWrittenInPlaceAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem to fill needs root";
  fs::create_directories(Path("disk"));
  if (::mount("tmpfs", Path("disk").c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
    GTEST_SKIP() << "cannot mount a small filesystem to fill: " << std::strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{Path("disk")};
  struct Folder {
    const char* what;
    bool append_only;
    mode_t mode;
    const char* holds;  // what the message says the file holds, after the reason
  };
  const Folder folders[] = {
      {"a folder that allows replacing", false, 0755, ""},
      {"an append-only folder", true, 0755, "; written in place, it keeps its old contents"},
      {"a folder the user may not write", false, 0555,
       "; written in place, it keeps its old contents"},
  };
  // Several times the old file, so that a write in place that was not refused first would have
  // overwritten its start before running out of room.
  const std::string old(3000, 'o');
  for (const Runner& runner : Runners()) {
    for (const Folder& folder : folders) {
      SCOPED_TRACE(runner.what + ", " + folder.what);
      if (folder.mode == 0555 && runner.uid == 0) continue;  // root may write any folder
      ClearAppendOnly();
      for (const auto& entry : fs::directory_iterator(Path("disk"))) fs::remove_all(entry.path());
      fs::create_directories(Path("disk/shut"));
      Write("disk/shut/shot.png", old);
      // Every block filled: the old file's own block has room for 4096 bytes, too few for a
      // snapshot.
      {
        std::ofstream fill(Path("disk/fill"), std::ios::binary);
        fill << std::string(64 * 1024, 'f');
      }
      if (runner.as) GiveTo(*runner.as);
      SetMode("disk/shut", folder.mode);
      std::string why;
      if (folder.append_only && !MakeAppendOnly("disk/shut", &why)) {
        std::printf("%s skipped: %s\n", folder.what, why.c_str());
        continue;
      }
      const RunResult r = RunAs(runner, "click 300 225\nsnap disk/shut/shot.png\n");
      SetMode("disk/shut", 0755);
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err,
                std::string("line 2: cannot write snapshot 'disk/shut/shot.png': No space left on "
                            "device") +
                    folder.holds + "\n");
      EXPECT_TRUE(Read("disk/shut/shot.png") == old)
          << "the old contents, not " << Read("disk/shut/shot.png").size() << " other bytes";
      std::vector<std::string> in_shut;
      for (const auto& entry : fs::directory_iterator(Path("disk/shut"))) {
        in_shut.push_back(entry.path().filename());
      }
      EXPECT_EQ(in_shut, std::vector<std::string>{"shot.png"}) << "no temporary file left";
    }
  }
}

}  // namespace
