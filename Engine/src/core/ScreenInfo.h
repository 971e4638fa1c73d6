#pragma once
#include <string>
#include <vector>

#include "core/Vector.h"

namespace QVX {

// Screen metrics: how the logical canvas (centre origin, y downward) maps into the window,
// the part of it that is visible, and the data folders found at start.
class CScreenInfo {
public:
    CScreenInfo() = default;

    // Finds the resource and generated-data folders and reads the desktop size.
    void Init();
    // Looks for the resource folder from the program's folder; when none is found, says so
    // with every place looked in and keeps the last one. False then.
    bool FindResourceFolder(const std::string& programFolder);
    // Recomputes every metric for a window of that client size and writes the base size into
    // canvasOut. A zero-sized (minimised) window leaves everything as it was.
    void SetViewport(const Vector& window, Vector& canvasOut);
    // As above with an explicit base size (the application's, normally).
    void SetViewport(const Vector& window, const Vector& baseSize, Vector& canvasOut);

    // The visible part of the canvas, in canvas units.
    Vector GetCanvasSize() const { return m_visible; }
    // True when the visible canvas covers the whole window: no letterbox band to keep black.
    bool VisibleCanvasFillsWindow() const;
    Vector GetSize() const { return m_windowSize; }
    const Vector& GetScale() const { return m_scale; }
    const Vector& GetScaledCanvasSize() const { return m_scaledCanvas; }
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    // Absolute, ending in "/".
    const std::u16string& GetResourceFolder() const { return m_resourceFolder; }
    std::string GetResourceFolderUtf8() const;
    void SetResourceFolder(const std::u16string& folder) { m_resourceFolder = folder; }
    // What the build generates (fonts, atlases, sounds): absolute, ending in "/"; empty when
    // there is none (an installed game keeps everything in its resource folder or pack).
    const std::string& GetGeneratedFolder() const { return m_generatedFolder; }
    bool HasResourceFolder() const { return m_resourceFolderFound; }

private:
    Vector m_windowSize;
    Vector m_scale;
    Vector m_scaledCanvas;
    Vector m_visible;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::u16string m_resourceFolder;
    std::string m_generatedFolder;
    bool m_resourceFolderFound = false;
};

// The application's base size (the logical canvas), 1024 x 768 when no application exists.
Vector GetBaseSize();

// The user's application-data folder, then [/publisher]/company/product, each level
// created as it is appended; ends in "/".
std::u16string GetUserDataFolder(const std::string& company, const std::string& product,
                                 const std::string& publisher);
// The game's folder in the user's state folder: [/publisher]/company/product, the names the
// data folder is made of, empty ones left out ("morvane" when all are empty). Created with its
// parents as far as possible; UTF-8, ends in "/".
std::string GetUserStateFolder(const std::string& company, const std::string& product,
                               const std::string& publisher);
// The user's documents folder, without a trailing separator.
std::u16string GetDocumentsFolder();
// Shows the system arrow cursor.
void ResetSystemCursor();

}  // namespace QVX
