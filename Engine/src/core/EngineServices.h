#pragma once
#include <string>

#include "core/Vector.h"

namespace QVX::platform {
class TheoraVideoManager;
}

namespace QVX {

class CEditionMap;
class CFontManager;
class CInputManager;
class CLocalization;
class CRender;
class CResourceManager;
class CSoundManager;
class CTextureManager;
class IFileSystem;
class ITimeManager;

// The engine as widgets, field objects and persons see it: pointers to the real services,
// filled once by the application. Any pointer may be null (a test installs only what it
// needs); a step that needs a missing one reports it once and carries on.
struct SEngineServices {
    CResourceManager* cache = nullptr;
    IFileSystem* files = nullptr;
    // Remaps resource paths for the edition.
    const CEditionMap* editions = nullptr;
    // The atlas image table and the placeholder texture.
    CTextureManager* textures = nullptr;
    // For work outside the draw walk; the walk draws with the renderer of its render state.
    CRender* render = nullptr;
    CFontManager* fonts = nullptr;
    CLocalization* strings = nullptr;
    CSoundManager* sounds = nullptr;
    CInputManager* input = nullptr;
    // The application's clock (milliseconds) and the seconds its last frame measured.
    ITimeManager* timer = nullptr;
    const double* frameTime = nullptr;
    // Makes and frees video clips.
    platform::TheoraVideoManager* videos = nullptr;
    // The application's requested size (the logical canvas); points at it, so resizes show.
    const Vector* canvasSize = nullptr;

    // Not owned; null removes the record. Installing forgets what was reported missing.
    static void Install(const SEngineServices* services);
    // Never null: without an installed record an empty one.
    static const SEngineServices& Get();

    // The path through the edition remap (the path itself without one).
    std::string GetRealPath(const std::string& path) const;
    // The canvas size, or (0, 0) with a report naming what goes without it.
    Vector GetCanvasSize(const char* without) const;

    // "no <service>: <what>" on the console and in the log, once per service and text while
    // the record stays installed.
    static void ReportMissing(const std::string& service, const std::string& what);
    // Plays the named sound through the installed sound service; without one, reported.
    static void PlaySound(const std::string& name);
};

}  // namespace QVX
