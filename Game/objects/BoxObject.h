#pragma once
#include <string>

#include "objects/BasePathObject.h"

// A box a worker breaks open: an idle clip until the work starts, then a carry clip that keeps
// pace with the work. Its type picks the clips and the template.
class CBoxObject : public CBasePathObject {
public:
    static constexpr const char* kClipFile = "animations/box.xml";
    static constexpr const char* kHitSound = "game_hit_pick_wood";
    // The order a click sends.
    static constexpr int kBreakKind = 3;
    static constexpr int kTypeCount = 5;

    static CBoxObject* Create();

    // "Wood", "Stone", "Iron", "Gold", "Rope"; any other type reads as wood.
    static const char* ClipSuffix(int type);
    // The same in lower case, as the template keys have it.
    static const char* TypeWord(int type);

    // "box_type" (decimal or "0x" hexadecimal, missing 0), then the two clips.
    void LoadVisuals(const pugi::xml_node& node) override;
    // The stored type, as read, in decimal.
    void SaveToNode(pugi::xml_node& node) override;
    std::string GetDescriptionId() const override;
    void OnClick() override;
    void OnHit() override;
    void OnWorkStarted() override;
    void OnWorkDone() override;
    bool IsAvailable() const override { return !IsTaked(); }
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // The editor's type keys: one up or down, wrapping between 4 and 0; the clips are rebuilt.
    void NextType();
    void PrevType();

    int GetType() const { return m_type; }
    QVX::stratum::ui::CClipWidget* GetIdleClip() const { return m_idle; }
    QVX::stratum::ui::CClipWidget* GetCarryClip() const { return m_carry; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBoxObject() = default;

private:
    // The type the looks and the template use.
    int ShownType() const;
    // Takes out the clips there are and builds those of the type.
    void BuildClips();

    QVX::stratum::ui::CClipWidget* m_idle = nullptr;
    QVX::stratum::ui::CClipWidget* m_carry = nullptr;
    int m_type = 0;
};
