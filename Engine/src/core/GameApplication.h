#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/FocusChangeType.h"
#include "core/FontManager.h"
#include "core/InputManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/OperatingSystem.h"
#include "core/PlayersManager.h"
#include "core/Mesh.h"
#include "core/Render.h"
#include "core/RenderChangeType.h"
#include "core/RenderState.h"
#include "core/ResourceManager.h"
#include "core/ScreenInfo.h"
#include "core/SoundManager.h"
#include "platform/TheoraVideoManager.h"
#include "core/TextureManager.h"
#include "core/TimeManager.h"
#include "core/ValuesStore.h"
#include "core/Vector.h"

namespace QVX {

// The one application object: owns the engine's services, the window sizes and run flags,
// and the twelve callbacks through which the engine calls the game.
class CGameApplication final {
public:
    CGameApplication();
    ~CGameApplication();
    CGameApplication(const CGameApplication&) = delete;
    CGameApplication& operator=(const CGameApplication&) = delete;

    virtual int GetDebugBatchLimit() { return m_debugBatchLimit; }
    virtual void SetDebugBatchLimit(int limit) { m_debugBatchLimit = limit; }

    // Early set-up: sine table, resource folder, configuration, log.
    bool InitEngine();
    // Window, clock, load, the loop until quit. False only when the window cannot be made.
    bool RunEngine();
    // Reads the fonts list and decodes every font's page, held until the first frame is drawn so
    // the first scene finds them; LoadEngine then leaves the fonts. RunEngine does it while the
    // window is made.
    void ReadFonts();
    void LoadEngine();
    // The load's profile steps: the save folder from the configuration's names, every
    // profile read and the current one applied, then each profile's after-load hook.
    void LoadPlayers();
    void UpdateFrame();
    void DrawFrame();
    // Sets the quit flag once; a second call does nothing.
    void QuitApplication();
    void SetWindowMode(bool fullscreen);
    // Restores and raises the game's window (when there is one), after an outside tool had the screen.
    void RaiseWindow();
    bool IsCheats() const;
    std::string GetStringsPath() const { return m_stringsPath; }

    // Input entries of the window's message handling (and of a replay, which has no window).
    // A key press starts a new press on the input state, with the character it typed (0: none),
    // before the handler runs; the key counts as held once the handler has seen it.
    void RaiseKeyDown(int key, char16_t typed);
    // The handler, then the key is no longer held.
    void RaiseKeyUp(int key);
    void HandleKeyUp(int key);
    void RaiseMouseDown(int button);
    void RaiseMouseUp(int button);
    void RaiseMouseWheel(int notches);
    void RaiseFocusLost();
    void RaiseFocusGained();

    void SetKeyDownCallback(const std::function<void(int)>& f) { KeyDownCallback = f; }
    void SetKeyUpCallback(const std::function<void(int)>& f) { KeyUpCallback = f; }
    void SetUpdateCallback(const std::function<void()>& f) { UpdateCallback = f; }
    void SetDrawCallback(const std::function<void(CRenderState&)>& f) { DrawCallback = f; }
    void SetAfterDrawCallback(const std::function<void()>& f) { AfterDrawCallback = f; }
    void SetMouseWheelCallback(const std::function<void(int)>& f) { MouseWheelCallback = f; }
    void SetRenderChangeCallback(const std::function<void(RenderChangeType)>& f) { RenderChangeCallback = f; }
    void SetFocusChangeCallback(const std::function<void(FocusChangeType)>& f) { FocusChangeCallback = f; }
    // Called once when the loop has ended (or the application goes without a run), while every
    // service still stands: the game stops the threads of its own there.
    void SetBeforeShutdownCallback(const std::function<void()>& f) { m_beforeShutdown = f; }

    // Services through the global application pointer; null when no application exists.
    static CValuesStore* GetConfig();
    static CLogger* GetLog();
    static ITimeManager* GetTimeManager();
    static CResourceManager* GetResourceManager();
    static CLocalization* GetLocalization();
    static CSoundManager* GetSoundManager();
    static CRender* GetRenderer();
    static CTextureManager* GetTextureManager();
    static CPlayersManager* GetPlayersManager();

    // Sizes and resource names, set by the program's run before InitEngine.
    void SetFullscreenSize(const Vector& size) { m_fullscreenSize = size; }
    void SetWindowedSize(const Vector& size) { m_windowedSize = size; }
    void SetBaseSize(const Vector& size) { m_baseSize = size; }
    void SetFontsPath(const std::string& path) { m_fontsPath = path; }
    void SetStringsPath(const std::string& path) { m_stringsPath = path; }
    void SetSoundsPath(const std::string& path) { m_soundsPath = path; }
    void SetConfigPath(const std::string& path) { m_configPath = path; }
    void SetAtlasesFolder(const std::string& path) { m_atlasesFolder = path; }
    void SetEditionFile(const std::string& path) { m_editionFile = path; }
    void SetEditionsFolder(const std::string& path) { m_editionsFolder = path; }
    const std::string& GetFontsPath() const { return m_fontsPath; }
    const std::string& GetSoundsPath() const { return m_soundsPath; }
    const std::string& GetConfigPath() const { return m_configPath; }
    const std::string& GetAtlasesFolder() const { return m_atlasesFolder; }
    const std::string& GetEditionFile() const { return m_editionFile; }
    const std::string& GetEditionsFolder() const { return m_editionsFolder; }

    const Vector& GetFullscreenSize() const { return m_fullscreenSize; }
    const Vector& GetWindowedSize() const { return m_windowedSize; }
    const Vector& GetBaseSize() const { return m_baseSize; }
    Vector& GetRequestedSize() { return m_requestedSize; }

