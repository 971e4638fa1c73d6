#pragma once
#include <cstdint>
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CButtonWidget;
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// One level on the map (layout type "map_marker"): a button, the level number and the stars the
// profile earned there. The map moves the number onto a layer of its own and binds the button.
class CMapMarker : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kTypeName = "map_marker";
    static constexpr int kStarCount = 3;

    static CMapMarker* Create();
    // Enters "map_marker" in the layout factory; once at start-up.
    static void RegisterType();

    void Init() override;
    // "text" (level and number), "texture", "font", "font_color", "font_scale", "stars_xml", "_layer".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // The button shows the disabled face; number and stars show only while enabled.
    void OnDisabledChanged() override;
    // Stars 0, 1 and 2 show while their tag is below the count (-1 or 0: none).
    void SetStars(int count);

    int GetLevel() const { return m_level; }
    int GetMarkerLayer() const { return m_markerLayer; }
    QVX::stratum::ui::CButtonWidget* GetButton() const { return m_button; }
    QVX::stratum::ui::CTextWidget* GetNumberText() const { return m_number; }
    QVX::stratum::ui::CImageWidget* GetStarsHolder() const { return m_stars; }
    // How many of the three stars show.
    int GetShownStars();

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CMapMarker() = default;
    ~CMapMarker() override = default;

private:
    QVX::stratum::ui::CBaseWidget* FindStar(int tag);

    int m_level = 0;
    int m_markerLayer = 0;
    QVX::stratum::ui::CButtonWidget* m_button = nullptr;
    QVX::stratum::ui::CTextWidget* m_number = nullptr;
    QVX::stratum::ui::CImageWidget* m_stars = nullptr;
};
