/*
 * Runs the crafting panel from loading to crafting. Load builds the panel and pairs each recipe
 * with its widgets, and ResetForLevel repeats that for the current scene and decides which
 * profession buttons show. A profession button's click refreshes and slides in the panel, a recipe
 * click spends, adds the result and refreshes again, and a mouse release that no child takes
 * closes it. m_open and m_openIndex name the open profession and change together on opening, while
 * m_shown decides whether input stops here. m_open and the keys of m_unlocked point into m_views,
 * so they are reset whenever the views are rebuilt.
 */
#include "gameplay/GameCraftManager.h"

#include <cmath>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameProfile.h"
#include "gameplay/LayoutValues.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ShowAction.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;
using QVX::stratum::particles::CEmmiterWidget;

namespace {

constexpr int kEaseModifier = 18;

void PlaySound(const char* id) {
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->Play(id);
    else
        QVX::SEngineServices::ReportMissing("sound service", std::string("'") + id + "' not played");
}

std::u16string Text(const std::string& id) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "the crafting panel shows no recipe names");
        return std::u16string();
    }
    return strings->GetText(id);
}

}  // namespace

namespace {
// Stays set after ReleaseShared, so a later GetInstance returns the same object, still without a
// panel; only ResetForLevel or Load fills it again.
CGameCraftManager* s_instance = nullptr;
}

void CGameCraftManager::ReleaseShared() {
    if (!s_instance) return;
    if (Widget* parent = s_instance->GetParent()) parent->RemoveChild(s_instance);
    s_instance->Unload();
}

CGameCraftManager* CGameCraftManager::GetInstance() {
    if (!s_instance) {
        s_instance = new CGameCraftManager();
        s_instance->Load();
        s_instance->Init();
    }
    return s_instance;
}

CGameCraftManager::~CGameCraftManager() { CCraftRecipes::FreePictures(m_professions); }

void CGameCraftManager::Init() {
    m_shown = false;
    m_showQueue = nullptr;
    m_open = nullptr;
}

// Without a scene the level is 0, so only recipes with an unlock level of 0 or less count as
// offered.
int CGameCraftManager::CurrentLevel() const {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetLevelId() : 0;
}

