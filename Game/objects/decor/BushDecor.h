#pragma once
#include <string>

#include "objects/decor/SwayingQuadDecor.h"

// A bush whose crown sways.
class CBushDecor : public CSwayingQuadDecor {
public:
    static constexpr const char* kTypeName = "decor_bush";
    static constexpr float kPictureScale = 0.75f;

    static CBushDecor* Create();

    // Type 0 and a random phase of 0 to 10 whole seconds.
    void Init() override;
    // "tree_type": the picture number.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // "images/elements/decor/bush/<type>.png" from "morvane_version" 3 on, else the skin's folder.
    static std::string PicturePath(int type, const std::string& skin);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBushDecor() : CSwayingQuadDecor("tree_type") {}
    ~CBushDecor() override;
};
