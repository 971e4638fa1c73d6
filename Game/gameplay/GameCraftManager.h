#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Color.h"
#include "gameplay/CraftRecipes.h"
#include "gameplay/WidgetRef.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::particles {
class CEmmiterWidget;
}
namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// What the panel shows of one recipe; every profession's view of recipe r names the same
// panel widgets.
struct SCraftRecipeView {
    QVX::stratum::ui::CButtonWidget* button = nullptr;
    QVX::stratum::ui::CTextWidget* nameText = nullptr;
    // Per ingredient, null where the panel has no slot.
    std::vector<QVX::stratum::ui::CTextWidget*> countTexts;
    std::vector<QVX::stratum::ui::CImageWidget*> ingredientSlots;
    QVX::stratum::ui::CImageWidget* resultImage = nullptr;
    QVX::stratum::particles::CEmmiterWidget* sparkle = nullptr;
    QVX::Vector homePosition;
    bool available = false;
    // Offered and every ingredient there, as of the last refresh; the button shows it disabled
    // otherwise.
    bool ready = false;
};

// The HUD's buttons (scene tags 110 + p) of one profession and its recipes' views. The HUD
// belongs to the scene, so its widgets are held by reference.
struct SCraftProfessionView {
    CWidgetRef<QVX::stratum::ui::CButtonWidget> button;
    CWidgetRef<QVX::stratum::particles::CEmmiterWidget> sparkle;
    std::vector<SCraftRecipeView> recipes;
};

// The HUD's crafting panel: a profession button slides in the panel with that profession's
// recipes; a ready recipe crafts on a click. One for the run, outside the widget registry; the
// scene takes it into child 310 at each level start.
class CGameCraftManager : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    using ButtonEvent = QVX::stratum::ui::CButtonWidget_EventType;

    static constexpr const char* kPanelPath = "xml/screens/game/panel_craft.xml";
    static constexpr int kProfessionButtonTag = 110;
    static constexpr int kProfessionSparkleTag = 0;
    static constexpr int kRecipeButtonTag = 100;
    static constexpr int kNameTag = 0;
    static constexpr int kResultImageTag = 3;
    static constexpr int kSparkleTag = 5;
    static constexpr int kCountTextTag = 10;
    static constexpr const char* kShowSound = "game_craft_show";
    static constexpr const char* kCreateSound = "game_craft_create";
    static constexpr const char* kActivatedSound = "game_craft_activated";
    static constexpr float kUnlockSparkleSeconds = 2.5f;

    // Made, loaded and initialised on first use.
    static CGameCraftManager* GetInstance();
    // Detached and unloaded when it was made; for runs (tests) whose cache goes before the panel.
    static void ReleaseShared();

    void Init() override;
    // The panel, the recipes of the level's crafting file and the views; the previous load's
    // pictures are freed.
    void Load();
    // Load, then the HUD buttons of the current scene and their visibility for its level.
    void ResetForLevel();
    // The panel and the pictures go, while the cache that holds their textures lives; the next
    // ResetForLevel builds them again.
    void Unload();
    void RefreshProfession();
    // Every profession in turn, then the open one restored; the HUD buttons' sparkles follow.
    void RefreshAll();
    void OnProfessionButton(Widget* sender, ButtonEvent kind);
    void HidePanel();
    void OnShowFinished();
    void OnRecipeButton(Widget* sender, ButtonEvent kind);
    // Offered in this level whatever its unlock level; a pair outside the table is reported.
    void UnlockRecipe(int profession, int recipe);

    ReturnCodes OnMouseMove(const QVX::Vector& point) override;
    ReturnCodes OnMouseDown(const QVX::Vector& point, int button) override;
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    ReturnCodes Update(float seconds) override;

    Widget* GetPanel() const { return m_panel; }
    const QVX::Vector& GetPanelHome() const { return m_panelHome; }
    const std::vector<SCraftProfession>& GetProfessions() const { return m_professions; }
    const std::vector<SCraftProfessionView>& GetViews() const { return m_views; }
    // -1 while closed.
    int GetOpenProfession() const { return m_open ? m_openIndex : -1; }
    bool IsShown() const { return m_shown; }
    QVX::stratum::helpers::CActionQueue* GetShowQueue() const { return m_showQueue; }
    QVX::Color GetColorEnough() const { return m_colorEnough; }
    QVX::Color GetColorNotEnough() const { return m_colorNotEnough; }

private:
    CGameCraftManager() = default;
    ~CGameCraftManager() override;

    int CurrentLevel() const;
    void ClearShowQueue();
    void SetRecipesCatchTouch(const SCraftProfessionView& view, bool catchTouch);

    std::vector<SCraftProfessionView> m_views;
    SCraftProfessionView* m_open = nullptr;
    int m_openIndex = 0;
    QVX::stratum::helpers::CActionQueue* m_showQueue = nullptr;
    std::vector<SCraftProfession> m_professions;
    Widget* m_panel = nullptr;
    QVX::Vector m_panelHome;
    QVX::Color m_colorEnough{0xFFFFFFFFu};
    QVX::Color m_colorNotEnough{0xFFFFFFFFu};
    bool m_shown = false;
    std::map<const SCraftRecipeView*, bool> m_unlocked;
};