    bool IsFullscreen() const { return m_fullscreen; }
    void SetFullscreenFlag(bool fullscreen) { m_fullscreen = fullscreen; }
    bool IsQuit() const { return m_quit; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsUpdateEnabled() const { return m_updateEnabled; }
    void SetUpdateEnabled(bool enabled) { m_updateEnabled = enabled; }
    double GetFrameTime() const { return m_frameTime; }
    double GetPlayTime() const { return m_playTime; }
    // The rate prompt restarts the count when it shows.
    void SetPlayTime(double seconds) { m_playTime = seconds; }

    CValuesStore& GetConfigStore() { return m_config; }
    // Where the run's log files go, set by InitEngine; ends in "/".
    const std::string& GetLogFolder() const { return m_logFolder; }
    IOperatingSystem& GetOperatingSystem() { return *m_operatingSystem; }
    ITimeManager& GetTimer() { return *m_timer; }
    // Replaces the clock (a fake one in tests).
    void SetTimer(std::unique_ptr<ITimeManager> timer) {
        m_timer = std::move(timer);
        m_services.timer = m_timer.get();
    }
    // The file system and the resource cache exist from InitEngine on (null before).
    IFileSystem* GetFileSystem() { return m_fileSystem.get(); }
    CResourceManager* GetResources() { return m_resourceManager.get(); }
    CEditionMap& GetEditionMap() { return m_editionMap; }
    CLocalization& GetStrings() { return m_strings; }
    CFontManager& GetFonts() { return m_fonts; }
    CSoundManager& GetSound() { return m_sound; }
    // The video playback manager, made by the engine load (null before).
    platform::TheoraVideoManager* GetVideos() { return m_videos.get(); }
    CPlayersManager& GetPlayers() { return m_players; }
    CTextureManager& GetTextures() { return m_textures; }
    CRender& GetRender() { return m_render; }
    // The renderer's metrics from the window's drawable and the screen's canvas scale.
    SRenderViewport GetRenderViewport() const;
    // The window title: "common_window_title", or its "_tarn" text unless "lux" is set.
    std::u16string GetWindowTitle();
    CScreenInfo& GetScreen() { return m_screen; }
    CInputManager& GetInput() { return m_input; }
    CRenderState& GetRenderState() { return m_renderState; }
    // The record of this application's services; InitEngine fills and installs it, the
    // application's end removes it.
    const SEngineServices& GetServices() const { return m_services; }

    // The twelve callback slots, in slot order; an empty slot is skipped.
    std::function<void()> InitCallback;
    std::function<void()> UpdateCallback;
    std::function<void(CRenderState&)> DrawCallback;
    std::function<void()> AfterDrawCallback;
    std::function<void(int)> KeyDownCallback;
    std::function<void(int)> KeyUpCallback;
    std::function<void()> MouseMoveCallback;
    std::function<void(int)> MouseDownCallback;
    std::function<void(int)> MouseUpCallback;
    std::function<void(int)> MouseWheelCallback;
    std::function<void(RenderChangeType)> RenderChangeCallback;
    std::function<void(FocusChangeType)> FocusChangeCallback;

private:
    void OpenSurveyLink();
    void RunBeforeShutdown();
    void ReleaseWarmFontPages();
    void InstallServices();

    bool m_updateEnabled = true;
    std::string m_fontsPath = "xml/fonts.xml";
    std::string m_stringsPath = "xml/strings.xml";
    std::string m_soundsPath;
    std::string m_configPath = "xml/config.xml";
    std::string m_atlasesFolder = "atlases";
    std::string m_editionFile = "edition.xml";
    std::string m_editionsFolder = "xml/editions";
    std::string m_logFolder;
    Vector m_fullscreenSize {1024.0f, 768.0f, 0.0f};
    Vector m_windowedSize {1024.0f, 768.0f, 0.0f};
    Vector m_baseSize {1024.0f, 768.0f, 0.0f};
    Vector m_requestedSize {1024.0f, 768.0f, 0.0f};
    bool m_fullscreen = false;
    bool m_quit = false;
    bool m_paused = false;
    double m_frameTime = 0.0;
    double m_playTime = 0.0;
    CValuesStore m_config;
    CFontManager m_fonts;
    CLocalization m_strings;
    CPlayersManager m_players;
    CSoundManager m_sound;
    // After the sounds: its clips' outputs hold sources of the sound manager.
    std::unique_ptr<platform::TheoraVideoManager> m_videos;
    CTextureManager m_textures;
    CRender m_render;
    CMesh m_canvasMask;
    SRenderViewport m_deviceViewport;
    std::unique_ptr<IOperatingSystem> m_operatingSystem;
    std::unique_ptr<ITimeManager> m_timer;
    // Made by InitEngine once the resource folder is known.
    std::unique_ptr<IFileSystem> m_fileSystem;
    CScreenInfo m_screen;
    CInputManager m_input;
    CRenderState m_renderState;
    CEditionMap m_editionMap;
    std::unique_ptr<CResourceManager> m_resourceManager;
    SEngineServices m_services;
    double m_drawAccumulator = 0.0;
    // The fonts were read beside the window's creation; LoadEngine leaves them.
    bool m_fontsLoaded = false;
    // Font pages decoded beside the window's creation, held until the first frame is drawn so the
    // first scene finds them in the cache.
    std::vector<IResource*> m_warmFontPages;
    float m_drawDue = 0.0f;
    int m_debugBatchLimit = -1;
    std::function<void()> m_beforeShutdown;
    int m_framesThisSecond = 0;
    float m_secondAccumulator = 0.0f;
};

// The video manager's log function: the playback layer's messages are dropped.
void DiscardVideoLog(const std::string& message);

// The one application, set by the program's run.
extern CGameApplication* g_pApplication;

}  // namespace QVX
