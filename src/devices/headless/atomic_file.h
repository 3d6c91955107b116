// Files that are never left half written, for the snapshots and tone logs of thermo-script: a
// failed write (a full disk, a size limit, a folder that cannot be written) leaves whatever the
// target held before, and nothing but a regular file is ever replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace headless {

// Writes the file `path` through `write`, which returns false when it could not write everything.
// The bytes go to a temporary file in the target's folder, which takes the target's place (by
// rename) only once it is complete and on disk; on any failure only that temporary file is
// removed. A target that exists must be a regular file the caller may write (a directory, a
// device node or a pipe is refused and left alone); a replaced file keeps its permission bits,
// and a symbolic link to a regular file stays a link while the file it names is replaced.
// Returns false with a short reason (no path in it) in `error`.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error);

// Why a file of this type (st_mode of stat) is not a regular file: "it is a directory", ...
std::string NotARegularFile(unsigned mode);

}  // namespace headless
