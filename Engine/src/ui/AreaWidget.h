#pragma once
#include <cstdint>
#include <vector>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

// The shapes of an area.
enum EAreaType : int32_t {
    AreaType_Rectangle = 0,
    AreaType_Circle = 1,
    AreaType_Polygon = 2,
};

// An invisible hit area: its size box, a circle or a polygon. Circle and polygon sit at the
// area's world position and ignore rotation and scale.
class CAreaWidget : public CBaseWidget {
public:
    static CAreaWidget* Create();

protected:
    ~CAreaWidget() override = default;

public:
    void Init() override;
    bool HitTest(const Vector& point) override;
    // "area_type", with "radius" for a circle and "polygon" ("x,y;x,y;...") for a polygon.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // The outline, when debug is on.
    ReturnCodes Draw(CRenderState& state) override;

    // White outline of the circle or polygon, drawn only with debug on.
    void DrawDebug(CRenderState& state);
    int32_t GetAreaType() const { return m_areaType; }
    void SetAreaType(int32_t type) { m_areaType = type; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    // Points relative to the area's position.
    std::vector<Vector> GetPolygon() const { return m_polygon; }
    void SetPolygon(const std::vector<Vector>& polygon) { m_polygon = polygon; }

private:
    // The world position that circle and polygon are placed at.
    Vector GetWorldOrigin() const;

    int32_t m_areaType = AreaType_Rectangle;
    float m_radius = 0.0f;
    std::vector<Vector> m_polygon;
};

}  // namespace QVX::stratum::ui
