#include "core/ScreenInfo.h"

#include <filesystem>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "core/FileSystem.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Window.h"

namespace QVX {

void CScreenInfo::Init() {
    const std::string programFolder = std::filesystem::path(platform::ExecutablePath()).parent_path().string();
    FindResourceFolder(programFolder);
    // The build writes its generated data beside bin/ (build/data).
    m_generatedFolder = std::filesystem::path(programFolder + "/../data/").lexically_normal().string();
    if (!platform::IsDirectory(m_generatedFolder)) m_generatedFolder.clear();
    const platform::SDesktopMetrics desktop = platform::GetDesktopMetrics();
    m_windowSize = Vector(static_cast<float>(desktop.width), static_cast<float>(desktop.height), 0.0f);
}

bool CScreenInfo::FindResourceFolder(const std::string& programFolder) {
    // Beside the program in an installed game; two levels up from a build tree (build/bin).
    const std::string places[] = {programFolder + "/Resources/", programFolder + "/../../Resources/"};
    std::string looked;
    std::string folder;
    m_resourceFolderFound = false;
    for (const std::string& place : places) {
        folder = std::filesystem::path(place).lexically_normal().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        if (platform::IsDirectory(folder)) {
            m_resourceFolderFound = true;
            break;
        }
        looked += (looked.empty() ? "" : ", ") + folder;
    }
    m_resourceFolder = Utf8ToUtf16(folder);
    if (!m_resourceFolderFound) GetLog().WriteError("resource folder not found; looked in " + looked);
    return m_resourceFolderFound;
}

std::string CScreenInfo::GetResourceFolderUtf8() const { return Utf16ToUtf8(m_resourceFolder); }

void CScreenInfo::SetViewport(const Vector& window, Vector& canvasOut) {
    SetViewport(window, GetBaseSize(), canvasOut);
}

void CScreenInfo::SetViewport(const Vector& window, const Vector& baseSize, Vector& canvasOut) {
    const Vector canvas = baseSize;
    canvasOut = canvas;
    // Nothing to fit into; keep the last metrics so the mouse mapping stays finite.
    if (window.x <= 0.0f || window.y <= 0.0f || canvas.x <= 0.0f || canvas.y <= 0.0f) return;
    m_windowSize = window;

    const float s = window.y / canvas.y;
    m_scale = Vector(s, s, 0.0f);
    m_scaledCanvas = Vector(s * canvas.x, s * canvas.y, 0.0f);
    m_visible = Vector(window.x / m_scale.x, window.y / m_scale.y, 0.0f);
    if (m_visible.y > canvas.y) m_visible.y = canvas.y;

    const float ratio = window.x / window.y;
    if (ratio == 1.25f) {
        // 5:4 screens stretch the canvas to fill the window.
        m_scale = Vector(window.x / canvas.x, window.y / canvas.y, 0.0f);
        m_scaledCanvas = Vector(m_scale.x * canvas.x, m_scale.y * canvas.y, 0.0f);
        m_visible = Vector(m_scaledCanvas.x / m_scale.x, m_scaledCanvas.y / m_scale.y, 0.0f);
    } else if (m_visible.x < 1024.0f) {
        // Too narrow for the height fit: fit the width, bands above and below.
        const float w = window.x / canvas.x;
        m_scale = Vector(w, w, 0.0f);
        m_scaledCanvas = Vector(w * canvas.x, w * canvas.y, 0.0f);
        m_visible = Vector(m_scaledCanvas.x / m_scale.x, m_scaledCanvas.y / m_scale.y, 0.0f);
    }
    m_offsetX = (m_scaledCanvas.x - m_windowSize.x) * 0.5f;
    m_offsetY = (m_scaledCanvas.y - m_windowSize.y) * 0.5f;
}

bool CScreenInfo::VisibleCanvasFillsWindow() const {
    // Half a pixel short still covers every pixel centre.
    constexpr float kSlack = 0.5f;
    return m_visible.x * m_scale.x >= m_windowSize.x - kSlack && m_visible.y * m_scale.y >= m_windowSize.y - kSlack;
}

Vector GetBaseSize() {
    if (const CGameApplication* app = g_pApplication) return app->GetBaseSize();
    return Vector(1024.0f, 768.0f, 0.0f);
}

std::u16string GetUserDataFolder(const std::string& company, const std::string& product,
                                 const std::string& publisher) {
    IFileSystem* fs = SEngineServices::Get().files;
    std::u16string folder = fs ? fs->GetAppDataFolder() : Utf8ToUtf16(platform::UserDataFolder());
    // A fresh account may have no data folder yet.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(Utf16ToUtf8(folder)), ignored);
    auto append = [&](const std::string& name) {
        folder += u"/" + Utf8ToUtf16(name);
        if (fs) fs->CreateDirectory(folder);
        else platform::MakeDirectory(Utf16ToUtf8(folder));
    };
    if (!publisher.empty()) append(publisher);
    // An empty name adds no level; with neither name the program's own name keeps the files
    // out of the data folder shared by every program.
    if (company.empty() && product.empty()) {
        std::string program = std::filesystem::path(platform::ExecutablePath()).filename().string();
        append(program.empty() ? std::string("zenthra") : program);
    }
    if (!company.empty()) append(company);
    if (!product.empty()) append(product);
    return folder + u"/";
}

std::string GetUserStateFolder(const std::string& company, const std::string& product,
                               const std::string& publisher) {
    std::string folder = platform::StateFolder();
    bool named = false;
    for (const std::string* name : {&publisher, &company, &product}) {
        if (name->empty()) continue;
        folder += "/" + *name;
        named = true;
    }
    if (!named) folder += "/morvane";
    // A failure shows when the log cannot be opened there, which says so.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "/";
}

std::u16string GetDocumentsFolder() { return Utf8ToUtf16(platform::DocumentsFolder()); }

void ResetSystemCursor() { platform::ResetSystemCursor(); }

}  // namespace QVX
