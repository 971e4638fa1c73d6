// The crafting panel open on the tool maker's recipes with one of them ready, drawn by the real
// renderer from the sample layout, recipes, images and fonts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "core/Random.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ScriptManager.h"

using QVX::stratum::ui::CBaseWidget;

namespace {

constexpr int kW = 400, kH = 640;
const char* const kFrameFile = "gl_craft_panel.png";

class CraftPanelDrawGL : public HudDrawGL {
protected:
    CraftPanelDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
    void BeforeTexts() override {
        auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
        if (!scripts.GetState()) scripts.Init();
        scripts.RunScript(nullptr, "g_Array = {}");
        m_app.GetConfigStore().Parse(ConfigElements());
    }
    void TearDown() override {
        CGameCraftManager* panel = CGameCraftManager::GetInstance();
        if (panel->GetParent()) panel->GetParent()->RemoveChild(panel);
        panel->Unload();
        HudDrawGL::TearDown();
    }
    // The sample game's configuration values.
    pugi::xml_node ConfigElements() {
        const QVX::SFileData file = gl.fs.ReadFile("xml/config.xml");
        config.load_buffer(file.bytes.get(), size_t(file.size));
        return config.child("elements");
    }
    pugi::xml_document config;
};

TEST_F(CraftPanelDrawGL, TheOpenPanelWithOneReadyRecipeMatchesTheReference) {
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    // After the scene: its cover picks a fact from the same source.
    QVX::SeedRand15(7);
    scene->SetLevelId(2);
    CGameCraftManager* panel = CGameCraftManager::GetInstance();
    panel->ResetForLevel();
    scene->SetCraftManager(panel);
    // Wood from food is ready; the rope lacks its feather.
    scene->GetResources().Init(5, 3, 0, 0, 0);
    CBaseWidget* frame = Make("frame");
    frame->SetSizeF(kW, kH, 0);
    frame->AddChild(panel);
    frame->ApplyPendingChanges();
    panel->OnProfessionButton(scene->GetChildByTag(CGameCraftManager::kProfessionButtonTag + 1, true),
                              QVX::stratum::ui::ButtonEvent_Clicked);
    for (int i = 0; i < 30; ++i) Frame(frame, 0.05f);
    ASSERT_EQ(panel->GetOpenProfession(), 1);
    ASSERT_TRUE(panel->GetViews()[1].recipes[2].ready);
    ASSERT_FALSE(panel->GetViews()[1].recipes[0].ready);

    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/gameplay/craft_panel.png", kW, kH);
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
