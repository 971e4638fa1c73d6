#pragma once
#include <string>

#include "objects/BasePathObject.h"

namespace QVX::stratum::ui {
class CSpriteAnimationWidget;
}

// A sticker of the lux edition: shown while the player has not found it (and "lux" is on); a
// click plays its peel-off animation, whose last frame records it and hides it. It never blocks.
class CLuxStickerObject : public CBasePathObject {
public:
    static constexpr const char* kIdAttribute = "sticker_id";
    static constexpr const char* kAnimation = "images/elements/lux/sticker.png";
    static constexpr int kFrameCount = 9;
    static constexpr float kFrameTime = 0.046f;
    // The frame that records the sticker.
    static constexpr int kLastFrame = 9;

    static CLuxStickerObject* Create();

    // The id comes from its own attribute; the object has no init script (the loader would
    // run it as Lua).
    void LoadVisuals(const pugi::xml_node& node) override;
    // "sticker_id", then the base attributes with an empty "init".
    void SaveToNode(pugi::xml_node& node) override;
    // Starts the animation; no second click.
    void OnClick() override;

    const std::string& GetStickerId() const { return m_stickerId; }
    void SetStickerId(const std::string& id) { m_stickerId = id; }
    // Null while it stays without a look.
    QVX::stratum::ui::CSpriteAnimationWidget* GetAnimation() const { return m_animation; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CLuxStickerObject() = default;

private:
    void Record();

    std::string m_stickerId;
    QVX::stratum::ui::CSpriteAnimationWidget* m_animation = nullptr;
    bool m_recorded = false;
};
