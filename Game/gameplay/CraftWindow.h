#pragma once
#include <string>
#include <vector>

#include "gameplay/CraftRecipes.h"
#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CButtonWidget;
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// One place of the window's inventory strip.
struct SCraftSlot {
    std::string itemId;
    QVX::stratum::ui::CBaseWidget* widget = nullptr;
    QVX::stratum::ui::CImageWidget* image = nullptr;
    bool free = true;
    std::string iconPath;
};

// The full crafting screen: profession tabs, a row per recipe with its ingredients and craft
// button, and a strip mirroring the level's inventory into which crafted items fly. One for
// the run; the scene's craft button (HUD tag 100) opens it.
class CCraftWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/craft.xml";
    static constexpr const char* kPlacesKey = "craft_max_places";
    static constexpr int kSlotTag = 1000;
    static constexpr int kIngredientTag = 1100;
    static constexpr int kResultHolderTag = 1500;
    static constexpr int kTabTag = 1600;
    static constexpr int kNameTag = 1800;
    static constexpr int kCraftButtonTag = 100;
    static constexpr int kCloseButtonTag = 103;
    // The row buttons share their range with the close button.
    static constexpr int kMaxRows = kCloseButtonTag - kCraftButtonTag;
    static constexpr int kFlightLayerTag = 200;
    static constexpr int kPictureTag = 0;
    static constexpr int kCountTag = 1;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightRise = 50.0f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr unsigned kEnoughColor = 0xFF00FF00u;
    static constexpr unsigned kNotEnoughColor = 0xFFFF0000u;

    static CCraftWindow* Create();
    // The run's window, made on first use.
    static CCraftWindow* GetShared();
    // The run's window goes now, when it was made; for runs (tests) whose cache goes before it.
    static void ReleaseShared();

    void Init() override;
    // Disabled, transparent, every strip slot free.
    void ResetForLevel();
    void OnShow() override;
    void SelectProfession(int profession);
    void RefreshReady();
    // Fill: the inventory's items into the strip in order. Compact: after a craft, the items
    // behind an emptied slot move up with fades.
    void ShowInventory(bool fill);
    void Craft(int row);
    void FadeInSlotImage(int slot, const std::string& iconPath);

    const std::vector<SCraftSlot>& GetSlots() const { return m_slots; }
    const std::vector<SCraftProfession>& GetProfessions() const { return m_professions; }
    int GetSelectedProfession() const { return m_selected; }
    int GetMaxPlaces() const { return m_maxPlaces; }
    size_t GetRowCount() const { return m_craftButtons.size(); }
    QVX::stratum::ui::CButtonWidget* GetCraftButton(int row) const;
    // As of the last readiness refresh; the row's button shows it disabled otherwise.
    bool IsRowReady(int row) const;
    QVX::stratum::ui::CBaseWidget* GetIngredientSlot(int row, int place) const;
    QVX::stratum::ui::CBaseWidget* GetFlightLayer() const { return m_flightLayer; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CCraftWindow() = default;
    ~CCraftWindow() override;

private:
    void OnFlightEnd(int slot, QVX::stratum::ui::CImageWidget* picture);

    std::vector<SCraftSlot> m_slots;
    std::vector<SCraftProfession> m_professions;
    int m_selected = -1;
    int m_maxPlaces = 0;
    std::vector<QVX::stratum::ui::CTextWidget*> m_nameTexts;
    std::vector<QVX::stratum::ui::CBaseWidget*> m_resultHolders;
    std::vector<QVX::stratum::ui::CButtonWidget*> m_craftButtons;
    std::vector<bool> m_rowReady;
    std::vector<std::vector<QVX::stratum::ui::CBaseWidget*>> m_ingredientSlots;
    QVX::stratum::ui::CBaseWidget* m_flightLayer = nullptr;
};
