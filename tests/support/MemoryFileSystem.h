/*
 * Keeps files in one map from path to content and serves the read, write, delete and existence
 * calls that take a std::string path from it. The other operations are inert: they do nothing, or
 * answer with a failure, an empty listing or the root folder. A test fills the map directly or
 * through WriteResourceFile, and ReadFile then returns a fresh copy, so a later change to the map
 * leaves earlier results alone. Paths must match exactly, as nothing normalises case or
 * separators.
 */
#pragma once
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/FileSystem.h"

// Resource files held in memory: enough of a file system for the resource cache.
class MemoryFileSystem : public QVX::IFileSystem {
public:
    std::map<std::string, std::string> files;

    void Init() override {}
    bool CreateDirectory(const std::u16string&) override { return false; }
    bool CreateDirectoryA(const std::string&) override { return false; }
    std::u16string GetCurrentDir() override { return u"/"; }
    bool SetCurrentDir(const std::u16string&) override { return false; }
    bool IsDirectory(const std::u16string&) override { return false; }
    bool DirectoryExists(const std::string&) override { return false; }
    std::u16string GetAppDataFolder() override { return u"/"; }
    std::u16string GetExecutablePath() override { return u"/"; }
    std::vector<std::string> ListDirectory(const std::string&) override { return {}; }
    QVX::SFileData ReadFile(const std::string& path, const std::string& = "rb") override {
        QVX::SFileData data;
        auto it = files.find(path);
        // Only a found path clears notFound below, so an empty file still counts as found, with
        // size 0.
        if (it == files.end()) return data;
        data.notFound = false;
        data.size = static_cast<int32_t>(it->second.size());
        // One byte beyond the content holds the zero set below, so text can be read as a C string;
        // size leaves it out, so "abc" gives size 3 in a 4-byte buffer.
        data.bytes.reset(new uint8_t[it->second.size() + 1]);
        std::memcpy(data.bytes.get(), it->second.data(), it->second.size());
        data.bytes[it->second.size()] = 0;
        return data;
    }
    std::FILE* OpenFile(const std::u16string&, const std::u16string&) override { return nullptr; }
    std::FILE* OpenResourceFile(const std::string&, const std::string&) override { return nullptr; }
    void WriteFile(const std::u16string&, const uint8_t*, int32_t) override {}
    void WriteResourceFile(const std::string& path, const uint8_t* bytes, int32_t size) override {
        // Replaces the whole content the path held before, or creates the entry; nothing is
        // appended.
        files[path].assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    }
    bool DeleteFile(const std::u16string&) override { return false; }
    bool DeleteFileA(const std::string& path) override { return files.erase(path) != 0; }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    bool CopyFile(const std::string&, const std::string&) override { return false; }
};
