#include "core/Logger.h"

#include "core/FileSystem.h"
#include "platform/Console.h"

namespace QVX {

using platform::ConsoleKind;
using platform::ConsolePrint;

CLogger::~CLogger() { Close(); }

bool CLogger::Open(const std::string& path) {
    Close();
    return Start(std::fopen(path.c_str(), "wb"));
}

bool CLogger::Open(IFileSystem& fs, const std::string& path) {
    Close();
    return Start(fs.OpenResourceFile(path, "wb"));
}

bool CLogger::Start(std::FILE* file) {
    m_file = file;
    if (!m_file) return false;
    WriteRaw("<html><head><title>Zenthra - Log File</title><style TYPE='text/css'>");
    WriteRaw(".normal{color: #000000; font-size: 16px;} ");
    WriteRaw(".info{color: #014e9b; font-size: 16px;} ");
    WriteRaw(".error{color: #9b2201; font-size: 18px; font-weight: bold;} ");
    WriteRaw(".success{color: #327e04; font-size: 18px; font-weight: bold;} ");
    WriteRaw("</style></head><body>");
    return true;
}

void CLogger::Close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void CLogger::WriteRaw(const std::string& text) {
    if (!m_file) return;
    // The log's line breaks are CR LF, as readers of the existing logs expect.
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fwrite("\r\n", 1, 2, m_file);
    std::fflush(m_file);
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
    static CLogger log;
    return log;
}

}  // namespace QVX
