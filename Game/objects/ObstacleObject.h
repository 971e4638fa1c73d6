#pragma once
#include <string>

#include "objects/BasePathObject.h"
#include "objects/ObstacleRow.h"

namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// A thing on the road that blocks every route through its point until a person has worked it.
// The type's row says what it orders, how it sounds, where it draws and how its work ends;
// subclasses build the looks.
class CObstacleObject : public CBasePathObject {
public:
    // Sends the row's order to the row's performer.
    void OnClick() override;
    // The stroke sound, and a burst of a third of the effect's pool where the row asks.
    void OnHit() override;
    // The type id, with "_booster" while the row's booster is active.
    std::string GetDescriptionId() const override;
    bool IsAvailable() const override { return !IsTaked(); }
    // Flat obstacles draw under what stands near them.
    void OnAddedToParent() override;
    void OnWorkDone() override;

    const SObstacleRow& GetRow() const { return *m_row; }
    Widget* GetMainLook() const { return m_mainLook; }
    Widget* GetSecondLook() const { return m_secondLook; }
    QVX::stratum::particles::CEmmiterWidget* GetEffect() const { return m_effect; }

    // The bridge's type attribute: a whole decimal number inside 0 .. count - 1, else 0 (reported).
    static int ReadBridgeType(const pugi::xml_node& node, int count, const std::string& type);

protected:
    explicit CObstacleObject(const char* key);

    // Hidden, and transparent so that a later show fades it in.
    static void HideTransparent(Widget* widget);
    // The row's colour cascading; the clip obstacles then refresh their colour.
    void ApplyCascade();
    // The row's effect file into the container, playing or stopped as the row says.
    void AddEffect();
    // Whether the booster is on in the current level; never outside one.
    static bool IsBoosterOn(const char* booster);

    Widget* m_mainLook = nullptr;
    Widget* m_secondLook = nullptr;
    QVX::stratum::particles::CEmmiterWidget* m_effect = nullptr;

private:
    const SObstacleRow* m_row;
};
