#include "core/ScreenInfo.h"

#include <filesystem>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "core/FileSystem.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Window.h"

namespace QVX {

void CScreenInfo::Init() {
    m_resourceFolder.clear();
    const std::string programFolder = std::filesystem::path(platform::ExecutablePath()).parent_path().string();
    // Beside the program in an installed game; two levels up from a build tree (build/bin).
    std::string folder = programFolder + "/Resources/";
    if (!platform::IsDirectory(folder)) folder = programFolder + "/../../Resources/";
    folder = std::filesystem::path(folder).lexically_normal().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    m_resourceFolder = Utf8ToUtf16(folder);

    const platform::SDesktopMetrics desktop = platform::GetDesktopMetrics();
    m_windowSize = Vector(static_cast<float>(desktop.width), static_cast<float>(desktop.height), 0.0f);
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

Vector GetBaseSize() {
    if (const CGameApplication* app = g_pApplication) return app->GetBaseSize();
    return Vector(1024.0f, 768.0f, 0.0f);
}

std::u16string GetUserDataFolder(const std::string& company, const std::string& product,
                                 const std::string& publisher) {
    IFileSystem* fs = SEngineServices::Get().files;
    std::u16string folder = fs ? fs->GetAppDataFolder() : Utf8ToUtf16(platform::UserDataFolder());
    auto append = [&](const std::string& name) {
        folder += u"/" + Utf8ToUtf16(name);
        if (fs) fs->CreateDirectory(folder);
        else platform::MakeDirectory(Utf16ToUtf8(folder));
    };
    if (!publisher.empty()) append(publisher);
    append(company);
    append(product);
    return folder + u"/";
}

std::u16string GetDocumentsFolder() { return Utf8ToUtf16(platform::DocumentsFolder()); }

void ResetSystemCursor() { platform::ResetSystemCursor(); }

}  // namespace QVX