void CGameCraftManager::Load() {
    // The old panel and a running queue are both children and go here, so the pointers to them are
    // dropped or replaced below before anything uses them.
    DestroyChildren();
    m_showQueue = nullptr;
    m_open = nullptr;
    SetPersistent(true);
    SetCatchTouch(true);
    // The pictures of the previous load are this manager's; the cache keeps their textures.
    CCraftRecipes::FreePictures(m_professions);
    m_professions.clear();
    m_views.clear();
    // The keys are addresses of the recipe views just cleared; left in place, they could match an
    // unrelated view built later at the same address.
    m_unlocked.clear();

    m_panel = Widget::Create();
    m_panel->LoadFromXML(kPanelPath);
    m_panel->SetAnchor(QVX::HS_UR);
    m_panel->UpdateLayout();
    m_panel->SetVisible(false);
    m_panel->SetDisabled(true);
    // White is the default for both colours; each is replaced only when the layout names it, so a
    // layout with just one of them leaves the other white.
    m_colorEnough = m_colorNotEnough = QVX::Color(0xFFFFFFFFu);
    QVX::CValuesStore looks;
    if (LoadLayoutValues(kPanelPath, looks, "the crafting panel's counts stay white")) {
        std::string text;
        if (looks.HasString("color_enough")) {
            looks.GetString("color_enough", text);
            m_colorEnough.Parse(text);
        }
        if (looks.HasString("color_not_enough")) {
            looks.GetString("color_not_enough", text);
            m_colorNotEnough.Parse(text);
        }
    }
    // Taken after the anchor and the layout update, since both the slide in and the slide out
    // compute their positions from this one.
    m_panelHome = m_panel->GetPosition();
    AddChild(m_panel);

    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const std::string path = scene && scene->IsLuxLevel() ? CCraftRecipes::kLuxFile : CCraftRecipes::kFile;
    QVX::CValuesStore values;
    CCraftRecipes::LoadValues(path, values);
    m_professions = CCraftRecipes::Read(values, CCraftRecipes::ConfiguredProfessions(),
                                        CCraftRecipes::ConfiguredRecipes(), path);
    CCraftRecipes::MakePictures(m_professions, false);

    // Views and recipe views are sized before pointers to them are taken, and run parallel to
    // m_professions: the same p and r index both. Growing either vector later would leave m_open
    // and the unlock keys dangling.
    m_views.resize(m_professions.size());
    for (size_t p = 0; p < m_professions.size(); ++p) {
        SCraftProfessionView& view = m_views[p];
        view.button.Set(scene ? dynamic_cast<ui::CButtonWidget*>(
                                    scene->GetChildByTag(kProfessionButtonTag + static_cast<int>(p), true))
                              : nullptr);
        if (ui::CButtonWidget* button = view.button.Get())
            button->SetCallback([this](Widget* sender, ButtonEvent kind) { OnProfessionButton(sender, kind); });
        view.recipes.resize(m_professions[p].recipes.size());
        for (size_t r = 0; r < view.recipes.size(); ++r) {
            const SCraftRecipe& recipe = m_professions[p].recipes[r];
            SCraftRecipeView& recipeView = view.recipes[r];
            recipeView.button =
                dynamic_cast<ui::CButtonWidget*>(m_panel->GetChildByTag(kRecipeButtonTag + static_cast<int>(r), true));
            ui::CButtonWidget* button = recipeView.button;
            // Remembered while the button still stands where the layout put it; opening the panel
            // stacks the buttons on the first one and moves each back to this position.
            if (button) recipeView.homePosition = button->GetPosition();
            // Child tags count from 1 and the vectors from 0: a recipe with two ingredients looks
            // up tags 1 and 2 and stores them at 0 and 1. A null is pushed for a missing slot so
            // that the index still matches the ingredient.
            for (size_t k = 1; k <= recipe.ingredients.size(); ++k) {
                // An ingredient without a slot still counts; it is only not shown.
                auto* slot = button ? dynamic_cast<ui::CImageWidget*>(button->GetChildByTag(static_cast<int>(k), true))
                                    : nullptr;
                recipeView.ingredientSlots.push_back(slot);
                recipeView.countTexts.push_back(
                    slot ? dynamic_cast<ui::CTextWidget*>(slot->GetChildByTag(kCountTextTag, false)) : nullptr);
            }
            if (button) {
                recipeView.resultImage = dynamic_cast<ui::CImageWidget*>(button->GetChildByTag(kResultImageTag, false));
                recipeView.nameText = dynamic_cast<ui::CTextWidget*>(button->GetChildByTag(kNameTag, false));
                recipeView.sparkle = dynamic_cast<CEmmiterWidget*>(button->GetChildByTag(kSparkleTag, false));
                // Professions share these buttons, so this is set again for each one. That does no
                // harm, because the handler finds the recipe through m_openIndex and not through
                // the profession that set it.
                button->SetCallback([this](Widget* sender, ButtonEvent kind) { OnRecipeButton(sender, kind); });
            }
        }
    }
}

void CGameCraftManager::ResetForLevel() {
    Load();
    m_panel->SetOpacity(0.0f);
    m_shown = false;
    m_showQueue = nullptr;
    m_open = nullptr;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const int level = CurrentLevel();
    for (size_t p = 0; p < m_views.size(); ++p) {
        SCraftProfessionView& view = m_views[p];
        auto* button = scene ? dynamic_cast<ui::CButtonWidget*>(
                                   scene->GetChildByTag(kProfessionButtonTag + static_cast<int>(p), true))
                             : nullptr;
        view.button.Set(button);
        view.sparkle.Reset();
        if (!button) continue;
        button->SetCallback([this](Widget* sender, ButtonEvent kind) { OnProfessionButton(sender, kind); });
        view.sparkle.Set(dynamic_cast<CEmmiterWidget*>(button->GetChildByTag(kProfessionSparkleTag, false)));
        bool offered = false;
        // One recipe within reach is enough to show the button: with unlock levels 4 and 9, level
        // 5 shows it and level 3 hides it.
        for (const SCraftRecipe& recipe : m_professions[p].recipes) offered = offered || recipe.unlockLevel <= level;
        button->SetVisible(offered);
        button->SetDisabled(!offered);
    }
    m_panel->SetDisabled(true);
    m_unlocked.clear();
}

