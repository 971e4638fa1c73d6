/*
 * Decides whether a point lies inside a rectangle, circle or polygon and can draw the last two as
 * a debug outline. Init sets a rectangle and turns touch catching on, ParseXMLAttributes may then
 * choose another shape, and HitTest and DrawDebug branch on m_areaType. Circle and polygon are
 * placed by the widget's world position alone, without its rotation or scale; both functions take
 * it from GetWorldOrigin, so the outline matches the tested area.
 */
#include "ui/AreaWidget.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/EngineServices.h"
#include "core/Geometry.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/StringUtils.h"

namespace QVX::stratum::ui {

namespace {

constexpr int kCircleSegments = 36;
// An angle in radians: 36 steps add up to about 6.28, nearly a full turn.
constexpr float kCircleStep = 0.17444445f;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The whole text as one finite float, spaces around it allowed.
bool ReadFloat(const std::string& text, float& out) {
    if (IsBlank(text)) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof sets errno only on failure, so an ERANGE left by an earlier call would reject a good
    // number.
    errno = 0;
    const float value = std::strtof(begin, &end);
    // strtof also reads "inf" and "nan", which isfinite rejects; "1e99" overflows a float and is
    // caught by ERANGE.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
    // Only blanks may follow the number: "12 " passes and "12px" fails. On failure out keeps its
    // value.
    if (!IsBlank(std::string(end))) return false;
    out = value;
    return true;
}

}  // namespace

CAreaWidget* CAreaWidget::Create() { return CreateWidget<CAreaWidget>(); }

void CAreaWidget::Init() {
    // The base goes first, so that the settings below have the last word.
    CBaseWidget::Init();
    SetCatchTouch(true);
    m_areaType = AreaType_Rectangle;
    m_radius = 0.0f;
    m_polygon.clear();
}

Vector CAreaWidget::GetWorldOrigin() const {
    const STransform world = GetGlobalTransform().GetWorldTransform();
    return Vector(world.position.x, world.position.y, 0.0f);
}

bool CAreaWidget::HitTest(const Vector& point) {
    switch (m_areaType) {
        case AreaType_Rectangle: return CBaseWidget::HitTest(point);
        case AreaType_Circle: {
            const Vector origin = GetWorldOrigin();
            const float dx = point.x - origin.x, dy = point.y - origin.y;
            // Comparing squares avoids a root, and the border counts as inside: with radius 5, an
            // offset of (3, 4) gives 25 <= 25, a hit.
            return dx * dx + dy * dy <= m_radius * m_radius;
        }
        case AreaType_Polygon: {
            const Vector origin = GetWorldOrigin();
            // The point is moved into the polygon's own coordinates, so the stored vertices need
            // no change when the widget moves.
            return IsPointInPolygon(Vector(point.x - origin.x, point.y - origin.y), m_polygon);
        }
        default: return false;
    }
}

void CAreaWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    const pugi::xml_attribute typeAttribute = node.attribute("area_type");
    // Without area_type the shape stays as it was, and a radius or polygon attribute is not read.
    if (!typeAttribute) return;
    const std::string type = typeAttribute.value();
    if (type == "rectangle") {
        m_areaType = AreaType_Rectangle;
    } else if (type == "circle") {
        m_areaType = AreaType_Circle;
        // A missing radius reads as 0, which leaves only the centre itself as a hit.
        m_radius = node.attribute("radius").as_float();
    } else if (type == "polygon") {
        m_areaType = AreaType_Polygon;
        const std::string points = node.attribute("polygon").value();
        for (const std::string& piece : Split(points, ';')) {
            // "1,2;3,4;" ends in nothing, which is no point at all.
            if (IsBlank(piece)) continue;
            const std::vector<std::string> xy = Split(piece, ',');
            float x = 0.0f, y = 0.0f;
            // "1,2,3" splits into three parts and is skipped, while the points around it are kept.
            if (xy.size() != 2 || !ReadFloat(xy[0], x) || !ReadFloat(xy[1], y)) {
                GetLog().WriteError("Area " + m_name + ": polygon point \"" + piece +
                                    "\" is not two numbers \"x,y\" - skipped");
                continue;
            }
            m_polygon.push_back(Vector(x, y, 0.0f));
        }
    } else {
        GetLog().WriteError("Area " + m_name + ": unknown area_type \"" + type +
                            "\" (rectangle, circle or polygon) - the type stays " + std::to_string(m_areaType));
    }
}

ReturnCodes CAreaWidget::Draw(CRenderState& state) {
    DrawDebug(state);
    // Reports the draw as not handled even when the outline was drawn.
    return ReturnCodes_NotHandled;
}

void CAreaWidget::DrawDebug(CRenderState& state) {
    if (!m_debug) return;
    // Tested before the renderer is asked for, so a rectangle never reports a missing one.
    if (m_areaType != AreaType_Circle && m_areaType != AreaType_Polygon) return;
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "outline of area '" + m_name + "' not drawn");
        return;
    }
    const Vector origin = GetWorldOrigin();
    const Color white(0xFFFFFFFFu);
    if (m_areaType == AreaType_Circle) {
        for (int i = 0; i < kCircleSegments; ++i) {
            // Each segment ends at the angle where the next begins, so the lines join.
            const float a = float(i) * kCircleStep, b = float(i + 1) * kCircleStep;
            render->DrawLine(1.0f, origin.x + m_radius * std::cos(a), origin.y + m_radius * std::sin(a),
                             origin.x + m_radius * std::cos(b), origin.y + m_radius * std::sin(b), white);
        }
        return;
    }
    // Written as i + 1 < size because size - 1 would wrap to a huge number for an empty polygon;
    // with fewer than two points nothing is drawn.
    for (size_t i = 0; i + 1 < m_polygon.size(); ++i)
        render->DrawLine(1.0f, origin.x + m_polygon[i].x, origin.y + m_polygon[i].y, origin.x + m_polygon[i + 1].x,
                         origin.y + m_polygon[i + 1].y, white);
}

}  // namespace QVX::stratum::ui
