// The files that cvrp-solve writes whole at the end of a run: the .sol file
// and the pictures.
#pragma once

#include <string>

namespace cvrp::solve {

// Writes `text` to `path`.  A regular file or a new path (at the end of its
// symbolic links, if any) is replaced through a temporary file renamed over
// it, so that a failed write leaves an earlier file whole; a device, FIFO
// or pipe is written in place.  Throws a run_failure "cannot write <path>:
// <reason>" when it cannot be written (a folder: "Is a directory").
void write_text_file(const std::string& path, const std::string& text);

// Fails before a run, not after it, when write_text_file could not write
// `path`: a folder; a device, FIFO or pipe that this user cannot write; or
// a regular file or new path whose folder (at the end of its links) this
// user cannot write.  Throws a run_failure "<path>: cannot be written: ...".
void check_text_file_writable(const std::string& path);

}  // namespace cvrp::solve
