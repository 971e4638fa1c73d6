/*
 * Drives the widget tree through each frame: Update advances the replay and the tree, Draw renders
 * the tree and the cursor, and AfterDraw applies what has to wait until drawing is over. A reload
 * asked for by key and the queued cache clean-ups are only noted when requested and carried out
 * there. Init has to run before a scene can be set, as scenes hang under the root it makes. Update
 * and Draw also add up counts and times, which become the statistics about once a second. Drawing,
 * the end-of-frame work and the request queue take the scene mutex; Update itself does not.
 */
#include "managers/ScenesManager.h"

#include <sstream>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "helpers/ReplayHelper.h"
#include "managers/SceneMutex.h"
#include "managers/WidgetRegistry.h"
#include "platform/Processes.h"
#include "platform/Window.h"
#include "ui/CursorWidget.h"
#include "ui/TextWidget.h"

namespace QVX::stratum::managers {

namespace {

// RefreshStatistics fills the slots from left to right, so their order here must match the order
// of its calls.
const char16_t* const kStatisticsTemplate =
    u"Draw Calls: %s\nPoly Count: %s\nFPS: %s\nMemory: %smb\nUpdate: %s\nDraw: %s";
constexpr float kStatisticsScale = 0.75f;
constexpr float kWindowedNarrow = 1024.0f;
constexpr float kWindowedWide = 1366.0f;
constexpr float kWindowedHeight = 768.0f;

CScenesManager* g_instance = nullptr;

std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Replaces the first "%s" left in the text; a template with fewer slots keeps the rest out.
void FillSlot(std::u16string& text, size_t& from, const std::string& value) {
    const size_t at = text.find(u"%s", from);
    if (at == std::u16string::npos) return;
    const std::u16string wide = Utf8ToUtf16(value);
    text.replace(at, 2, wide);
    from = at + wide.size();
}

void MakeSceneLike(ui::CBaseWidget* widget) {
    widget->SetUpdatable(true);
    widget->SetCatchTouch(true);
    widget->SetCatchKeyboard(true);
}

}  // namespace

CScenesManager& CScenesManager::GetInstance() {
    // Never destroyed: widgets and callbacks may reach it until the process ends.
    if (!g_instance) g_instance = new CScenesManager();
    return *g_instance;
}

CScenesManager* CScenesManager::GetExisting() { return g_instance; }

CScenesManager::CScenesManager() : m_replay(std::make_unique<helpers::CReplayHelper>()) {
    m_replay->SetMouseUpCallback([this](const Vector& p, int button) { OnMouseUp(p, button); });
    m_replay->SetMouseDownCallback([this](const Vector& p, int button) { OnMouseDown(p, button); });
    m_replay->SetMouseMoveCallback([this](const Vector& p) { OnMouseMove(p); });
    m_systemCursor = [](bool hidden) {
        if (hidden)
            platform::HideSystemCursor();
        else
            platform::ResetSystemCursor();
    };
}

CScenesManager::~CScenesManager() {
    // A manager that never ran Init installed no callback and must not clear another's.
    if (m_ownsFlushCallback) CWidgetRegistry::GetInstance().SetFlushCallback(nullptr);
    if (m_cursor) m_cursor->Destroy();
    // The scene and the statistics text are children of the root, so they are not destroyed
    // separately.
    if (m_root) m_root->Destroy();
}

CResourceManager* CScenesManager::Cache() { return SEngineServices::Get().cache; }

// Without an application the clock stands at 0, so measured durations come out as 0.
double CScenesManager::Now() const { return g_pApplication ? g_pApplication->GetTimer().GetTime() : 0.0; }

void CScenesManager::Init() {
    // The root marks the manager as initialised; a second call would otherwise replace the tree
    // and lose the first one.
    if (m_root) return;
    // The cursor's upper left corner is the pointer's point.
    m_cursor = ui::CCursorWidget::Create();
    m_cursor->SetHotSpot(HS_UL, Vector(0.0f, 0.0f, 0.0f));

    m_root = ui::CBaseWidget::Create();
    m_root->SetName("root");
    m_root->SetSize(g_pApplication ? g_pApplication->GetScreen().GetCanvasSize() : Vector());
    MakeSceneLike(m_root);

    const CFontManager* fonts = SEngineServices::Get().fonts;
    // Takes the first font in the container's order. The pointer leads into the font manager's own
    // storage, so that entry must stay alive as long as the text uses it.
    const CFont* font = fonts && !fonts->GetFonts().empty() ? &fonts->GetFonts().begin()->second : nullptr;
    // A missing font does not stop Init: the text widget is still made, so later code can use
    // m_statistics.
    if (!font) SEngineServices::ReportMissing("font", "the statistics text shows nothing");
    m_statistics = ui::CTextWidget::Create(kStatisticsTemplate, font);
    m_statistics->SetName("statistics");
    m_statistics->SetVisible(false);
    m_statistics->SetAnchor(HS_UL);
    m_statistics->SetHotSpot(HS_UL, Vector(0.0f, 0.0f, 0.0f));
    m_statistics->SetScaleOne(kStatisticsScale);
    m_root->AddChild(m_statistics);

    // What the registry's flushes gave back is freed at the next frame's end.
    CWidgetRegistry::GetInstance().SetFlushCallback([this] { QueueRequest(); });
    m_ownsFlushCallback = true;
}

void CScenesManager::RegisterScene(const std::string& name, SceneCreator creator) {
    m_creators[name] = std::move(creator);
}

bool CScenesManager::HasScene(const std::string& name) const {
    auto it = m_creators.find(name);
    // An empty creator counts as no scene, matching the test in CreateScene.
    return it != m_creators.end() && it->second;
}

ui::CBaseWidget* CScenesManager::CreateScene(const std::string& name) {
    auto it = m_creators.find(name);
    if (it == m_creators.end() || !it->second) {
        GetLog().WriteError("no scene is registered as '" + name + "'; the current scene stays");
        return nullptr;
    }
    return it->second();
}

void CScenesManager::SetScene(ui::CBaseWidget* scene) {
    if (!m_root) {
        GetLog().WriteError("a scene was set before the scenes manager was initialised; it is dropped");
        // The caller has handed the scene over, so a rejected one is destroyed here rather than
        // leaked.
        if (scene) scene->Destroy();
        return;
    }
    // Setting the current scene again would destroy the very object that is about to be kept. Null
    // passes through, as that is how the current scene is removed.
    if (scene && scene == m_scene) return;
    if (m_scene) {
        // Off the root at once, so not even a switch made during the update draws it again.
        m_root->RemoveChild(m_scene);
        m_scene->Destroy();
        // Runs when the old scene is really deleted. Until then it still holds its resources, and
        // releasing the cache now would not free them.
        m_scene->SetDestroyCallback([] {
            if (CResourceManager* cache = Cache()) cache->ReleaseUnused();
        });
    }
    // Assigned before the hook runs, so code called from there already gets the new scene from
    // GetScene.
    m_scene = scene;
    if (!scene) return;
    MakeSceneLike(scene);
    m_root->AddChild(scene);
    if (m_sceneChanged) m_sceneChanged(scene);
    // The scene was added after the statistics text and would otherwise cover it.
    m_statistics->BringToFront();
}

void CScenesManager::ChangeScene(const std::string& name) {
    if (ui::CBaseWidget* scene = CreateScene(name)) SetScene(scene);
}

void CScenesManager::QueueRequest() {
    // The calling thread may already hold the mutex, for instance inside AfterDraw, which works
    // because it is recursive.
    std::lock_guard<std::recursive_mutex> lock(SceneMutex);
    m_requests.push_back(nullptr);
}

size_t CScenesManager::GetRequestCount() const {
    std::lock_guard<std::recursive_mutex> lock(SceneMutex);
    return m_requests.size();
}

void CScenesManager::Update(float seconds) {
    // Before the tree: a replayed event meets it after as many updates as the recorded one did.
    m_replay->Update(seconds);
    // The clock starts after the replay's step, so replaying does not count as update time.
    const double start = Now();
    if (m_root) m_root->Update(seconds);
    m_secondAccumulator += seconds;
    m_updateCount += 1.0f;
    // Steps of 0.3 reach 0.3, 0.6, 0.9 and 1.2, so the fourth one triggers the measurement.
    if (m_secondAccumulator >= 1.0f) {
        Measure();
        RefreshStatistics();
    }
    // After the statistics, so rebuilding their text counts as update time.
    m_updateTimeSum += static_cast<float>(Now() - start);
}

void CScenesManager::Measure() {
    // This is the plain count of draws since the last measurement.
    m_framesPerSecond = static_cast<float>(m_drawsThisSecond);
    // A second without a draw (or an update) measures 0, not 0 / 0.
    m_updateAverage = m_updateCount > 0.0f ? m_updateTimeSum / m_updateCount : 0.0f;
    // For example, 60 draws taking 0.12 in total average 0.002.
    m_drawAverage = m_drawCount > 0.0f ? m_drawTimeSum / m_drawCount : 0.0f;
    // The excess over the second is dropped, not carried into the next one.
    m_secondAccumulator = 0.0f;
    m_updateCount = m_drawCount = 0.0f;
    m_updateTimeSum = m_drawTimeSum = 0.0f;
    m_drawsThisSecond = 0;
}

void CScenesManager::RefreshStatistics() {
    // Measuring goes on while the text is hidden, but the text is not rebuilt. Once switched on,
    // it keeps its old content until the next measurement.
    if (!m_statistics || !m_statistics->IsVisible()) return;
    // Starts from the template each time, since the text shown last has no slots left to fill.
    std::u16string text = m_statistics->GetTemplateText();
    size_t from = 0;
    const int drawCalls = m_lastRender ? m_lastRender->GetLastFrameDrawCalls() : 0;
    const int triangles = m_lastRender ? m_lastRender->GetLastFrameTriangles() : 0;
    FillSlot(text, from, std::to_string(drawCalls));
    FillSlot(text, from, std::to_string(triangles));
    FillSlot(text, from, FloatText(m_framesPerSecond));
    // The shift turns bytes into whole megabytes: 157286400 >> 20 is 150.
    FillSlot(text, from, std::to_string(platform::GetWorkingSetBytes() >> 20));
    FillSlot(text, from, FloatText(m_updateAverage));
    FillSlot(text, from, FloatText(m_drawAverage));
    m_statistics->SetText(text);
}

bool CScenesManager::IsCustomCursor() const {
    // With no application or no current player the answer is false, and Draw leaves the cursor
    // out.
    if (!g_pApplication) return false;
    const CBasePlayer* player = g_pApplication->GetPlayers().GetCurrentPlayer();
    return player && player->IsCustomCursor();
}

void CScenesManager::Draw(CRenderState& state) {
    ++m_drawsThisSecond;
    m_drawStart = Now();
    // Update gets no render state, so the renderer is remembered here for its frame counts. It is
    // not owned and must outlive its use in RefreshStatistics.
    m_lastRender = state.GetRender();
    {
        // The inner block releases the lock before the player and the input are asked about the
        // cursor.
        std::lock_guard<std::recursive_mutex> lock(SceneMutex);
        if (m_root) m_root->DrawTree(state);
    }
    if (m_cursor && IsCustomCursor()) {
        // Last and in canvas coordinates, above everything the tree drew.
        state.SetDepth(0);
        state.LoadMatrix(Matrix3::Identity());
        state.PushMatrix();
        // Placed at each draw, so the cursor follows the pointer even when no move event reached
        // the tree. IsCustomCursor has already made sure the application exists.
        m_cursor->SetPosition(g_pApplication->GetInput().GetMousePosition());
        std::lock_guard<std::recursive_mutex> lock(SceneMutex);
        m_cursor->DrawTree(state);
    }
    m_drawCount += 1.0f;
    // The time includes any wait for the scene mutex, so a busy loader thread shows up as slower
    // drawing.
    m_drawTimeSum += static_cast<float>(Now() - m_drawStart);
}

void CScenesManager::AfterDraw() {
    std::lock_guard<std::recursive_mutex> lock(SceneMutex);
    // Pending deletions go first, so the clean-ups below can free what the deleted widgets held.
    if (m_root) m_root->ApplyPendingChanges();
    if (m_reloadRequested) ServeReload();
    while (!m_requests.empty()) {
        const void* request = m_requests.front();
        // Taken off before it is served; a request added by this thread while the loop runs is
        // served in the same pass.
        m_requests.pop_front();
        if (!request)
            if (CResourceManager* cache = Cache()) cache->ReleaseUnused();
    }
}

void CScenesManager::ServeReload() {
    // Cleared first, so a reload asked for during the rebuild is kept for the next frame.
    m_reloadRequested = false;
    if (!m_scene) return;
    CResourceManager* cache = Cache();
    if (cache) cache->ReleaseUnused();
    if (g_pApplication) {
        // Configuration and strings are read before the scene is rebuilt, so its Init already
        // works with the new ones.
        if (cache) g_pApplication->GetConfigStore().LoadFromFile(g_pApplication->GetConfigPath(), *cache);
        g_pApplication->GetStrings().Load(g_pApplication->GetStringsPath());
    }
    // The scene object stays and builds itself again.
    m_scene->DestroyChildren();
    // Releasing between dropping the children and Init lets resources nobody holds any more be
    // loaded afresh instead of coming from the cache.
    if (cache) cache->ReleaseUnused();
    m_scene->Init();
    m_scene->Reload();
    // The scene's own Init may have reset these flags, without which the root's walks would pass
    // it by.
    MakeSceneLike(m_scene);
}

void CScenesManager::OnKeyUp(int key) {
    // The tree's answer is ignored, so a developer key acts even when a widget has handled it.
    if (m_root) m_root->OnKeyUp(key);
    CGameApplication* app = g_pApplication;
    if (!app || !app->IsCheats()) return;
    if (key == kKeyStatistics) {
        if (m_statistics) m_statistics->SetVisible(!m_statistics->IsVisible());
        return;
    }
    // The statistics key above works alone; the keys below need Shift held as well.
    if (!app->GetInput().IsKeyDown(kKeyShift)) return;
    switch (key) {
        case kKeyReload:
            // Only a flag is set, because the rebuild has to run under the scene mutex in
            // AfterDraw.
            if (m_scene) m_reloadRequested = true;
            break;
        case kKeyReport:
            if (CResourceManager* cache = Cache()) cache->PrintReport();
            break;
        case kKeyForget:
            if (CResourceManager* cache = Cache()) cache->ForgetAll();
            break;
        case kKeyConsole:
            // The game's output already goes to the terminal it was started from.
            break;
        case kKeyWindowed:
            SwitchToWindowed();
            break;
        case kKeyCursor:
            ToggleCustomCursor();
            break;
        default:
            break;
    }
}

void CScenesManager::SwitchToWindowed() {
    CGameApplication* app = g_pApplication;
    Vector size = app->GetWindowedSize();
    // Switches between two widths: 1024 becomes 1366, and any other width, 1366 or 1600 alike,
    // becomes 1024. The exact comparison works because the narrow width is stored from this same
    // constant.
    size.x = size.x == kWindowedNarrow ? kWindowedWide : kWindowedNarrow;
    size.y = kWindowedHeight;
    // The size is stored before the mode changes, so the switch to a window can use it.
    app->SetWindowedSize(size);
    app->SetWindowMode(false);
}

void CScenesManager::ToggleCustomCursor() {
    // Relies on OnKeyUp having checked that the application exists.
    CBasePlayer* player = g_pApplication->GetPlayers().GetCurrentPlayer();
    if (!player) return;
    const bool custom = !player->IsCustomCursor();
    player->SetCustomCursor(custom);
    // The two cursors take turns: the system's is hidden exactly when the game's own is made
    // visible.
    if (m_systemCursor) m_systemCursor(custom);
    if (m_cursor) {
        m_cursor->SetVisible(custom);
        m_cursor->SetPosition(g_pApplication->GetInput().GetMousePosition());
    }
}

ui::ReturnCodes CScenesManager::OnMouseMove(const Vector& point) {
    m_replay->OnMouseMove(point);
    // Before Init there is no root, so the event reaches only the replay and counts as not
    // handled; the two handlers below do the same.
    return m_root ? m_root->OnMouseMove(point) : ui::ReturnCodes_NotHandled;
}

ui::ReturnCodes CScenesManager::OnMouseDown(const Vector& point, int button) {
    m_replay->OnMouseDown(point, button);
    return m_root ? m_root->OnMouseDown(point, button) : ui::ReturnCodes_NotHandled;
}

ui::ReturnCodes CScenesManager::OnMouseUp(const Vector& point, int button) {
    m_replay->OnMouseUp(point, button);
    return m_root ? m_root->OnMouseUp(point, button) : ui::ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::managers
