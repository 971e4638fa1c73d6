#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CBaseWidget;
}

// The rising pop-ups of the level's stock and inventory changes: the item's big icon with the
// signed amount beside it, over the object that gave or took it or over the house. Pop-ups on
// one object follow each other half a second apart. One per level, owned by the scene.
class CResourcePopups {
public:
    static constexpr const char* kIconFolder = "images/hud/tools/";
    static constexpr const char* kGainSound = "game_resource_add";
    static constexpr const char* kLossSound = "game_resource_get";
    static constexpr float kStaggerSeconds = 0.5f;
    static constexpr float kRise = 40.0f;
    // How far a pop-up by the canvas's left edge moves in.
    static constexpr float kEdgeShift = 40.0f;

    // The font named by the configuration's "pop_up_font".
    CResourcePopups();

    // One pop-up of the item (a base resource, or an item with or without "inventory:") and
    // its signed amount, at the object or (atObject false) at the house. Nothing without an
    // in-game scene, or at the house of a level without a house point (reported).
    void Show(const std::string& id, int32_t amount, bool atObject, QVX::stratum::ui::CBaseWidget* object);
    // The staggers run down with play time.
    void Update(float seconds);

    // The seconds the next pop-up on the object waits (null: the house).
    float GetWait(const QVX::stratum::ui::CBaseWidget* object) const;
    const std::string& GetFontName() const { return m_fontName; }
    QVX::stratum::helpers::CActionQueue* GetLastQueue() const { return m_lastQueue; }
    // The icon name of an id: a base resource's own name, an item's id without "inventory:".
    static std::string IconName(const std::string& id);
    // "+5", "-5", "0".
    static std::string AmountText(int32_t amount);

private:
    QVX::stratum::helpers::CActionQueue* m_lastQueue = nullptr;
    std::map<const QVX::stratum::ui::CBaseWidget*, float> m_stagger;
    std::string m_fontName;
};
