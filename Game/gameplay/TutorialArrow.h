#pragma once

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
}

// The tutorial layouts' pointing arrow (layout type "tutorial_arrow"): its picture bobs up
// and down without end.
class CTutorialArrow : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kTypeName = "tutorial_arrow";
    static constexpr const char* kImagePath = "xml/screens/game/tutorial_arrow.xml";
    static constexpr float kBobHeight = 20.0f;
    static constexpr float kBobSeconds = 0.6f;
    static constexpr int kBobModifier = 18;

    static CTutorialArrow* Create();
    // Enters "tutorial_arrow" in the layout factory; once at start-up.
    static void RegisterType();

    void Init() override;

    QVX::stratum::ui::CImageWidget* GetImage() const { return m_image; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTutorialArrow() = default;
    ~CTutorialArrow() override = default;

private:
    // A child of the arrow and not persistent: a persistent one would outlive it, undeleted.
    QVX::stratum::ui::CImageWidget* m_image = nullptr;
};