// Works on m_open alone and writes into the shared panel widgets. It has to run after a change of
// profession or of held items, because the availability and readiness it stores are what the
// opening animation, the closing animation and RefreshAll read.
void CGameCraftManager::RefreshProfession() {
    if (!m_open) return;
    const int level = CurrentLevel();
    const SCraftProfession& profession = m_professions[static_cast<size_t>(m_openIndex)];
    for (size_t r = 0; r < m_open->recipes.size(); ++r) {
        const SCraftRecipe& recipe = profession.recipes[r];
        SCraftRecipeView& view = m_open->recipes[r];
        if (view.nameText) view.nameText->SetText(Text("locale_" + recipe.result));
        // An unlock from UnlockRecipe stands beside the level test, so a recipe for level 9 is
        // available at level 5 once unlocked.
        const bool available = recipe.unlockLevel <= level || m_unlocked.count(&view) != 0;
        if (view.button) {
            view.button->SetDisabled(!available);
            view.button->SetVisible(available);
        }
        view.available = available;
        bool ready = true;
        for (size_t k = 0; k < recipe.ingredients.size(); ++k) {
            const SCraftIngredient& ingredient = recipe.ingredients[k];
            if (view.ingredientSlots[k] && recipe.ingredientIcons[k])
                view.ingredientSlots[k]->SetTexture(recipe.ingredientIcons[k]->GetTexturePath());
            // An empty id is never there.
            const bool enough = !ingredient.id.empty() && CCraftRecipes::HeldCount(ingredient.id) >= ingredient.count;
            if (ui::CTextWidget* count = view.countTexts[k]) {
                count->SetText(QVX::Utf8ToUtf16(std::to_string(ingredient.count)));
                count->SetColor(enough ? m_colorEnough : m_colorNotEnough, false);
            }
            ready = ready && enough;
        }
        ready = ready && available;
        view.ready = ready;
        // This replaces the state set from availability above: an available recipe with too few
        // ingredients stays visible but disabled. A recipe without ingredients is ready as soon as
        // it is available.
        if (view.button) view.button->SetDisabled(!ready);
        if (ready) {
            // Runs on each refresh that finds the recipe ready, not only on the first, so the hook
            // must bear being repeated.
            CCraftRecipes::RunHook(recipe.result + "_ready");
            if (view.sparkle) {
                view.sparkle->ClearParticles();
                view.sparkle->Play(0.0f);
            }
        } else if (view.sparkle) {
            view.sparkle->ClearParticles();
            view.sparkle->Stop();
        }
        if (view.resultImage && recipe.resultPicture) view.resultImage->SetTexture(recipe.resultPicture->GetTexturePath());
    }
}

void CGameCraftManager::RefreshAll() {
    // RefreshProfession only knows the open profession, so each one is made the open one for its
    // turn; the real one is kept here and put back at the end.
    SCraftProfessionView* open = m_open;
    const int openIndex = m_openIndex;
    for (size_t p = 0; p < m_views.size(); ++p) {
        m_open = &m_views[p];
        m_openIndex = static_cast<int>(p);
        RefreshProfession();
        bool anyReady = false;
        for (const SCraftRecipeView& view : m_views[p].recipes) anyReady = anyReady || (view.button && view.ready);
        CEmmiterWidget* sparkle = m_views[p].sparkle.Get();
        if (!sparkle) continue;
        if (anyReady) {
            // Asked before Play, so the sound marks the change from nothing ready to something
            // ready and is not repeated on refreshes while the sparkle is still playing.
            if (sparkle->IsStopped()) PlaySound(kActivatedSound);
            sparkle->Play(0.0f);
        } else {
            sparkle->Stop();
        }
    }
    m_open = open;
    m_openIndex = openIndex;
}

void CGameCraftManager::Unload() {
    DestroyChildren();
    CCraftRecipes::FreePictures(m_professions);
    m_professions.clear();
    m_views.clear();
    m_unlocked.clear();
    m_panel = nullptr;
    m_showQueue = nullptr;
    m_open = nullptr;
    m_shown = false;
}

void CGameCraftManager::ClearShowQueue() {
    // Destroyed through the widget call and not deleted, because the queue's own last callback can
    // be what leads here.
    if (m_showQueue) m_showQueue->Destroy();
    m_showQueue = nullptr;
}

void CGameCraftManager::SetRecipesCatchTouch(const SCraftProfessionView& view, bool catchTouch) {
    for (const SCraftRecipeView& recipe : view.recipes)
        if (recipe.button) recipe.button->SetCatchTouch(catchTouch);
}

