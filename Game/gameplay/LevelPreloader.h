#pragma once
#include <cstdint>
#include <string>

#include "core/Vector.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CTextWidget;
}

// The cover over the in-game scene while its level is built: the level number, a sketch of the
// level and a fact. The pointer is hidden until the level is built; then a prompt pulses and the
// level stands still until a release closes the cover (a mouse release runs the level script's
// "before_start_level" first, a key release does not). It fades out and destroys itself.
class CLevelPreloader : public QVX::stratum::ui::CBaseWidget {
public:
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    static constexpr const char* kLayoutPath = "xml/screens/game/preloader.xml";
    static constexpr const char* kSketchFolder = "images/level_preloader/sketches/";
    static constexpr const char* kLuxSketchFolder = "images/lux/level_preloader/";
    static constexpr int32_t kLayer = 100000;
    static constexpr int kLoadingTag = 1000;
    static constexpr int kFactTag = 1001;
    static constexpr int kPromptTag = 1002;
    static constexpr int kLevelNumberTag = 1003;
    static constexpr int kSketchFrameTag = 1005;
    // R: under "cheats" the developer keys' reload, which must not close the cover.
    static constexpr int kKeyReload = 82;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kPulseSeconds = 0.4f;

    static CLevelPreloader* Create();
    // The sketch of a level: the lux set's folder or the standard one.
    static std::string SketchPath(int32_t levelId, bool lux);

    // Hides both pointers, loads the layout, picks a fact, makes the prompt transparent.
    void Init() override;
    // The first "%s" of the level number text becomes the id; the sketch goes into 1005.
    void SetLevel(int32_t levelId, bool lux);
    // The indicator fades out, the prompt in and then pulses; the pointer comes back.
    void OnLevelBuilt();
    void SetBlocking(bool blocking) { m_blocking = blocking; }
    bool IsBlocking() const { return m_blocking; }

    // Both swallow every release; once ready, the first one closes the cover.
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    ReturnCodes OnKeyUp(int keyCode) override;
    // Handled while blocking, so the scene's walk stops here and the level stands still.
    ReturnCodes Update(float seconds) override;

    bool IsReady() const { return m_ready; }
    bool IsClosing() const { return m_closing; }
    QVX::stratum::ui::CBaseWidget* GetLoadingIndicator() const { return m_loading; }
    QVX::stratum::ui::CBaseWidget* GetPrompt() const { return m_prompt; }
    QVX::stratum::ui::CTextWidget* GetLevelNumberText() const { return m_levelNumber; }
    QVX::stratum::ui::CTextWidget* GetFactText() const { return m_fact; }
    const QVX::Vector& GetPromptRestScale() const { return m_promptRestScale; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CLevelPreloader() = default;
    ~CLevelPreloader() override = default;

private:
    void StartPulse();
    void Close();

    QVX::stratum::ui::CBaseWidget* m_loading = nullptr;
    QVX::stratum::ui::CBaseWidget* m_prompt = nullptr;
    QVX::stratum::ui::CTextWidget* m_levelNumber = nullptr;
    QVX::stratum::ui::CTextWidget* m_fact = nullptr;
    bool m_blocking = false;
    QVX::Vector m_promptRestScale;
    QVX::Vector m_promptPulseScale;
    bool m_ready = false;
    bool m_closing = false;
};
