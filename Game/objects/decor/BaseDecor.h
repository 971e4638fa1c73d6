#pragma once
#include <string>

#include <pugixml.hpp>

#include "core/Vector.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CRenderState;
}

namespace QVX::stratum::ui {
class CImageWidget;
}

// Moving scenery of a layout: a plain widget that stands on no road point and takes no clicks
// or orders.
class IBaseDecor : public QVX::stratum::ui::CBaseWidget {
public:
    // Appends the decoration's own attribute to a layout node.
    virtual void WriteBack(pugi::xml_node& node) = 0;

    // The skin the level's decorations take their pictures from; "night" outside a level
    // (the title, the preloader), where there is no scene to ask.
    static std::string CurrentSkin();

protected:
    // The attribute as an integer; absent gives the fallback, text that is no integer is
    // reported and gives the fallback.
    int ReadInt(const pugi::xml_node& node, const char* name, int fallback) const;
    // The same for a finite number.
    float ReadFloat(const pugi::xml_node& node, const char* name, float fallback) const;
    void ReportBadValue(const char* name, const std::string& value, const std::string& used) const;
    // The picture of the path as this decoration's child at the scale, in the decoration's
    // colour; the decoration takes the picture's scaled size. A second parse (a template and
    // the node) reuses the picture.
    QVX::stratum::ui::CImageWidget* AttachPicture(QVX::stratum::ui::CImageWidget* picture, const std::string& path,
                                                  float scale);
    // Builds the picture's quad once under this widget's matrix (a draw's top is still the
    // parent's), keeps vertices 0 and 1 and freezes the mesh; false when the state is too deep.
    bool CaptureQuad(QVX::CRenderState& state, QVX::stratum::ui::CImageWidget* picture, QVX::Vector& topLeft,
                     QVX::Vector& topRight);
    // What to name the decoration in messages.
    std::string Describe() const;
};
