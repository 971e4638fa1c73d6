#pragma once
#include <cstdio>
#include <string>

namespace QVX {

class IFileSystem;

// The engine's log: every message goes to the console and, once a file is open,
// to an HTML file as one styled line, flushed at once so a crash loses nothing.
// A file that cannot be opened or written is said once on the console; the console goes on.
class CLogger {
public:
    CLogger() = default;
    ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // Opens (truncating) the HTML log and writes its head; a second Open closes the first file.
    bool Open(const std::string& path);
    // Same, with the file opened through the file system (edition remap, current folder).
    bool Open(IFileSystem& fs, const std::string& path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // Writes the text to the file only, unchanged.
    void WriteRaw(const std::string& text);
    void Write(const std::string& message);
    void WriteInfo(const std::string& message);
    void WriteSuccess(const std::string& message);
    void WriteError(const std::string& message);

private:
    bool Start(std::FILE* file, const std::string& path, int error);
    void ReportFailure(const std::string& what, int error);

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failureReported = false;
};

// The process's logger, shared by every subsystem: the one logger there is, which the
// application's accessor CGameApplication::GetLog hands out too.
CLogger& GetLog();

}  // namespace QVX
