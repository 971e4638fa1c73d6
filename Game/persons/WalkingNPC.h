#pragma once
#include <cstdint>
#include <string>

#include "persons/Patrol.h"
#include "persons/Person.h"

struct SGamePoint;

// Scenery that walks its scripted points back and forth, waiting at each. Its look and speed
// come from one file a level script names.
class CWalkingNPC : public CPerson {
public:
    enum EClipGroup : int32_t { Group_Walk, Group_Stand, Group_Count };
    static constexpr float kDefaultSpeed = 20.0f;
    static constexpr int32_t kDefaultLayerOffset = -100;

    static CWalkingNPC* Create();
    static int32_t ClipTag(EClipGroup group, int32_t direction) { return LayoutClipTag(group, direction); }

    // No look until SetSkin.
    void Init() override;
    // Re-sorted after 8 units of height, drawn the layer offset behind its height.
    void OnMove(const QVX::Vector& position) override;
    void SetDirection(int32_t direction) override;
    void OnStateChanged() override;
    bool IsFree() const override { return false; }

    // The file's float "speed" (kept at 20, reported, when absent, not positive or not finite),
    // then the same file as the layout, standing facing down-left.
    void SetSkin(const std::string& path);
    virtual int32_t GetLayerOffset() const { return m_layerOffset; }
    virtual void SetLayerOffset(int32_t offset) { m_layerOffset = offset; }

    void AddPoint(SGamePoint* point, float wait, int32_t order);
    void Run();
    // The patrol ends with a small pop-out.
    void Deactivate();

    void SetAnimation(QVX::stratum::ui::CBaseWidget* clip);
    QVX::stratum::ui::CBaseWidget* GetClip(EClipGroup group, int32_t direction) const;
    const std::string& GetSkin() const { return m_skinPath; }
    const CPatrol& GetPatrol() const { return m_patrol; }

protected:
    ~CWalkingNPC() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CWalkingNPC() = default;

    void FreeClips();
    void TakeLooks();
    void ShowClip(EClipGroup group, int32_t direction);

    ClipTable<Group_Count> m_clips{};
    int32_t m_layerOffset = kDefaultLayerOffset;
    std::string m_skinPath;
    CPatrol m_patrol;
    bool m_outOfPlay = false;
};
