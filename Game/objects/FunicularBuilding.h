#pragma once
#include <array>
#include <string>

#include "core/Vector.h"
#include "gameplay/GameActionManager.h"
#include "objects/BaseBuilding.h"

class IFieldPerson;

// A cable car between two road points. Broken (level 0) it blocks its point until the master
// repairs it; working, its ten wagons carry persons across while their walk is held.
class CFunicularBuilding : public CBaseBuilding {
public:
    static constexpr int kWagonCount = 10;
    // The wagon of a ride started this soon after the previous one waits for it to run out.
    static constexpr float kDepartureGap = 0.95f;
    // Road units a second.
    static constexpr float kWagonSpeed = 50.0f;
    // Added to a wagon's layer on the higher half of its way.
    static constexpr int kRideLayerOffset = 50;
    static constexpr int kMasterRepairKind = 21;
    static constexpr int kMasterPerformer = CGameActionManager::Performer_Master;
    static constexpr float kWagonScale = 0.75f;
    static constexpr const char* kWagonImage = "images/elements/common/funicular/funicular.png";
    static constexpr const char* kOverlayImage = "images/elements/common/funicular/level_1_overlay.png";
    static constexpr const char* kRideSound = "level_35_funicular";
    static constexpr const char* kRepairSound = "level_35_funicular_repair";
    static constexpr const char* kBuiltSound = "game_build_complete";
    static constexpr const char* kRepairTrophy = "trophy_17";

    struct SFunicularWagon {
        QVX::stratum::ui::CImageWidget* image = nullptr;
        bool free = true;
    };

    static CFunicularBuilding* Create();
    // The picture of a level; the funicular takes no skin.
    static std::string LevelImagePath(int level);

    // Max level 1, kind 0, the main, second and overlay images; a broken one makes its wagons.
    void LoadVisuals(const pugi::xml_node& node) override;
    // The marks, then the overlay above the persons at the funicular; nothing in the editor.
    void OnAddedToParent() override;
    // Busy wagons take their depth from their y; the departure wait runs down.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // Below the max level the master is sent to repair it.
    void OnClick() override;
    // A broken funicular blocks the routes through its point.
    bool IsAvailable() const override { return GetLevel() == 0; }
    // The new level's picture fades in over the old one, with the repair's sounds and trophy.
    void SetLevel(int level, bool lowered) override;

    // Ten hidden wagons on the person layer; once only, and never in the editor.
    void CreateWagons();
    // Carries the person from `from` to `to` and puts it on the target point, when the point is
    // on its route. False when nobody rides (not on the route, no wagons, none free, no such
    // point): the person then walks on.
    bool CarryPerson(const QVX::Vector& from, const QVX::Vector& to, int targetPointId, IFieldPerson* person);
    // The editor's key: level 0 and 1 in turn.
    void ToggleLevel();

    float GetDepartureWait() const { return m_departureWait; }
    int GetLayerOffset() const { return m_layerOffset; }
    bool AreWagonsReady() const { return m_wagonsReady; }
    const std::array<SFunicularWagon, kWagonCount>& GetWagons() const { return m_wagons; }
    QVX::stratum::ui::CImageWidget* GetMainImage() const { return m_mainImage; }
    QVX::stratum::ui::CImageWidget* GetSecondImage() const { return m_secondImage; }
    QVX::stratum::ui::CImageWidget* GetOverlay() const { return m_overlay; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CFunicularBuilding() = default;

    // The first free wagon, or null.
    SFunicularWagon* FreeWagon();
    // The in-game scene's layer of persons, or null.
    static Widget* PersonLayer();

    float m_departureWait = 0.0f;
    int m_layerOffset = 0;
    bool m_wagonsReady = false;
    std::array<SFunicularWagon, kWagonCount> m_wagons{};
    QVX::stratum::ui::CImageWidget* m_mainImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_secondImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_overlay = nullptr;
    // A ride asked of a funicular without wagons is said once.
    bool m_noWagonsReported = false;
};

// Enters "building_funicular" in the object type factory.
void RegisterFunicularType();
