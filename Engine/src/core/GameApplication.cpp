/*
 * Brings up the engine's services in order of need, holds the update and draw steps of a frame,
 * and passes input on to the game's callbacks. InitEngine comes first and builds the file system,
 * cache, configuration and texts without a window; RunEngine then makes the window and device,
 * calls LoadEngine and enters the operating system object's loop. UpdateFrame measures the time
 * step and decides whether a picture is due, and DrawFrame acts on that decision. Teardown goes
 * from users to what they use: the game's hook, videos, sound, then the cache.
 */
#include "core/GameApplication.h"

#include <thread>
#include <utility>

#include "platform/GLRenderDevice.h"

#include "core/OpenAL_AudioInterfaceFactory.h"
#include "core/Random.h"
#include "core/SineTable.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "platform/Window.h"

namespace QVX {

CGameApplication* g_pApplication = nullptr;

void DiscardVideoLog(const std::string& message) { (void)message; }

namespace {

// The single-precision 0.1 widened, as the frame clamp has always used it.
constexpr double kMaxFrameTime = static_cast<double>(0.1f);
// Just under a sixtieth of a second (about 0.0167), so a loop running at 60 steps a second draws
// on each step.
constexpr double kDrawInterval = 0.016;
// UpdateFrame restarts the count at 1 and DrawFrame refuses once it exceeds 60, which leaves 60
// draws until the next restart.
constexpr int kMaxDrawsPerSecond = 60;
constexpr int kSpeedUpKey = 187;

}  // namespace

CGameApplication::CGameApplication()
    : m_operatingSystem(std::make_unique<COperatingSystem>(*this)),
      m_timer(std::make_unique<CTimeManager>()) {
    // The input and render states keep addresses of members; the object cannot be copied or moved,
    // so these hold for its whole life.
    m_input.SetScreen(&m_screen, &m_requestedSize);
    m_renderState.SetRender(&m_render);
}

CGameApplication::~CGameApplication() {
    // Does nothing when RunEngine has already run the hook; otherwise this is its last chance
    // while the services still stand.
    RunBeforeShutdown();
    if (g_pApplication == this) g_pApplication = nullptr;
    // The installed record is a member of this object, so it must not stay installed past this
    // point; a record installed by another application is left alone.
    if (&SEngineServices::Get() == &m_services) SEngineServices::Install(nullptr);
    // Clips still alive give their sources back before the sound manager closes.
    m_videos.reset();
    m_sound.Shutdown();
    // The cache reads through the file system, so it goes first.
    m_resourceManager.reset();
}

CValuesStore* CGameApplication::GetConfig() { return g_pApplication ? &g_pApplication->m_config : nullptr; }

// Inside the class the plain name GetLog means this member, which gives null until g_pApplication
// is set. That is why the methods here write ::QVX::GetLog() when they need the logger itself.
CLogger* CGameApplication::GetLog() { return g_pApplication ? &::QVX::GetLog() : nullptr; }

ITimeManager* CGameApplication::GetTimeManager() { return g_pApplication ? g_pApplication->m_timer.get() : nullptr; }

CLocalization* CGameApplication::GetLocalization() { return g_pApplication ? &g_pApplication->m_strings : nullptr; }

CSoundManager* CGameApplication::GetSoundManager() { return g_pApplication ? &g_pApplication->m_sound : nullptr; }

CRender* CGameApplication::GetRenderer() { return g_pApplication ? &g_pApplication->m_render : nullptr; }

CTextureManager* CGameApplication::GetTextureManager() { return g_pApplication ? &g_pApplication->m_textures : nullptr; }

CPlayersManager* CGameApplication::GetPlayersManager() { return g_pApplication ? &g_pApplication->m_players : nullptr; }

CResourceManager* CGameApplication::GetResourceManager() {
    return g_pApplication ? g_pApplication->m_resourceManager.get() : nullptr;
}

// Each step feeds the next: the screen names the resource folder, the file system and the cache
// are built on it, the edition map is read through the cache, and the configuration then supplies
// the names that make up the log folder.
bool CGameApplication::InitEngine() {
    InitSineTable();
    m_screen.Init();
    const std::string resources = m_screen.GetResourceFolderUtf8();
    // Relative paths of the run resolve in the resource folder; the game writes nothing there.
    if (m_screen.HasResourceFolder() && !platform::ChangeFolder(resources))
        ::QVX::GetLog().WriteError("cannot enter the resource folder " + resources);
    auto files = std::make_unique<CFileSystem>(&m_editionMap, resources, m_screen.GetGeneratedFolder());
    // m_fileSystem is typed as the interface, so this reference keeps the concrete type at hand
    // for Init below. The move transfers ownership only; the object stays where it is.
    CFileSystem& fileSystem = *files;
    m_fileSystem = std::move(files);
    m_resourceManager = std::make_unique<CResourceManager>(*m_fileSystem, &m_textures);
    // The edition comes first: the pack's own name may be remapped.
    m_editionMap.Init(*m_resourceManager, m_editionFile, m_editionsFolder);
    fileSystem.Init();
    m_config.LoadFromFile(m_configPath, *m_resourceManager);
    m_resourceManager->ReleaseUnused();
    bool useLog = false;
    m_config.GetBool("use_log", useLog);
    std::string company, product, publisher;
    m_config.GetString("company_name", company);
    m_config.GetString("product_name", product);
    m_config.GetString("publisher_name", publisher);
    m_logFolder = GetUserStateFolder(company, product, publisher);
    // The folder is recorded even when no log is opened, and the file name is appended directly,
    // so the folder has to end in a slash.
    if (useLog) ::QVX::GetLog().Open(m_logFolder + "log.html");
    m_strings.Init(m_resourceManager.get(), m_fileSystem.get(), &m_config);
    m_strings.Load(m_stringsPath);
    InstallServices();
    return true;
}

// Gathers pointers to the services into one record. The videos are not set here because LoadEngine
// makes them later, and SetTimer updates the timer entry itself when the clock is replaced.
void CGameApplication::InstallServices() {
    m_services.cache = m_resourceManager.get();
    m_services.files = m_fileSystem.get();
    m_services.editions = &m_editionMap;
    m_services.textures = &m_textures;
    m_services.render = &m_render;
    m_services.fonts = &m_fonts;
    m_services.strings = &m_strings;
    m_services.sounds = &m_sound;
    m_services.input = &m_input;
    m_services.canvasSize = &m_requestedSize;
    m_services.timer = m_timer.get();
    m_services.frameTime = &m_frameTime;
    SEngineServices::Install(&m_services);
}

bool CGameApplication::RunEngine() {
    m_requestedSize = m_windowedSize;
    m_screen.SetViewport(m_windowedSize, m_baseSize, m_requestedSize);
    // The audio library starts and the fonts are read, their pages decoded, while the display and
    // GL libraries load (none of it needs the GL context); joined before the rest of the engine loads.
    std::thread early;
    // The thread works on the sound manager, the fonts and the cache, so this thread must leave
    // those alone until the join.
    if (m_resourceManager)
        early = std::thread([this] {
            m_sound.OpenDeviceEarly();
            ReadFonts();
        });
    const bool windowMade = m_operatingSystem->CreateMainWindow();
    // Joined before the failure return as well: destroying a std::thread that is still joinable
    // ends the program.
    if (early.joinable()) early.join();
    if (!windowMade) return false;
    m_timer->Init();
    // Going through long long lets a time beyond unsigned's range wrap; converting such a floating
    // value directly would be undefined.
    SeedRand15(static_cast<unsigned>(static_cast<long long>(m_timer->GetTime())));
    if (platform::CWindow* window = m_operatingSystem->GetWindow()) {
        auto device = std::make_shared<platform::CGLRenderDevice>();
        device->SetProgramCache(platform::CProgramBinaryCache(platform::CProgramBinaryCache::DefaultFolder()));
        // Holds a plain pointer to the window, so nothing may be presented after the window is
        // gone.
        device->SetPresentCallback([window] { window->Swap(); });
        // Looks up RenderChangeCallback at the time of the call, so the game can set or replace it
        // after the device exists.
        m_render.SetRenderChangeCallback([this](int type) {
            if (RenderChangeCallback) RenderChangeCallback(static_cast<RenderChangeType>(type));
        });
        m_render.SetCheatsSource([this] { return IsCheats(); });
        m_render.SetDebugBatchLimitSource([this] { return m_debugBatchLimit; });
        // Remembered so that DrawFrame can tell when the window's metrics have moved away from the
        // device's.
        m_deviceViewport = GetRenderViewport();
        if (!m_render.Create(device, m_deviceViewport))
            ::QVX::GetLog().WriteError("the window has no usable GL 3.3 device");
        // Images the device could not hold are refused when decoded; 0 (no device) keeps the default.
        m_textures.SetMaxTextureSide(device->GetMaxTextureSide());
        // The pages were decoded before the device said how large a texture it holds.
        for (IResource* page : m_warmFontPages)
            if (auto* texture = dynamic_cast<CTextureResource*>(page)) m_textures.RefuseOversized(*texture);
    }
    // Runs after the device has reported its texture limit, so the atlases are loaded with that
    // limit in place.
    LoadEngine();
    m_operatingSystem->Run();
    RunBeforeShutdown();
    // Sounds hold cache references, so they go before the cache does.
    m_sound.Shutdown();
    return true;
}

void CGameApplication::RunBeforeShutdown() {
    // The slot is emptied before the hook is called, so the hook runs once although both RunEngine
    // and the destructor come here, and a hook that leads back here finds nothing to run.
    if (auto hook = std::exchange(m_beforeShutdown, nullptr)) hook();
}

std::u16string CGameApplication::GetWindowTitle() {
    bool lux = false;
    m_config.GetBool("lux", lux);
    return m_strings.GetText(lux ? "common_window_title" : "common_window_title_tarn");
}

// Combines the canvas scale with the ratio of drawable to window size. A 1024x768 window with a
// 2048x1536 drawable has a ratio of 2, so a canvas scale of 1.5 becomes 3.
SRenderViewport CGameApplication::GetRenderViewport() const {
    SRenderViewport v;
    int w = 0, h = 0;
    if (platform::CWindow* window = m_operatingSystem->GetWindow()) window->GetDrawableSize(w, h);
    // Without a window, or with one that reports no size, the screen's own size is used and the
    // ratio below comes out as 1 for whole sizes.
    if (w <= 0 || h <= 0) {
        w = static_cast<int>(m_screen.GetSize().x);
        h = static_cast<int>(m_screen.GetSize().y);
    }
    v.backBufferWidth = static_cast<float>(w);
    v.backBufferHeight = static_cast<float>(h);
    // A high-DPI drawable is larger than the window; the canvas scale follows it.
    const float dpiX = m_screen.GetSize().x > 0 ? static_cast<float>(w) / m_screen.GetSize().x : 1.0f;
    const float dpiY = m_screen.GetSize().y > 0 ? static_cast<float>(h) / m_screen.GetSize().y : 1.0f;
    v.scaleX = m_screen.GetScale().x * dpiX;
    v.scaleY = m_screen.GetScale().y * dpiY;
    v.scaledCanvasHeight = m_screen.GetScaledCanvasSize().y * dpiY;
    return v;
}

void CGameApplication::LoadEngine() {
    m_textures.Init();
    if (m_resourceManager) {
        // Reading the flag also clears it: fonts read ahead are skipped once, and a later
        // LoadEngine reads the list again.
        if (!std::exchange(m_fontsLoaded, false)) {
            m_fonts.Init(m_resourceManager.get());
            m_fonts.LoadFonts(m_fontsPath);
        }
        m_textures.LoadAtlases(*m_fileSystem, *m_resourceManager, m_atlasesFolder);
        IOperatingSystem* os = m_operatingSystem.get();
        m_sound.Init(m_resourceManager.get(), [os] { return os->IsForeground(); });
        if (!m_soundsPath.empty()) m_sound.LoadSounds(m_soundsPath);
    }
    // Comes after the sound manager's Init, since the audio factory given to the videos works on
    // that manager.
    m_videos = std::make_unique<platform::TheoraVideoManager>();
    m_videos->SetLogFunction(DiscardVideoLog);
    m_videos->SetAudioInterfaceFactory(std::make_unique<OpenAL_AudioInterfaceFactory>(&m_sound));
    m_services.videos = m_videos.get();
    LoadPlayers();
    ::QVX::GetLog().WriteSuccess("Complete loading engine!");
    ::QVX::GetLog().WriteInfo("Starting load game code!");
    // Comes last so that the game's own loading finds fonts, sounds, videos and players in place.
    if (InitCallback) InitCallback();
}

void CGameApplication::LoadPlayers() {
    std::string company, product, publisher;
    m_config.GetString("company_name", company);
    m_config.GetString("product_name", product);
    m_config.GetString("publisher_name", publisher);
    bool useDefaultPlayer = false;
    m_config.GetBool("use_default_player", useDefaultPlayer);
    // These functions are how a profile's settings reach the cursor, the window and the sound
    // groups. They are installed before LoadAll because loading applies the current profile.
    SPlayerSettingsOutput output;
    output.setCustomCursor = [](bool custom) {
        if (custom) platform::HideSystemCursor();
        else platform::ResetSystemCursor();
    };
    output.setWindowMode = [this](bool fullscreen) { SetWindowMode(fullscreen); };
    output.setGroupVolume = [this](float volume, const std::string& group) { m_sound.SetGroupVolume(volume, group); };
    m_players.SetSettingsOutput(std::move(output));
    m_players.SetUseDefaultPlayer(useDefaultPlayer);
    m_players.SetSaveFolder(company, product, publisher);
    m_players.LoadAll();
    // A separate pass after LoadAll, so each hook runs with all profiles already read. It relies
    // on GetPlayer giving a player for each slot below the count.
    for (int slot = 0; slot < m_players.GetSlotCount(); ++slot) m_players.GetPlayer(slot)->AfterLoad();
}

void CGameApplication::UpdateFrame() {
    m_frameTime = m_timer->GetDeltaSeconds();
    // A clock read across a pause or a backward step must not move the game by much.
    if (m_frameTime > kMaxFrameTime) m_frameTime = kMaxFrameTime;
    // Written as a negation so that NaN, which passes the upper clamp untouched, also becomes 0.
    if (!(m_frameTime >= 0.0)) m_frameTime = 0.0;

    // Steps of 0.010 s add up to 0.010 (no draw) and then 0.020, which reaches 0.016 and makes a
    // draw due. The sum restarts at 0, dropping the extra 0.004, so a long step does not cause
    // several draws in a row.
    m_drawAccumulator += m_frameTime;
    if (m_drawAccumulator < kDrawInterval) {
        m_drawDue = 0.0f;
    } else {
        m_drawDue = 1.0f;
        m_drawAccumulator = 0.0;
    }
    // The developer speed-up: play time only, the draw gate above has seen the real time.
    if (IsCheats() && m_input.IsKeyDown(kSpeedUpKey)) m_frameTime *= 10.0;

    // This second is measured in game time, after the speed-up, so the draw count restarts ten
    // times as often while the speed-up key is held.
    m_secondAccumulator += static_cast<float>(m_frameTime);
    if (m_secondAccumulator >= 1.0f) {
        m_secondAccumulator = 0.0f;
        m_framesThisSecond = 1;
    }
    // Play time and sound advance even with updates disabled; the game's callback alone is held
    // back, and it sees the play time with this step included.
    m_playTime += m_frameTime;
    m_sound.Update();
    if (m_updateEnabled && UpdateCallback) UpdateCallback();
}

void CGameApplication::DrawFrame() {
    // The decision comes from the last UpdateFrame, so drawing without an update in between
    // repeats it; the count is what still limits such draws.
    if (m_drawDue == 0.0f || m_framesThisSecond > kMaxDrawsPerSecond) return;
    ++m_framesThisSecond;
    if (m_render.HasDevice()) {
        // A resize or a mode switch changed the metrics: the device follows.
        const SRenderViewport now = GetRenderViewport();
        if (now.backBufferWidth != m_deviceViewport.backBufferWidth ||
            now.backBufferHeight != m_deviceViewport.backBufferHeight || now.scaleX != m_deviceViewport.scaleX ||
            now.scaleY != m_deviceViewport.scaleY) {
            m_deviceViewport = now;
            m_render.CreateDevice(now);
        }
    }
    m_render.BeginFrame();
    // Nothing outside the visible canvas is drawn: the letterbox stays black. A canvas that
    // fills the window needs no mask, and the driver then tests no stencil for every pixel.
    const bool masked = !m_screen.VisibleCanvasFillsWindow();
    if (masked) {
        m_render.BeginStencilMask();
        m_canvasMask.DrawRect(m_render, nullptr, STransform(), m_screen.GetCanvasSize());
        m_render.ApplyStencilMask();
    }
    if (DrawCallback) {
        // Each frame starts from depth 0 and the identity matrix, so a transform left behind by
        // the previous callback does not carry over.
        m_renderState.SetDepth(0);
        m_renderState.LoadMatrix(Matrix3::Identity());
        m_renderState.PushMatrix();
        DrawCallback(m_renderState);
    }
    // Uses the answer taken before drawing, so the mask is ended exactly when it was begun, even
    // if the callback changed the canvas.
    if (masked) m_render.EndStencilMask();
    m_render.EndFrame();
    if (AfterDrawCallback) AfterDrawCallback();
    // Has work on the first drawn frame only; after that the list is empty.
    ReleaseWarmFontPages();
}

void CGameApplication::ReadFonts() {
    if (!m_resourceManager) return;
    m_fonts.Init(m_resourceManager.get());
    m_fonts.LoadFonts(m_fontsPath);
    m_fontsLoaded = true;
    // Each fetch adds one entry to be released later, so two fonts sharing a page fetch it twice
    // and release it twice.
    for (const auto& [name, font] : m_fonts.GetFonts())
        if (!font.GetTexturePath().empty())
            m_warmFontPages.push_back(m_resourceManager->GetResource(font.GetTexturePath()));
}

// Hands back what ReadFonts fetched. Clearing the list is what keeps a second call from releasing
// the same pages again.
void CGameApplication::ReleaseWarmFontPages() {
    if (m_resourceManager)
        for (IResource* page : m_warmFontPages) m_resourceManager->ReleaseResource(page);
    m_warmFontPages.clear();
}

void CGameApplication::QuitApplication() {
    if (m_quit) return;
    // Set before saving, so a call that arrives while the profiles are being saved returns at
    // once.
    m_quit = true;
    m_players.SaveAll();
    bool survey = false;
    m_config.GetBool("survey", survey);
    if (survey) OpenSurveyLink();
}

void CGameApplication::OpenSurveyLink() {
    if (!m_resourceManager) return;
    IResource* resource = m_resourceManager->GetResource("../link.xml");
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    // Copied into a string because the attribute's text belongs to the document, which is released
    // on the next line.
    const std::string link = xml ? xml->GetRoot().attribute("link").as_string() : "";
    if (resource) m_resourceManager->ReleaseResource(resource);
    if (link.empty()) return;
    if (!platform::IsOpenableLink(link)) {
        ::QVX::GetLog().WriteError("survey link refused (only http and https links are opened): " + link);
        return;
    }
    if (!platform::OpenLink(link)) ::QVX::GetLog().WriteError("cannot start xdg-open for " + link);
}

void CGameApplication::SetWindowMode(bool fullscreen) {
    m_fullscreen = fullscreen;
    // The input state and the services record hold the address of m_requestedSize, so both see the
    // new size without being told, already before the window switches.
    m_requestedSize = fullscreen ? m_fullscreenSize : m_windowedSize;
    m_operatingSystem->SetFullscreen(fullscreen);
}

void CGameApplication::RaiseWindow() {
    if (platform::CWindow* window = m_operatingSystem->GetWindow()) window->RestoreAndRaise();
}

// Asks the configuration on each call, so a changed "cheats" value takes effect at once.
bool CGameApplication::IsCheats() const {
    bool cheats = false;
    m_config.GetBool("cheats", cheats);
    return cheats;
}

void CGameApplication::RaiseKeyDown(int key, char16_t typed) {
    m_input.BeginKeyPress();
    if (typed) m_input.SetInputChar(typed);
    if (KeyDownCallback) KeyDownCallback(key);
    m_input.SetKeyDown(key, true);
}

void CGameApplication::RaiseKeyUp(int key) {
    HandleKeyUp(key);
    m_input.SetKeyDown(key, false);
}

void CGameApplication::HandleKeyUp(int key) {
    // The batch limit keys work with or without cheats.
    if (key == 116) m_debugBatchLimit = -1;
    else if (key == 117) m_debugBatchLimit = m_debugBatchLimit > -1 ? m_debugBatchLimit - 1 : -1;
    else if (key == 118) ++m_debugBatchLimit;
    if (KeyUpCallback) KeyUpCallback(key);
}

void CGameApplication::RaiseMouseDown(int button) {
    // Calling an empty std::function throws, so each of these entries tests its slot first.
    if (MouseDownCallback) MouseDownCallback(button);
}

void CGameApplication::RaiseMouseUp(int button) {
    if (MouseUpCallback) MouseUpCallback(button);
}

void CGameApplication::RaiseMouseWheel(int notches) {
    if (MouseWheelCallback) MouseWheelCallback(notches);
}

void CGameApplication::RaiseFocusLost() {
    if (FocusChangeCallback) FocusChangeCallback(FOCUS_LOST);
}

void CGameApplication::RaiseFocusGained() {
    if (FocusChangeCallback) FocusChangeCallback(FOCUS_GAINED);
}

}  // namespace QVX
