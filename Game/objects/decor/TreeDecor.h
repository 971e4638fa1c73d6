#pragma once
#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"

// A tree whose crown sways by its picture's corner offsets; with Q held over it, its name goes
// to the console (for placing trees in a layout).
class CTreeDecor : public IBaseDecor {
public:
    static constexpr const char* kTypeName = "decor_tree";
    static constexpr float kPictureScale = 0.75f;
    static constexpr int kNameKey = 81;  // Q

    static CTreeDecor* Create();

    // Type 0, a random phase of 0 to 10 whole seconds, no corners yet.
    void Init() override;
    // "tree_type": the picture number.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Takes the picture's corner offsets.
    void OnAddedToParent() override;
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // "tree_type" = the type.
    void WriteBack(pugi::xml_node& node) override;

    int GetType() const { return m_type; }
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }
    QVX::stratum::ui::CImageWidget* GetPicture() const { return m_picture; }
    bool HasCorners() const { return m_corners != nullptr; }
    // "images/elements/decor/tree/<type>.png" from "morvane_version" 3 on, else the skin's folder.
    static std::string PicturePath(int type, const std::string& skin);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTreeDecor() = default;
    ~CTreeDecor() override;

private:
    int m_type = 0;
    float m_phase = 0.0f;
    QVX::stratum::ui::CImageWidget* m_picture = nullptr;
    // The picture's four corner offsets: top left, top right, bottom left, bottom right.
    QVX::Vector* m_corners = nullptr;
};
