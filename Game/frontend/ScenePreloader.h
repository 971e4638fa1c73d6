#pragma once
#include <functional>
#include <memory>

#include "ui/BaseWidget.h"

struct SLoadProgress;

namespace QVX::stratum::ui {
class CSliderWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The bar and percentage while the loader thread loads the sounds and makes the shared windows;
// the bar follows the loader at one bar a second, and once full the cover fades in and the
// configured next scene opens.
class CScenePreloader : public QVX::stratum::ui::CBaseWidget {
public:
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;

    static constexpr const char* kSceneName = "preloader";
    static constexpr const char* kLayout = "xml/screens/preloader/preloader.xml";
    static constexpr const char* kNextSceneKey = "after_preloader_scene";
    static constexpr const char* kFallbackScene = "title";
    static constexpr int32_t kBarTag = 100;
    static constexpr int32_t kPercentTag = 101;
    static constexpr int32_t kCoverTag = 200;
    // What shown becomes once full, so the end is started once.
    static constexpr float kFinished = 999.0f;

    // Starts (or joins) the load and hands back its progress; the loader thread by default.
    using LoaderStart = std::function<std::shared_ptr<SLoadProgress>()>;
    static void SetLoaderStart(LoaderStart start);

    static CScenePreloader* Create();

    void Init() override;
    ReturnCodes Update(float seconds) override;
    void OnPreloadEnd();

    float GetShownProgress() const { return m_shown; }
    QVX::stratum::ui::CSliderWidget* GetBar() const { return m_bar; }
    QVX::stratum::ui::CTextWidget* GetPercentText() const { return m_percent; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CScenePreloader() = default;
    ~CScenePreloader() override = default;

private:
    void StartEnd();

    QVX::stratum::ui::CSliderWidget* m_bar = nullptr;
    QVX::stratum::ui::CTextWidget* m_percent = nullptr;
    std::shared_ptr<SLoadProgress> m_progress;
    float m_shown = 0.0f;
};
