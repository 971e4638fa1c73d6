#pragma once
#include <vector>

#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CImageWidget;
}

// The pictures before the preloader: each present "Branch/<n>" fades in, stays and fades out in
// turn; a click skips one step. At the end the configured next scene opens.
class CSceneSplash : public QVX::stratum::ui::CBaseWidget {
public:
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;

    static constexpr const char* kSceneName = "splash";
    static constexpr const char* kNextSceneKey = "after_splash_scene";
    static constexpr const char* kFallbackScene = "preloader";
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kShowSeconds = 2.3f;

    static CSceneSplash* Create();

    void Init() override;
    // The pictures and the queue that plays them.
    virtual void BuildSplash();
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    void OnSplashEnd();

    const std::vector<QVX::stratum::ui::CImageWidget*>& GetImages() const { return m_images; }
    QVX::stratum::helpers::CActionQueue* GetQueue() const { return m_queue; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneSplash() = default;
    ~CSceneSplash() override = default;

private:
    std::vector<QVX::stratum::ui::CImageWidget*> m_images;
    QVX::stratum::helpers::CActionQueue* m_queue = nullptr;
};
