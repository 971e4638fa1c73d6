/*
 * Wraps POSIX calls for reading, listing and replacing files and for finding a few standard paths.
 * Failures come back as values: -1, false or an empty result from the simple calls, a message from
 * the saving ones. A save runs through ReplaceFile, which has WriteFileSynced put the bytes on
 * disk under a temporary name before RenameSynced moves them over the target; the other order
 * could leave a new name on incomplete data.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <system_error>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace QVX::platform {

// A signal may interrupt the open, which is then tried again. O_CLOEXEC keeps the descriptor from
// leaking into programs started later.
int OpenForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void CloseFile(int fd) {
    if (fd >= 0) ::close(fd);
}

int64_t RegularFileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// One pread may return less than asked, so the loop goes on from where it stopped: 10 bytes at
// offset 90 with 6 delivered leaves 4 to read at 96. End of file counts as failure, and the buffer
// may then be partly filled. A size of 0 succeeds without reading.
bool ReadAt(int fd, void* buffer, size_t size, int64_t offset) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows links, unlike PathExists, so a link to a regular file counts and a dangling one does
// not.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    // The system returns entries in no set order; sorting by byte value makes the result
    // repeatable, with "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

namespace {

// The error number is a parameter because the string work here could itself change errno.
std::string SystemError(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::error_code(error, std::generic_category()).message();
}

// Gives "." for "a.sav", "/" for "/a.sav" and "saves" for "saves/a.sav".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Appending to the full path keeps the temporary in the target's own folder, as a rename cannot
// cross file systems.
std::string TemporaryPathFor(const std::string& path) { return path + ".new"; }

std::string WriteFileSynced(const std::string& path, const void* bytes, size_t size) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return SystemError("cannot create", path, errno);
    const char* in = static_cast<const char*>(bytes);
    size_t left = size;
    std::string error;
    while (left > 0) {
        const ssize_t n = ::write(fd, in, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot write", path, errno);
            break;
        }
        // No progress and no error code: trying again could loop forever, so it ends as a failure.
        if (n == 0) {
            error = "short write to " + path;
            break;
        }
        in += n;
        left -= static_cast<size_t>(n);
    }
    // A full disk may only show itself when the data is flushed or the file closed.
    if (error.empty() && ::fsync(fd) != 0) error = SystemError("cannot flush", path, errno);
    // Runs after a failed write too, so the descriptor is not leaked, and the first error is the
    // one kept. An interrupted close is not counted as an error, since the data has already been
    // flushed.
    if (::close(fd) != 0 && error.empty() && errno != EINTR) error = SystemError("cannot close", path, errno);
    if (!error.empty()) ::unlink(path.c_str());
    return error;
}

// A message does not prove that the old file is still there: when only the folder step fails, the
// target already has the new content.
std::string RenameSynced(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return SystemError("cannot rename " + from + " to", to, errno);
    const std::string folder = FolderOf(to);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open folder", folder, errno);
    std::string error;
    // Some file systems cannot flush a folder at all; the rename itself is done.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = SystemError("cannot flush folder", folder, errno);
    ::close(fd);
    return error;
}

std::string ReplaceFile(const std::string& path, const void* bytes, size_t size) {
    const std::string temporary = TemporaryPathFor(path);
    std::string error = WriteFileSynced(temporary, bytes, size);
    if (!error.empty()) return error;
    error = RenameSynced(temporary, path);
    // After a failed rename the temporary is still there and is removed; after a failed folder
    // flush it has already become the target.
    if (!error.empty() && IsRegularFile(temporary)) ::unlink(temporary.c_str());
    return error;
}

std::string CurrentFolder() {
    std::string buffer(PATH_MAX, '\0');
    // ERANGE means the buffer is too small, so it doubles until the path fits; other errors give
    // an empty string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

bool ChangeFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && *home) {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    }
    return base + "/.local/share";
}

std::string ExecutablePath() {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    // readlink writes no terminating zero, so its count alone sets the length.
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

}  // namespace QVX::platform
