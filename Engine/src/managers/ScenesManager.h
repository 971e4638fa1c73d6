#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Vector.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CRender;
class CRenderState;
class CResourceManager;
}  // namespace QVX

namespace QVX::stratum::ui {
class CTextWidget;
}

namespace QVX::stratum::helpers {
class CReplayHelper;
}

namespace QVX::stratum::managers {

// The top of the widget tree: the root, the current scene under it, the statistics text and
// the cursor. Creates scenes by registered name, switches between them, and runs the frame's
// update, drawing and end-of-frame work that the application's callbacks hand it.
class CScenesManager {
public:
    using SceneCreator = std::function<ui::CBaseWidget*()>;
    // Told the new current scene (null for none) after every switch; scripting keeps "g_Scene".
    using SceneChangedHook = std::function<void(ui::CBaseWidget*)>;
    // True hides the system cursor, false shows the arrow.
    using SystemCursorOutput = std::function<void(bool hidden)>;

    // The developer keys, by virtual-key code.
    static constexpr int kKeyShift = 16;
    static constexpr int kKeyReload = 82;
    static constexpr int kKeyReport = 76;
    static constexpr int kKeyForget = 70;
    static constexpr int kKeyConsole = 67;
    static constexpr int kKeyWindowed = 86;
    static constexpr int kKeyStatistics = 192;
    static constexpr int kKeyCursor = 75;

    // Created on first use and kept for the whole run.
    static CScenesManager& GetInstance();
    // The manager once GetInstance has made it, else null: handlers called before the init
    // callback have nothing to forward to.
    static CScenesManager* GetExisting();

    // Tests make their own; the program uses GetInstance. Makes the input replay and hands it
    // the three pointer forwarders below.
    CScenesManager();
    // Releases the tree it made; the registry deletes it at its next flush.
    virtual ~CScenesManager();
    CScenesManager(const CScenesManager&) = delete;
    CScenesManager& operator=(const CScenesManager&) = delete;

    virtual ui::CBaseWidget* GetCursor() { return m_cursor; }
    // The widget drawn at the pointer while the player wants the game's own cursor.
    virtual void SetCursor(ui::CBaseWidget* cursor) { m_cursor = cursor; }

    // Makes the cursor, the root sized to the visible canvas and the hidden statistics text;
    // the registry's flushes queue their clean-up here from now on.
    void Init();
    // A later registration under the same name replaces the creator.
    void RegisterScene(const std::string& name, SceneCreator creator);
    // True when a creator is registered under the name.
    bool HasScene(const std::string& name) const;
    // The creator's new scene; null with an error for a name nobody registered.
    ui::CBaseWidget* CreateScene(const std::string& name);
    // Replaces the current scene at once; the old one is deleted at the frame's end and the
    // resources only it held at the next one. Null leaves no scene.
    void SetScene(ui::CBaseWidget* scene);
    // A scene that cannot be made leaves the current one in place.
    void ChangeScene(const std::string& name);
    // Asks the next frame's end to free the cached resources nobody holds.
    void QueueRequest();

    void Update(float seconds);
    void Draw(CRenderState& state);
    // After the frame was presented: pending tree changes, a requested reload, the queued
    // requests; under the scene mutex, so the loader thread never builds in between.
    void AfterDraw();
    // The tree sees the key first; with "cheats" on, the developer keys act.
    void OnKeyUp(int key);

    // The pointer's way into the tree, in canvas coordinates: offered to the input replay (which
    // records only while recording), then passed to the root. A replay plays back through these.
    ui::ReturnCodes OnMouseMove(const Vector& point);
    ui::ReturnCodes OnMouseDown(const Vector& point, int button);
    ui::ReturnCodes OnMouseUp(const Vector& point, int button);

    void SetSceneChangedHook(SceneChangedHook hook) { m_sceneChanged = std::move(hook); }
    // Replaces the platform's cursor calls (tests record them).
    void SetSystemCursorOutput(SystemCursorOutput output) { m_systemCursor = std::move(output); }
    // Hides the system cursor (true) or shows the arrow (false) through that output.
    void SetSystemCursorHidden(bool hidden) {
        if (m_systemCursor) m_systemCursor(hidden);
    }

    // The one input replay of the run; off unless a test harness turns it on.
    helpers::CReplayHelper& GetReplay() { return *m_replay; }

    ui::CBaseWidget* GetRoot() const { return m_root; }
    ui::CBaseWidget* GetScene() const { return m_scene; }
    ui::CTextWidget* GetStatistics() const { return m_statistics; }
    bool IsReloadRequested() const { return m_reloadRequested; }
    size_t GetRequestCount() const;
    // The last measurement.
    float GetFramesPerSecond() const { return m_framesPerSecond; }
    float GetUpdateAverage() const { return m_updateAverage; }
    float GetDrawAverage() const { return m_drawAverage; }

private:
    void Measure();
    void RefreshStatistics();
    void ServeReload();
    bool IsCustomCursor() const;
    void ToggleCustomCursor();
    void SwitchToWindowed();
    double Now() const;
    static CResourceManager* Cache();

    ui::CBaseWidget* m_root = nullptr;
    ui::CTextWidget* m_statistics = nullptr;
    ui::CBaseWidget* m_scene = nullptr;
    ui::CBaseWidget* m_cursor = nullptr;
    // Every request is null: free the cached resources nobody holds.
    std::deque<void*> m_requests;
    float m_framesPerSecond = 0.0f;
    float m_secondAccumulator = 0.0f;
    float m_updateTimeSum = 0.0f;
    float m_updateCount = 0.0f;
    float m_drawTimeSum = 0.0f;
    float m_drawCount = 0.0f;
    float m_updateAverage = 0.0f;
    float m_drawAverage = 0.0f;
    int32_t m_drawsThisSecond = 0;
    double m_drawStart = 0.0;
    bool m_reloadRequested = false;
    bool m_ownsFlushCallback = false;
    // The renderer of the last draw, whose frame counts the statistics show.
    CRender* m_lastRender = nullptr;
    std::unique_ptr<helpers::CReplayHelper> m_replay;
    std::map<std::string, SceneCreator> m_creators;
    SceneChangedHook m_sceneChanged;
    SystemCursorOutput m_systemCursor;
};

}  // namespace QVX::stratum::managers
