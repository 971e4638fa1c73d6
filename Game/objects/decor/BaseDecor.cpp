/*
 * Holds the work that decorations share: reading numbers from a layout node, attaching one
 * picture, and capturing that picture's quad so its vertices can be moved by hand. A bad number
 * never stops the parse; it is logged with the decoration's name and the caller's fallback is
 * used. The capture needs a render state, so it belongs to a draw, after the picture has been
 * attached.
 */
#include "objects/decor/BaseDecor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Logger.h"
#include "core/Matrix3.h"
#include "core/RenderState.h"
#include "gameplay/Field.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ImageWidget.h"

std::string IBaseDecor::CurrentSkin() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetField().GetSkin() : "night";
}

std::string IBaseDecor::Describe() const {
    const std::string name = GetName();
    return name.empty() ? std::string("a decoration") : "decoration '" + name + "'";
}

void IBaseDecor::ReportBadValue(const char* name, const std::string& value, const std::string& used) const {
    QVX::GetLog().WriteError("Layout: " + Describe() + " has " + name + "=\"" + value + "\", which is not usable; " +
                             used + " is used");
}

int IBaseDecor::ReadInt(const pugi::xml_node& node, const char* name, int fallback) const {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would make a good
    // number look bad.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // The end pointer shows whether the whole text was a number: "12 " gives 12 once the blanks
    // are skipped, while "12px" and an empty text give the fallback. The limit of a million either
    // way also keeps the cast to int from losing anything.
    if (end == text || (end && *end != '\0') || errno == ERANGE || value < -1000000 || value > 1000000) {
        ReportBadValue(name, text, std::to_string(fallback));
        return fallback;
    }
    return int(value);
}

float IBaseDecor::ReadFloat(const pugi::xml_node& node, const char* name, float fallback) const {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // strtof accepts "inf" and "nan" and turns an overflow such as "1e50" into infinity; the
    // finite check turns all of them away, so errno is not needed here.
    if (end == text || (end && *end != '\0') || !std::isfinite(value)) {
        ReportBadValue(name, text, std::to_string(fallback));
        return fallback;
    }
    return value;
}

QVX::stratum::ui::CImageWidget* IBaseDecor::AttachPicture(QVX::stratum::ui::CImageWidget* picture,
                                                          const std::string& path, float scale) {
    using QVX::stratum::ui::CImageWidget;
    if (!picture) {
        picture = CImageWidget::Create();
        picture->SetTexture(path);
        picture->SetColor(GetColor(), true);
        AddChild(picture);
    } else {
        picture->SetTexture(path);
        picture->SetColor(GetColor(), true);
    }
    picture->SetScaleF(scale, scale, scale);
    const QVX::Vector size = picture->GetSize();
    const QVX::Vector pictureScale = picture->GetScale();
    // A 200 by 100 picture at scale 0.75 makes the decoration 150 by 75.
    SetSizeF(size.x * pictureScale.x, size.y * pictureScale.y, 0.0f);
    return picture;
}

bool IBaseDecor::CaptureQuad(QVX::CRenderState& state, QVX::stratum::ui::CImageWidget* picture, QVX::Vector& topLeft,
                             QVX::Vector& topRight) {
    // A failed push leaves nothing to pop, and the mesh is not frozen, so the capture can be tried
    // again on a later draw.
    if (!state.PushMatrix()) return false;
    QVX::Matrix3 local;
    local.SetFromTransform(GetTransform(), IsChildrenUseHotSpot());
    state.MultMatrix(local);
    picture->BuildQuad(state);
    state.PopMatrix();
    const QVX::SVertex* v = picture->GetMesh().vertices.get();
    topLeft = QVX::Vector(v[0].x, v[0].y, 0.0f);
    topRight = QVX::Vector(v[1].x, v[1].y, 0.0f);
    // Frozen last, once the quad is built, so that later edits to the vertices are not overwritten
    // by a rebuild.
    picture->SetMeshFrozen(true);
    return true;
}