void CGameCraftManager::OnProfessionButton(Widget* sender, ButtonEvent kind) {
    // The HUD buttons belong to the scene and keep their callback after Unload, so a click can
    // arrive when there is no panel.
    if (!m_panel) return;
    m_panel->SetDisabled(false);
    if (kind != ui::ButtonEvent_Clicked || !sender) return;
    PlaySound(kShowSound);
    ClearShowQueue();
    const int p = sender->GetTag() - kProfessionButtonTag;
    if (p < 0 || static_cast<size_t>(p) >= m_views.size()) {
        QVX::GetLog().WriteError("Crafting: a profession button with tag " + std::to_string(sender->GetTag()) +
                                 " has no profession; the panel stays closed");
        return;
    }
    // A second click on the open profession's button closes the panel. Another profession's button
    // falls through and starts the slide again with its own recipes, without closing first.
    if (m_open == &m_views[static_cast<size_t>(p)]) {
        HidePanel();
        return;
    }
    const float senderY = sender->GetPosition().y;
    m_panel->SetOpacity(0.0f);
    // The start position lies the panel's width beyond the absolute home x: a home x of -40 and a
    // width of 300 give 340. The height is that of the clicked button, so the panel slides in
    // level with it.
    m_panel->SetPosition(Vector(std::fabs(m_panelHome.x) + m_panel->GetSize().x, senderY, m_panelHome.z));
    m_open = &m_views[static_cast<size_t>(p)];
    m_openIndex = p;
    // Needs m_open and m_openIndex set just before, and must precede the loop below, which
    // animates only recipes marked available here.
    RefreshProfession();
    SetRecipesCatchTouch(*m_open, false);

    m_showQueue = helpers::CActionQueue::Create();
    m_showQueue->AddAction(helpers::CShowAction::Create(m_panel, kEaseModifier, 0.2f, 0.0f));
    m_showQueue->AddAction(
        new helpers::CMoveToAction(0.2f, m_panel, Vector(m_panelHome.x, senderY, m_panelHome.z), kEaseModifier, 0.23f));
    const std::vector<SCraftRecipeView>& recipes = m_open->recipes;
    // The first recipe keeps its place and the others spread out from it, hence the start at 1;
    // this also keeps recipes[0] from being read for a profession without recipes.
    for (size_t j = 1; j < recipes.size(); ++j) {
        const SCraftRecipeView& view = recipes[j];
        if (!view.available || !view.button) continue;
        view.button->SetPosition(recipes[0].homePosition);
        view.button->SetCatchTouch(false);
        view.button->SetOpacity(0.0f);
        m_showQueue->AddAction(helpers::CShowAction::Create(view.button, kEaseModifier, 0.05f, 0.0f));
        m_showQueue->AddAction(new helpers::CMoveToAction(0.1f, view.button, view.homePosition, kEaseModifier, 0.05f));
    }
    m_showQueue->AddAction(helpers::CCallbackAction::Create([this] { OnShowFinished(); }));
    AddChild(m_showQueue);
    m_shown = true;
}

void CGameCraftManager::OnShowFinished() {
    // The queue ends with this call; it goes with the next frame's clean-up.
    ClearShowQueue();
    // All views are switched back, not just the open one, since a slide cut short by another
    // profession's click leaves the earlier view's buttons without touch.
    for (const SCraftProfessionView& view : m_views) SetRecipesCatchTouch(view, true);
}

void CGameCraftManager::HidePanel() {
    if (!m_panel) return;
    // Cleared before the animation starts, so the mouse handlers stop holding back input while the
    // panel is still sliding out.
    m_shown = false;
    PlaySound(kShowSound);
    m_panel->SetDisabled(true);
    const float hiddenX = std::fabs(m_panelHome.x) + m_panel->GetSize().x;
    SCraftProfessionView* closing = m_open;
    // Forgotten at once, so a click on the same profession during the slide out opens the panel
    // again; the local copy keeps the view for the animation.
    m_open = nullptr;
    if (closing) SetRecipesCatchTouch(*closing, false);

    ClearShowQueue();
    m_showQueue = helpers::CActionQueue::Create();
    if (closing) {
        const std::vector<SCraftRecipeView>& recipes = closing->recipes;
        // Counts down from the last recipe to the second, the reverse of opening: with four
        // recipes j is 3, 2, 1. The test comes before the decrement, so zero or one recipe gives
        // no pass.
        for (size_t j = recipes.size(); j-- > 1;) {
            const SCraftRecipeView& view = recipes[j];
            if (!view.available || !view.button) continue;
            m_showQueue->AddAction(
                new helpers::CMoveToAction(0.2f, view.button, recipes[0].homePosition, kEaseModifier, 0.1f));
            m_showQueue->AddAction(helpers::CHideAction::Create(view.button, kEaseModifier, 0.1f, 0.0f));
        }
    }
    m_showQueue->AddAction(helpers::CHideAction::Create(m_panel, kEaseModifier, 0.4f, 0.0f));
    m_showQueue->AddAction(
        new helpers::CMoveToAction(0.4f, m_panel, Vector(hiddenX, m_panel->GetPosition().y, 0.0f), kEaseModifier, 0.43f));
    m_showQueue->AddAction(helpers::CCallbackAction::Create([this] { ClearShowQueue(); }));
    AddChild(m_showQueue);
}

