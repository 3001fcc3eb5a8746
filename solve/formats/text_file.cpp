#include "solve/formats/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/fatal.h"

namespace cvrp::solve {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw run_failure("cannot write " + path + ": " + std::strerror(error));
}

// Writes all of `text` to the descriptor and closes it; the errno of the
// first failure, or 0.
int write_and_close(int fd, const std::string& text) {
  int error = 0;
  for (size_t done = 0; done < text.size() && error == 0;) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      error = errno;
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

// The path that a chain of symbolic links ends at (the path itself when it
// is no link), the target perhaps missing.
std::string link_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return path;
    link.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;
}

}  // namespace

void check_text_file_writable(const std::string& path) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;  // through any link
  if (exists && S_ISDIR(st.st_mode))
    throw run_failure(path, 0, "cannot be written: it is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    if (::access(path.c_str(), W_OK) != 0)
      throw run_failure(path, 0, std::string("cannot be written: ") + std::strerror(errno));
    return;
  }
  const std::string target = link_target(path);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  if (::access(folder.c_str(), W_OK) != 0) {
    const std::string shown =
        folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    throw run_failure(path, 0, "cannot be written: " + shown + ": " + std::strerror(errno));
  }
}

void write_text_file(const std::string& path, const std::string& text) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;  // through any link
  if (exists && S_ISDIR(st.st_mode)) fail(path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device, a FIFO, a pipe, a socket: written in place; replacing it
    // would put a plain file where the reader waits.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) fail(path, errno);
    if (const int error = write_and_close(fd, text); error != 0) fail(path, error);
    return;
  }
  // A regular file or a new path, at the end of its links: replaced whole
  // through a temporary file beside it, so that a failed write leaves the
  // earlier file as it was and the link still points at the new one.
  const std::string target = link_target(path);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // A name of its own in the target's folder (the rename stays on one file
  // system), never one of the user's files.
  std::string partial = folder + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) fail(path, errno);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);  // mkstemp makes 0600; a new file gets 0666 less the umask
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int error = write_and_close(fd, text);
  if (error == 0 && std::rename(partial.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    std::remove(partial.c_str());
    fail(path, error);
  }
}

}  // namespace cvrp::solve
