#pragma once
#include <deque>
#include <string>

#include "objects/BaseBuilding.h"

namespace QVX::stratum::ui {
class CSpriteAnimationWidget;
}

// The workers' home: each level beyond 0 brings one more worker into play. It shows the workers
// at home and, for the "clock" booster, drops a parachute with 8 units of a resource.
class CMainBuilding : public CBaseBuilding {
public:
    static constexpr const char* kType = "building_main";
    static constexpr const char* kLevelPiece = "/buildings/main/level_";
    static constexpr const char* kSkinFolder = "/buildings/main";
    static constexpr const char* kWorkersLayoutPrefix = "xml/screens/game/buildings_persons/main_";
    static constexpr const char* kParachute = "images/misc/parachute.png";
    static constexpr int kParachuteFrames = 51;
    static constexpr float kParachuteFrameSeconds = 0.04f;
    static constexpr int kClockAmount = 8;
    static constexpr int kResourceCount = 5;
    // Overlays and workers stand this far above the building.
    static constexpr int kOverlayLayerStep = 50;
    static constexpr int kWorkersLayerStep = 51;
    static constexpr int kParachuteLayer = 500;

    static CMainBuilding* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    void OnAddedToParent() override;
    void SetLevel(int level, bool lowered) override;

    // Script: the next "clock" deliveries, first in first out; 0 food .. 4 gold.
    void AddItemToQueue(int index);
    // Script: where the parachute lands.
    void SetParachutePos(float x, float y);
    // The "clock" booster: the parachute falls onto its anchor and brings the resource.
    void DeliverResource() override;

    // The resource the next delivery brings: the queue's front, or a random one.
    int TakeNextResource();
    const std::deque<int>& GetResourceQueue() const { return m_resourceQueue; }
    // The workers layout of level + 1.
    static std::string WorkersLayoutPath(int level);
    Widget* GetWorkersLayout() const { return m_workersLayout; }
    QVX::stratum::ui::CImageWidget* GetMainImage() const { return m_mainImage; }
    QVX::stratum::ui::CImageWidget* GetSecondImage() const { return m_secondImage; }
    QVX::stratum::ui::CImageWidget* GetOverlay() const { return m_overlay; }
    QVX::stratum::ui::CImageWidget* GetSecondOverlay() const { return m_secondOverlay; }
    Widget* GetParachuteAnchor() const { return m_parachuteAnchor; }
    QVX::stratum::ui::CSpriteAnimationWidget* GetParachute() const { return m_parachute; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMainBuilding() = default;
    ~CMainBuilding() override;

    // The stable workers mode's start level and needs lines.
    void ApplyStableWorkersMode();
    // The worker at the level's index comes into play.
    void ActivateWorker(int level);
    std::string Picture(int level) const;
    static std::string OverlayOf(const std::string& picture);
    // The pictures and the workers of the new level take over.
    void SwapPictures();
    // Adds the resource to the stock and shows the gain.
    void Deliver();

    QVX::stratum::ui::CImageWidget* m_mainImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_overlay = nullptr;
    QVX::stratum::ui::CImageWidget* m_secondImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_secondOverlay = nullptr;
    Widget* m_parachuteAnchor = nullptr;
    QVX::stratum::ui::CSpriteAnimationWidget* m_parachute = nullptr;
    std::deque<int> m_resourceQueue;
    Widget* m_workersLayout = nullptr;
    // Until it is placed the workers layout is the building's to free.
    bool m_workersPlaced = false;
    bool m_missingWorkerReported = false;
};
