#pragma once
#include <string>

namespace QVX {
class CResourceManager;
class CEditionMap;
class CLocalization;
class CTextureManager;
class CRender;
}  // namespace QVX

namespace QVX::stratum::ui {

// The services layouts and images load through. The application fills one at start-up and
// installs it; any pointer may be null, and then the step that needs it is skipped.
struct SWidgetResources {
    CResourceManager* cache = nullptr;
    // Remaps image paths for the edition.
    const CEditionMap* editions = nullptr;
    // Its current language replaces "%LOCALE%" in image paths.
    const CLocalization* strings = nullptr;
    // The atlas image table and the placeholder texture.
    CTextureManager* textures = nullptr;
    // Images draw into it; without one they draw nothing.
    CRender* render = nullptr;

    // Not owned; null removes the provider.
    static void Set(const SWidgetResources* resources);
    // Never null: without a provider an empty record.
    static const SWidgetResources& Get();

    // The path through the edition remap (the path itself without one).
    std::string GetRealPath(const std::string& path) const;
};

}  // namespace QVX::stratum::ui
