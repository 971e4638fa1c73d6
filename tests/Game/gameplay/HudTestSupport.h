#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FieldTestSupport.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureManager.h"
#include "managers/EngineWidgetTypes.h"

namespace hud_test {

// The HUD's widgets as the game loads them: the sample game's layouts, images, fonts and strings
// through a real cache, the engine's layout types, and an application on a fake clock.
class HudTest : public field_test::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        strings.Init(&cache, &fs, &m_app.GetConfigStore());
        strings.Load("xml/strings.xml");
        fonts.Init(&cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.strings = &strings;
        services.fonts = &fonts;
    }
    void TearDown() override {
        FieldTest::TearDown();
        cache.ReleaseUnused();
    }
    // Frames of the root until the seconds have passed, in steps of at most 0.05 s.
    void Run(QVX::stratum::ui::CBaseWidget* root, float seconds) {
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(root, std::min(seconds, 0.05f));
    }
    std::string Text(const std::string& id) { return QVX::Utf16ToUtf8(strings.GetText(id)); }

    QVX::CFileSystem fs{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{fs, &textures};
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
};

}  // namespace hud_test
