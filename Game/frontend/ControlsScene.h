#pragma once
#include "ui/BaseWidget.h"

// The controls screen of the sample game: a volume slider, a list with its scroll bar and a
// name entry; its back button returns to the sample scene.
class CControlsScene : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kSceneName = "controls";
    static constexpr const char* kLayout = "xml/screens/controls_sample.xml";

    static CControlsScene* Create();

    // Loads the layout and joins the list to its scroll bar.
    void Init() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CControlsScene() = default;
};
