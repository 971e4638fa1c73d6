#pragma once
#include <string>

#include "objects/BaseBuilding.h"

// What the producing buildings differ in, one row a building type.
struct SFactoryRow {
    const char* type;
    // Under "images/elements/" + skin: the folder that tells whether the skin has the looks,
    // and the start of a level's picture ("level_" + level + ".png" follows).
    const char* skinFolder;
    const char* levelPiece;
    const char* indicatorLayout;
    // The balance table's house row that caps the level; negative for a fixed max level of 1.
    int houseIndex;
    // The product's resource id and creator; null for the market, which makes five.
    const char* productId;
    CBasePathObject* (*createProduct)();
    // Null for none.
    const char* produceSound;
    const char* completeSound;
    // The people at work show while the product waits (else while the cycle runs).
    bool indicatorWhileWaiting;
    // The food factory's decoration layouts, swapped with the level.
    bool decorations;
};

// A producing building: two level pictures that cross-fade on a level change, an indicator of
// people at work, and a product that flies out to the product point at the end of each cycle
// and waits there for a worker or a booster.
class CFactoryBuilding : public CBaseBuilding {
public:
    static constexpr const char* kDecorationsLayout = "xml/screens/game/food_additional_";
    static constexpr const char* kDecorationsFlipLayout = "xml/screens/game/food_additional_flip_";
    static constexpr float kFlightTime = 0.4f;
    // The flight's bend: the control point stands this far above the landing point.
    static constexpr float kFlightRise = 50.0f;

    // The max level from the balance, then the base's attributes, then the looks.
    void LoadVisuals(const pugi::xml_node& node) override;
    // The product beside the building on the field, hidden and disabled.
    void OnAddedToParent() override;
    // The new level's picture fades in over the old one.
    void SetLevel(int level, bool lowered) override;
    // The product flies out and waits.
    void Produce() override;
    // Gives the waiting product's reward without a worker; forced, also one never made.
    bool TakeProduct(bool force) override;
    void HideProductIndicator() override;

    const SFactoryRow& GetRow() const { return m_row; }
    // "images/elements/" + skin + the row's level piece + level + ".png".
    std::string GetLevelPicture(int level) const;
    CBasePathObject* GetProduct() const { return m_product; }
    QVX::stratum::ui::CImageWidget* GetMainImage() const { return m_mainImage; }
    QVX::stratum::ui::CImageWidget* GetSecondImage() const { return m_secondImage; }
    Widget* GetIndicator() const { return m_indicator; }
    // Null but for the food factory.
    Widget* GetDecorations() const { return m_decorations; }

protected:
    explicit CFactoryBuilding(const SFactoryRow& row) : m_row(row) {}

    // The looks and the kind, after the level and the product point are read.
    void BuildLooks();
    // A product made, placed on the building's point and put beside the building, hidden.
    CBasePathObject* PlaceProduct(CBasePathObject* (*create)(), const char* resourceId);
    // Visible, transparent, untaken, at the building's place and scale, its old fade stopped.
    void ReadyProduct(CBasePathObject* product);
    // The show and the flight to the product point, then input again; the indicator hidden
    // first or shown last unless null.
    void FlyOut(CBasePathObject* product, Widget* indicatorBefore, Widget* indicatorAfter);
    // Transparent and mirrored as the building is.
    void PrepareIndicator();
    void HideIndicatorSlowly();
    void ShowIndicatorAgain();
    bool IsMirrored() const;
    static void SetAlpha(Widget* widget, int alpha);
    // Console and log.
    void Report(const std::string& message) const;

private:
    void SwapPictures(int level);
    void OnProductTaken();

    const SFactoryRow& m_row;
    QVX::stratum::ui::CImageWidget* m_mainImage = nullptr;
    QVX::stratum::ui::CImageWidget* m_secondImage = nullptr;
    CBasePathObject* m_product = nullptr;
    Widget* m_indicator = nullptr;
    Widget* m_decorations = nullptr;
};
