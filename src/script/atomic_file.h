// Files that are never left half written, for the snapshots and tone logs of thermo-script: a
// failed write (a full disk, a size limit, a folder that cannot be written) leaves whatever the
// target held before, nothing but a regular file is ever replaced, and nothing is written
// through a symbolic link.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace script {

// Where the bytes go before they take the target's place. kUnnamed is an unnamed file in the
// target's folder (Linux O_TMPFILE), which a killed process cannot leave behind; where the
// filesystem has none, a named one is used instead. kNamed always uses a hidden named file
// (".thermo-XXXXXXXX.tmp"), which the stop signals remove (see ExitOnStopSignals).
enum class Temporary { kUnnamed, kNamed };

// Writes the file `path` through `write`, which returns false when it could not write everything.
// The target is the name given: a symbolic link there is refused and left alone, never followed,
// and the new file is put in place only inside the folder that `path` names (relative to that
// folder, opened once, so no change of the name meanwhile sends it elsewhere; links in the
// folder's own path are followed like any path's). The bytes go to a temporary file in that
// folder, which takes the target's place (by link or rename) only once it is complete and on
// disk; on any failure only that temporary file is removed. A target that exists must be a
// regular file the caller may write (a directory, a device node or a pipe is refused and left
// alone). A replaced file is a new file, owned by the caller, so hard links to the old one keep
// the old contents; it keeps the old file's read, write and execute bits where the old file
// belonged to the caller, and otherwise gets the mode of a new file (0666 less the umask); never
// the set-user-ID, set-group-ID or sticky bits.
//
// When the folder does not let the caller replace a file that exists and is writable (a folder
// the caller may not write, or a sticky one), the file is overwritten in place instead, in full,
// and `in_place` (when given) receives why the folder refused; `write` may then be called a
// second time. Its new contents are made in memory and room for them reserved before the file
// is touched, so a full disk or a size limit leaves it as it was; the error then says what the
// file holds. A file with more than one name (hard links) is not written in place but refused.
//
// Returns false with a short reason (no path in it) in `error`.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error, std::string* in_place = nullptr,
                         Temporary temporary = Temporary::kUnnamed);

// Why a file of this type (st_mode of stat) is not a regular file: "it is a directory", ...
std::string NotARegularFile(unsigned mode);

// From now on the stop signals, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
// SIGUSR2, SIGXCPU and SIGXFSZ (those not ignored already), remove the named temporary file of a
// write in progress, write one line on standard error ("PROGRAM: stopped by SIGTERM") and end the
// process with exit code 128 + the signal. While a file is being put in place or
// written in place they wait until it is done, so they never leave a target half written.
// `program` must stay valid for the life of the process.
void ExitOnStopSignals(const char* program);

}  // namespace script