void CGameCraftManager::OnRecipeButton(Widget* sender, ButtonEvent kind) {
    // Readiness is not tested here; the handler relies on RefreshProfession having disabled the
    // button of a recipe that is not ready.
    if (kind != ui::ButtonEvent_Clicked || !sender || !m_open) return;
    const int r = sender->GetTag() - kRecipeButtonTag;
    const SCraftProfession& profession = m_professions[static_cast<size_t>(m_openIndex)];
    if (r < 0 || static_cast<size_t>(r) >= profession.recipes.size()) return;
    const SCraftRecipe& recipe = profession.recipes[static_cast<size_t>(r)];
    CCraftRecipes::Spend(recipe);

    const int version = ConfigInt("morvane_version", 1);
    const int potionProfession = version == 1 ? 0 : ConfigInt("trophy_profession_id", 0);
    if (IGameProfile* profile = IGameProfile::GetCurrent()) {
        if (m_openIndex == potionProfession) profile->SetCraftPotionComplete(r);
        if (version == 3 && m_openIndex == 2 && r == 1) profile->AddTrophyProgress("trophy_26", 1);
    }
    CCraftRecipes::RunHook(recipe.result);
    CCraftRecipes::AddResult(recipe);
    // Comes after both the spending and the adding, so the counts' colours and the buttons reflect
    // what is held now, including a result that is itself an ingredient.
    RefreshProfession();
    PlaySound(kCreateSound);
}

void CGameCraftManager::UnlockRecipe(int profession, int recipe) {
    // The profession is checked first because the recipe check indexes m_views with it.
    if (profession < 0 || static_cast<size_t>(profession) >= m_views.size() || recipe < 0 ||
        static_cast<size_t>(recipe) >= m_views[static_cast<size_t>(profession)].recipes.size()) {
        QVX::GetLog().WriteError("Crafting: no recipe " + std::to_string(recipe) + " of profession " +
                                 std::to_string(profession) + " to unlock (" + std::to_string(m_views.size()) +
                                 " professions); nothing unlocked");
        return;
    }
    SCraftProfessionView& view = m_views[static_cast<size_t>(profession)];
    if (ui::CButtonWidget* button = view.button.Get()) {
        button->SetVisible(true);
        button->SetDisabled(false);
    }
    if (CEmmiterWidget* sparkle = view.sparkle.Get()) sparkle->Play(kUnlockSparkleSeconds);
    // Only recorded here; the recipe's own button changes at the next refresh. The record lasts
    // until the views are rebuilt or unloaded.
    m_unlocked[&view.recipes[static_cast<size_t>(recipe)]] = true;
}

CGameCraftManager::ReturnCodes CGameCraftManager::OnMouseMove(const Vector& point) {
    Widget::OnMouseMove(point);
    // The children get the event first, but their answer is ignored: while the panel is shown the
    // event counts as handled, whatever it hit.
    return m_shown ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}

CGameCraftManager::ReturnCodes CGameCraftManager::OnMouseDown(const Vector& point, int button) {
    Widget::OnMouseDown(point, button);
    return m_shown ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}

CGameCraftManager::ReturnCodes CGameCraftManager::OnMouseUp(const Vector& point, int button) {
    const ReturnCodes base = Widget::OnMouseUp(point, button);
    if (!m_shown) return ui::ReturnCodes_NotHandled;
    // A release that no child took means a click beside the panel's controls, which closes it.
    // That release is still reported as handled, although HidePanel has already cleared m_shown.
    if (base == ui::ReturnCodes_NotHandled) HidePanel();
    return ui::ReturnCodes_Handled;
}

CGameCraftManager::ReturnCodes CGameCraftManager::Update(float seconds) {
    // Runs whether or not the panel is shown, since the closing queue is a child that has to play
    // on after m_shown is cleared.
    Widget::Update(seconds);
    return m_shown ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}
