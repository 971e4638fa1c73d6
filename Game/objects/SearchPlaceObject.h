#pragma once
#include "objects/ImageObstacleObject.h"

// A place the hero searches: hidden in the game until a script shows it.
class CSearchPlaceObject : public CImageObstacleObject {
public:
    static constexpr int kImageLayer = 1000;
    static constexpr float kFadeSeconds = 0.3f;

    static CSearchPlaceObject* Create();

    // The image; in a level the place starts invisible, untouchable and shrunk to nothing.
    void LoadVisuals(const pugi::xml_node& node) override;
    // Lower in the field, and the quest mark over it in quest-mark mode.
    void OnAddedToParent() override;
    // Fades away; the quest mark completes in quest-mark mode.
    void OnWorkDone() override;

    // Touchable again; at once, or fading in and growing.
    void Show(bool instant);
    // Untouchable and taken without work; fades and shrinks away.
    void Hide();

    // From "morvane_version" above 2, read at load.
    bool IsQuestMarkMode() const { return m_questMarkMode; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSearchPlaceObject() : CImageObstacleObject("obstacle_search_place") {}

private:
    void CompleteQuestMark();

    bool m_questMarkMode = false;
};
