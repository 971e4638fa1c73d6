/*
 * Sets up a scene editor over the sample game while what the tests write stays in a temporary
 * folder. Reads try that folder first and fall back to the sample resources; the screen's resource
 * folder points to the same place, so a saved level is what the next load finds. The fixture wires
 * files, cache, services, object types and strings in the order they depend on each other, and
 * creates the editor last. Pointer and key helpers put the state into the application's input and
 * then hand the event straight to the editor. Scene switches are recorded instead of carried out,
 * and object scripts are noted instead of run.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../Engine/ui/WidgetTestSupport.h"
#include "OutputLines.h"
#include "TempDir.h"
#include "core/EditionMap.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureManager.h"
#include "core/ValuesStore.h"
#include "editor/SceneEditor.h"
#include "gameplay/Ballance.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/PersonsPool.h"
#include "managers/EngineWidgetTypes.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"

namespace editor_test {

using widget_test::CBaseWidget;
using widget_test::CWidgetRegistry;

// The sample game's files with a folder of the test's own over them: files the test writes
// there (and the editor saves there) are read first.
class OverlayFileSystem : public QVX::CFileSystem {
public:
    // The edition map goes to the base class and is kept here as well, because the path has to be
    // mapped before it is looked up in the top folder too.
    OverlayFileSystem(std::filesystem::path top, QVX::CEditionMap* editions)
        : CFileSystem(editions, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR),
          m_top(std::move(top)), m_editions(editions) {}
    // Only a missing file falls through to the sample game, so a broken file in the top folder
    // hides the sample's good one. The mode matters for the fallback alone.
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        QVX::SFileData data = ReadDiskFile((m_top / Real(path)).string());
        return data.notFound ? CFileSystem::ReadFile(path, mode) : std::move(data);
    }
    // A folder that happens to have the file's name does not count as the file.
    bool FileExists(const std::string& path) override {
        return std::filesystem::is_regular_file(m_top / Real(path)) || CFileSystem::FileExists(path);
    }

private:
    // With the edition map of the file tests, "xml/levels/1/path.xml" becomes
    // "xml/levels/1/edition_path.xml". Without a map the path stays as it is.
    std::string Real(const std::string& path) const { return m_editions ? m_editions->GetRealPath(path) : path; }
    std::filesystem::path m_top;
    QVX::CEditionMap* m_editions;
};

// Records the object scripts instead of running Lua.
class RecordingScripts : public ILevelScripts {
public:
    void ResetLevel() override {}
    void RunLevelScript(const std::string&) override {}
    void RunPointScript(SGamePoint*, const std::string&) override {}
    void RunObjectScript(IFieldObject* object, const std::string& text) override { runs.emplace_back(object, text); }
    // Pairs in the order of the calls. The object pointers are not owned: once the level is
    // reloaded they may be compared, but not followed.
    std::vector<std::pair<IFieldObject*, std::string>> runs;
};

// A writable resource folder one level down a private temporary folder, so that what lies
// beside it (the outside editor's scratch folder) is the test's own too.
class ResourceFolder {
public:
    ResourceFolder() : m_path(m_parent.Path() / "Resources") { std::filesystem::create_directories(m_path); }
    const std::filesystem::path& Path() const { return m_path; }
    // The path is relative to the Resources folder, not to the temporary folder around it.
    std::string Write(const std::string& relative, const std::string& content) const {
        return m_parent.Write((std::filesystem::path("Resources") / relative).string(), content);
    }

private:
    // Must stay declared before m_path, whose initialiser asks it for its path.
    TempDir m_parent;
    std::filesystem::path m_path;
};

// An editor over the sample game with a writable resource folder of its own (`top`): levels
// are written there and read from there first.
class EditorTest : public widget_test::WidgetTest {
protected:
    // A level of the sample game with a preview; its road file is the test's own.
    static constexpr int kLevel = 1;

    void SetUp() override {
        WidgetTest::SetUp();
        QVX::g_pApplication = &m_app;
        m_app.GetScreen().SetResourceFolder(QVX::Utf8ToUtf16(top.Path().string() + "/"));
        // The overlay keeps a pointer to editionMap, so a test that fills the map later changes
        // the paths of the running file system too.
        files = std::make_unique<OverlayFileSystem>(top.Path(), &editionMap);
        cache = std::make_unique<QVX::CResourceManager>(*files, &textures);
        services.cache = cache.get();
        services.files = files.get();
        services.textures = &textures;
        services.input = &m_app.GetInput();
        services.editions = &editionMap;
        // Read through the cache, so cache and files have to be ready by now.
        m_app.GetConfigStore().LoadFromFile("xml/config.xml", *cache);
        // Set after the file is loaded, so these values win over those in config.xml.
        m_app.GetConfigStore().SetInt("morvane_version", 4);
        m_app.GetConfigStore().SetBool("cheats", true);
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        RegisterObjectTypes();
        // Both are shared instances that outlive a single test, so they are read afresh through
        // this test's files.
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
        strings.Init(cache.get(), files.get(), &m_app.GetConfigStore());
        strings.Load("xml/strings.xml");
        services.strings = &strings;
        fonts.Init(cache.get());
        fonts.LoadFonts("xml/fonts.xml");
        services.fonts = &fonts;
        ILevelScripts::Install(&scripts);
        // Each scene the editor asks for is noted in switched, for the checks, and in the base
        // fixture's made list, beside the editor itself.
        CSceneEditor::SetSceneSwitch([this](CBaseWidget* next) {
            switched.push_back(next);
            made.push_back(next);
        });
        editor = CSceneEditor::Create();
        made.push_back(editor);
    }
    void TearDown() override {
        // The switch callback captures this fixture, so it is taken out before anything is torn
        // down.
        CSceneEditor::SetSceneSwitch(nullptr);
        // The pooled persons took their looks from this test's cache.
        CPersonsPool::ReleaseShared();
        WidgetTest::TearDown();
        ILevelScripts::Install(nullptr);
        // Comes after the pool and the base fixture have let go of their resources, since only
        // what nobody holds can be released here.
        cache->ReleaseUnused();
        QVX::g_pApplication = nullptr;
    }

    std::string LevelFile(int level = kLevel) const { return "xml/levels/" + std::to_string(level) + "/path.xml"; }
    std::filesystem::path OnDisk(int level = kLevel) const { return top.Path() / LevelFile(level); }
    // Writes the level's road file and loads it; the console output.
    std::string Load(const std::string& text, int level = kLevel) {
        top.Write(LevelFile(level), text);
        return LoadOnly(level);
    }
    // Loads without writing first; false means the xml/levels set, not levels_lux. GoogleTest
    // allows one capture of stdout at a time, so neither this nor Load or Save may be called
    // inside a test's own capture.
    std::string LoadOnly(int level = kLevel) {
        testing::internal::CaptureStdout();
        editor->LoadLevel(level, false);
        return testing::internal::GetCapturedStdout();
    }
    // Saves; the console output, the result in `result`.
    std::string Save(CSceneEditor::ESaveResult* result = nullptr) {
        testing::internal::CaptureStdout();
        const CSceneEditor::ESaveResult r = editor->SaveLevel();
        if (result) *result = r;
        return testing::internal::GetCapturedStdout();
    }
    // Reads the disk directly, past the cache and the overlay, so it shows what was really
    // written.
    std::string Saved(int level = kLevel) const { return ReadWholeFile(OnDisk(level)); }

    // ---- the pointer and the keys ----
    void Hold(int key, bool down = true) { m_app.GetInput().SetKeyDown(key, down); }
    // The position goes both into the application's input and into the event. The input holds
    // whole pixels, so x = 10.7 is 10 there and 10.7 in the event.
    QVX::stratum::ui::ReturnCodes Send(QVX::stratum::ui::CBaseWidget_EventType kind, float x, float y, int button = 0,
                                       int key = 0) {
        m_app.GetInput().SetMousePosition(static_cast<int>(x), static_cast<int>(y), false);
        QVX::stratum::ui::CBaseWidget_EventData data;
        data.x = x;
        data.y = y;
        data.button = button;
        data.keyCode = key;
        return editor->OnInput(kind, data);
    }
    void MoveTo(float x, float y) { Send(QVX::stratum::ui::WidgetEvent_MouseMoveInside, x, y); }
    void Press(float x, float y, int button = 0) { Send(QVX::stratum::ui::WidgetEvent_MouseDownInside, x, y, button); }
    void Release(float x, float y, int button = 0) { Send(QVX::stratum::ui::WidgetEvent_MouseUpInside, x, y, button); }
    void Click(float x, float y, int button = 0) {
        // The move comes first, so the editor knows what lies under the pointer before the press
        // arrives.
        MoveTo(x, y);
        Press(x, y, button);
        Release(x, y, button);
    }
    void Key(int key) {
        // Sends only the key's release, at the pointer's present position, so that a key does not
        // move the pointer.
        const QVX::Vector at = m_app.GetInput().GetMousePosition();
        Send(QVX::stratum::ui::WidgetEvent_KeyUp, at.x, at.y, 0, key);
    }

    ResourceFolder top;
    QVX::CGameApplication m_app;
    QVX::CEditionMap editionMap;
    QVX::CTextureManager textures;
    // Declared after the edition map and the textures and before the cache, so the cache is
    // destroyed first and the things it was built on last.
    std::unique_ptr<OverlayFileSystem> files;
    std::unique_ptr<QVX::CResourceManager> cache;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingScripts scripts;
    std::vector<CBaseWidget*> switched;
    CSceneEditor* editor = nullptr;
};

}  // namespace editor_test
