#pragma once
#include <string>

#include "ImageTestSupport.h"

namespace widget_test {

using QVX::stratum::ui::CImageWidget;

// Face folders under the resource folder: 40 x 20 faces, each a colour of its own; the normal
// face is opaque on its left half only.
class FaceTest : public ImageTest {
protected:
    static constexpr uint32_t kNormal = 0xFF00FF00u, kOver = 0xFF0000FFu, kClicked = 0xFFFF0000u,
                              kDisabled = 0xFF808080u, kClickedOver = 0xFFFFFF00u;

    void WriteFaces(const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const uint32_t color = name == "over.png"           ? kOver
                                   : name == "clicked.png"      ? kClicked
                                   : name == "clicked_over.png" ? kClickedOver
                                   : name == "disabled.png"     ? kDisabled
                                                                : kNormal;
            WritePng(folder + "/" + name, 40, 20, [color, name](int x, int) {
                return name == "normal.png" && x >= 20 ? 0u : color;
            });
        }
    }
    // A root that catches touch, for the pointer walks.
    CBaseWidget* TouchRoot() {
        CBaseWidget* root = Make("root");
        root->SetCatchTouch(true);
        return root;
    }

    const Vector inside{5, 5, 0};
    const Vector outside{300, 200, 0};
};

}  // namespace widget_test
