#pragma once
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

class CImageWidget;

// The image drawn at the pointer while the custom cursor is on; its owner places it.
class CCursorWidget : public CBaseWidget {
public:
    static CCursorWidget* Create();

protected:
    ~CCursorWidget() override;

public:
    // Makes the image, the only child.
    void Init() override;

    // The image's texture; the cursor takes the image's size and is placed again.
    void SetTexture(const std::string& path);
    CImageWidget* GetImage() const { return m_image; }

private:
    CImageWidget* m_image = nullptr;
};

}  // namespace QVX::stratum::ui
