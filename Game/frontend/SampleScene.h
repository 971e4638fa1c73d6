#pragma once
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
}

// The sample game's scene: its layout of buttons, a check box, two areas and a spinning image,
// and a modal window that one of the buttons opens.
class CSampleScene : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kSceneName = "sample";
    static constexpr const char* kLayout = "xml/screens/sample_scene.xml";
    // Degrees a second.
    static constexpr float kSpinSpeed = 90.0f;

    static CSampleScene* Create();

    // Loads the layout and starts the spinner; run again by the reload key after the children went.
    void Init() override;

    QVX::stratum::ui::CImageWidget* GetSpinner() const { return m_spinner; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSampleScene() = default;

    void StartSpinner();

    QVX::stratum::ui::CImageWidget* m_spinner = nullptr;
};
