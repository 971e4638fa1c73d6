#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QVX::platform {

// Thin POSIX layer for the file system. Paths are UTF-8 and passed to the system unchanged.

// Opens a file for reading; -1 when it cannot be opened.
int OpenForReading(const std::string& path);
void CloseFile(int fd);
// Size of an open regular file; -1 for anything else (a folder, a pipe) or on error.
int64_t RegularFileSize(int fd);
// Reads exactly size bytes at offset without moving any shared position, so two threads
// may read one descriptor at once. False on an error or a short read.
bool ReadAt(int fd, void* buffer, size_t size, int64_t offset);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Anything at the path, a dangling link included: a name that a new file must not take.
bool PathExists(const std::string& path);
// Entry names of a folder (files and subfolders, without "." and ".."), sorted by name;
// empty when the folder cannot be read.
std::vector<std::string> ListFolder(const std::string& path);
// Creates one folder (no parents).
bool MakeDirectory(const std::string& path);
bool RemoveFile(const std::string& path);

// Atomic replacement of small files (saves). Each call returns why it failed as text,
// empty on success; nothing here logs.
//
// The temporary that ReplaceFile writes beside a file: the path with ".new" appended. A fixed
// name lets a later start find what an interrupted save left behind.
std::string TemporaryPathFor(const std::string& path);
// Creates or truncates the file, writes every byte and flushes it to the disk; a failed
// write removes the part it wrote.
std::string WriteFileSynced(const std::string& path, const void* bytes, size_t size);
// Renames over the target (atomic within one file system), then flushes the folder so the
// new name itself survives a power loss.
std::string RenameSynced(const std::string& from, const std::string& to);
// Temporary written and synced, renamed over the path, folder synced: a crash at any moment
// leaves the old file or the new one, whole.
std::string ReplaceFile(const std::string& path, const void* bytes, size_t size);
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);
// $XDG_DATA_HOME, else ~/.local/share (not created).
std::string UserDataFolder();
// Full path of the running program, from /proc/self/exe.
std::string ExecutablePath();

}  // namespace QVX::platform
