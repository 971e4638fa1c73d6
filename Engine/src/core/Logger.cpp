/*
 * Sends each message to the console and then, while a file is open, to an HTML page. Both Open
 * overloads close the previous file, get a handle and pass it to Start, which writes the page head
 * through WriteRaw. A failed open or write ends in ReportFailure and leaves m_file null, so
 * WriteRaw returns at once until another Open succeeds.
 */
#include "core/Logger.h"

#include <cerrno>
#include <cstring>

#include "core/FileSystem.h"
#include "platform/Console.h"

namespace QVX {

using platform::ConsoleKind;
using platform::ConsolePrint;

CLogger::~CLogger() { Close(); }

bool CLogger::Open(const std::string& path) {
    Close();
    // Cleared so that the value handed to Start comes from this open and not from an earlier call.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    return Start(file, path, errno);
}

bool CLogger::Open(IFileSystem& fs, const std::string& path) {
    Close();
    errno = 0;
    std::FILE* file = fs.OpenResourceFile(path, "wb");
    return Start(file, path, errno);
}

void CLogger::ReportFailure(const std::string& what, int error) {
    if (m_failureReported) return;
    // Not reset by a later Open: a second failure on the same logger stays silent.
    m_failureReported = true;
    std::string line = "ERROR: " + what;
    if (error != 0) line += std::string(": ") + std::strerror(error);
    ConsolePrint(ConsoleKind::Error, line + "; messages go to the console only");
}

bool CLogger::Start(std::FILE* file, const std::string& path, int error) {
    m_file = file;
    m_path = path;
    if (!m_file) {
        ReportFailure("the log cannot be opened as " + path, error);
        return false;
    }
    WriteRaw("<html><head><title>Zenthra - Log File</title><style TYPE='text/css'>");
    WriteRaw(".normal{color: #000000; font-size: 16px;} ");
    WriteRaw(".info{color: #014e9b; font-size: 16px;} ");
    WriteRaw(".error{color: #9b2201; font-size: 18px; font-weight: bold;} ");
    WriteRaw(".success{color: #327e04; font-size: 18px; font-weight: bold;} ");
    WriteRaw("</style></head><body>");
    return m_file != nullptr;  // closed when the head could not be written
}

void CLogger::Close() {
    if (m_file) {
        std::fclose(m_file);
        // Null is the closed state that WriteRaw and IsOpen test, and it makes a repeated Close do
        // nothing.
        m_file = nullptr;
    }
}

void CLogger::WriteRaw(const std::string& text) {
    if (!m_file) return;
    // The log's line breaks are CR LF, as readers of the existing logs expect.
    errno = 0;
    // The chain stops at the first failing call, so errno still belongs to that call. An empty
    // text counts as written and gives a bare line break.
    const bool written = std::fwrite(text.data(), 1, text.size(), m_file) == text.size() &&
                         std::fwrite("\r\n", 1, 2, m_file) == 2 && std::fflush(m_file) == 0;
    if (!written) {
        // A full disk, say: no use trying every line again.
        const int error = errno;
        // The error is copied beforehand because fclose may change errno.
        Close();
        ReportFailure("the log " + m_path + " cannot be written", error);
    }
}

void CLogger::Write(const std::string& message) {
    ConsolePrint(ConsoleKind::Plain, message);
    WriteRaw("<div class='normal'>\t" + message + "</div>");
}

void CLogger::WriteInfo(const std::string& message) {
    ConsolePrint(ConsoleKind::Info, message);
    WriteRaw("<div class='info'>Info:\t" + message + "</div>");
}

void CLogger::WriteSuccess(const std::string& message) {
    ConsolePrint(ConsoleKind::Success, message);
    WriteRaw("<div class='success'>Success:\t" + message + "</div>");
}

void CLogger::WriteError(const std::string& message) {
    ConsolePrint(ConsoleKind::Error, "ERROR: " + message);
    WriteRaw("<div class='error'>Error:\t" + message + "</div>");
}

CLogger& GetLog() {
    // Built on the first call; its destructor closes the file at program exit.
    static CLogger log;
    return log;
}

}  // namespace QVX
