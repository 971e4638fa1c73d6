/*
 * Runs a crafting screen: tabs pick a profession, rows show its recipes, and a strip of slots
 * mirrors the scene's inventory. Init binds the layout's widgets by tag and loads the recipes;
 * OnShow then fills the rows and the strip. A click on a craft button reaches Craft, which spends
 * the ingredients, compacts the strip, claims a slot for an item result and adds the result, after
 * which RefreshReady updates the buttons. Animations run as queues added to the window: slot data
 * changes at once and the pictures catch up through callbacks.
 */
#include "gameplay/CraftWindow.h"

#include <algorithm>
#include <utility>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/GameConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/ShowAction.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

CCraftWindow* s_shared = nullptr;

void Report(const std::string& what) { QVX::GetLog().WriteError("Craft window: " + what); }

}  // namespace

CCraftWindow* CCraftWindow::Create() { return CreateWidget<CCraftWindow>(); }

CCraftWindow* CCraftWindow::GetShared() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

// The pointer is cleared before the window is destroyed, so a GetShared call made during the
// destruction would not return the dying window.
void CCraftWindow::ReleaseShared() {
    if (CCraftWindow* window = std::exchange(s_shared, nullptr)) window->DestroyPersistent();
}

// Clearing s_shared here covers a shared window destroyed by another way than ReleaseShared. The
// recipe pictures are persistent and owned by m_professions, so they have to be freed by hand.
CCraftWindow::~CCraftWindow() {
    if (s_shared == this) s_shared = nullptr;
    CCraftRecipes::FreePictures(m_professions);
}

// Can run again on the same window: old children and recipe pictures go first, because Read
// replaces m_professions and with it the last pointers to those pictures.
void CCraftWindow::Init() {
    DestroyChildren();
    CCraftRecipes::FreePictures(m_professions);
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromXML(kLayoutPath);

    // Always the standard file, on lux levels too.
    QVX::CValuesStore values;
    CCraftRecipes::LoadValues(CCraftRecipes::kFile, values);
    int slots = 0;
    values.GetInt("inventory_items_count", slots);
    // Slot i is tied to the widget tagged kSlotTag + i, and that index is what the animation
    // callbacks carry. A negative count gives an empty strip.
    m_slots.assign(static_cast<size_t>(std::max(slots, 0)), SCraftSlot());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SCraftSlot& slot = m_slots[i];
        slot.widget = GetChildByTag(kSlotTag + static_cast<int>(i), true);
        // A slot the layout lacks still takes its place in the strip, unseen.
        if (!slot.widget) continue;
        slot.image = ui::CImageWidget::Create();
        slot.widget->AddChild(slot.image);
    }

    const int32_t professions = CCraftRecipes::ConfiguredProfessions();
    const int32_t recipes = CCraftRecipes::ConfiguredRecipes();
    // Must be known before the rows are bound, since the ingredient tags below are computed from
    // it.
    m_maxPlaces = std::max(ConfigInt(kPlacesKey, 0), 0);
    m_professions = CCraftRecipes::Read(values, professions, recipes, CCraftRecipes::kFile);
    CCraftRecipes::MakePictures(m_professions, true);
    // The handlers work out their index from the sender's tag: the tab tagged kTabTag + 2 selects
    // profession 2. Tags and table indexes therefore have to stay in step.
    for (int p = 0; p < professions; ++p) {
        if (auto* tab = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kTabTag + p, true)))
            tab->SetCallback([this](ui::CBaseWidget* sender, ui::CButtonWidget_EventType kind) {
                if (kind == ui::ButtonEvent_Clicked) SelectProfession(sender->GetTag() - kTabTag);
            });
    }

    // With -1 the first OnShow sees profession 0 as a change and fills the rows; keeping the old
    // number after a second Init would leave the new widgets unfilled.
    m_selected = -1;
    m_nameTexts.clear();
    m_resultHolders.clear();
    m_craftButtons.clear();
    m_ingredientSlots.clear();
    // Row 3's button would be the close button.
    const int rows = std::min(recipes, kMaxRows);
    if (recipes > kMaxRows)
        Report("the window has rows for " + std::to_string(kMaxRows) + " recipes; " + std::to_string(recipes - kMaxRows) +
               " of each profession are left out");
    // Each row adds one entry to each list, null when the layout lacks the widget, so the same row
    // number fits all of them. Ingredient tags run on from row to row: with 4 places, row 1, place
    // 2 is kIngredientTag + 6.
    for (int r = 0; r < rows; ++r) {
        std::vector<ui::CBaseWidget*> places;
        for (int k = 0; k < m_maxPlaces; ++k) places.push_back(GetChildByTag(kIngredientTag + r * m_maxPlaces + k, true));
        m_ingredientSlots.push_back(places);
        m_resultHolders.push_back(GetChildByTag(kResultHolderTag + r, true));
        m_nameTexts.push_back(dynamic_cast<ui::CTextWidget*>(GetChildByTag(kNameTag + r, true)));
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCraftButtonTag + r, true));
        if (button)
            button->SetCallback([this](ui::CBaseWidget* sender, ui::CButtonWidget_EventType kind) {
                if (kind == ui::ButtonEvent_Clicked) Craft(sender->GetTag() - kCraftButtonTag);
            });
        m_craftButtons.push_back(button);
    }
    m_rowReady.assign(m_craftButtons.size(), false);
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseButtonTag, true)))
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    // May be null; Craft then starts no flight.
    m_flightLayer = GetChildByTag(kFlightLayerTag, false);
}

ui::CButtonWidget* CCraftWindow::GetCraftButton(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_craftButtons.size() ? m_craftButtons[static_cast<size_t>(row)]
                                                                          : nullptr;
}

bool CCraftWindow::IsRowReady(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_rowReady.size() && m_rowReady[static_cast<size_t>(row)];
}

// Null means either an index out of range or a place the layout does not have.
ui::CBaseWidget* CCraftWindow::GetIngredientSlot(int row, int place) const {
    if (row < 0 || static_cast<size_t>(row) >= m_ingredientSlots.size() || place < 0 || place >= m_maxPlaces)
        return nullptr;
    return m_ingredientSlots[static_cast<size_t>(row)][static_cast<size_t>(place)];
}

// The flags are freed here because ShowInventory(true) marks the slots it fills as taken but
// releases none.
void CCraftWindow::ResetForLevel() {
    SetDisabled(true);
    SetOpacity(0.0f);
    for (SCraftSlot& slot : m_slots) slot.free = true;
}

// Selecting the same profession again leaves the pictures alone but still checks the ingredients,
// as the stock may have changed while the window was closed.
void CCraftWindow::OnShow() {
    SelectProfession(m_selected >= 0 ? m_selected : 0);
    ShowInventory(true);
}

// The rows are filled only when the profession changes; readiness is refreshed on each call. An
// index out of range is stored but fills nothing, and RefreshReady and Craft return early on it.
void CCraftWindow::SelectProfession(int profession) {
    const int previous = m_selected;
    m_selected = profession;
    if (profession != previous && profession >= 0 && static_cast<size_t>(profession) < m_professions.size()) {
        QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
        if (!strings) QVX::SEngineServices::ReportMissing("string table", "the craft window shows no recipe names");
        const std::vector<SCraftRecipe>& recipes = m_professions[static_cast<size_t>(profession)].recipes;
        for (size_t r = 0; r < recipes.size() && r < m_craftButtons.size(); ++r) {
            const SCraftRecipe& recipe = recipes[r];
            // Ingredients past the last place still count; they only have no slot.
            for (size_t k = 0; k < recipe.ingredients.size() && k < static_cast<size_t>(m_maxPlaces); ++k) {
                ui::CBaseWidget* slot = m_ingredientSlots[r][k];
                if (!slot) continue;
                if (ui::CBaseWidget* holder = slot->GetChildByTag(kPictureTag, false)) {
                    // The pictures of the previous profession are persistent, so this only
                    // detaches them and their recipes keep valid pointers for the next time that
                    // tab is chosen.
                    holder->DestroyChildren();
                    if (recipe.ingredientIcons[k]) holder->AddChild(recipe.ingredientIcons[k]);
                }
                if (auto* count = dynamic_cast<ui::CTextWidget*>(slot->GetChildByTag(kCountTag, false)))
                    count->SetText(QVX::Utf8ToUtf16(std::to_string(recipe.ingredients[k].count)));
            }
            if (ui::CBaseWidget* holder = m_resultHolders[r]) {
                holder->DestroyChildren();
                if (recipe.resultPicture) holder->AddChild(recipe.resultPicture);
            }
            if (m_nameTexts[r] && strings) m_nameTexts[r]->SetText(strings->GetText("locale_" + recipe.result));
        }
    }
    RefreshReady();
}

// A row is ready when each ingredient is held in full: needing 3 and holding 3 passes, holding 2
// colours that count as short and disables the button. A recipe without ingredients is ready. Has
// to run after whatever changes the stock, or the buttons show an old state.
void CCraftWindow::RefreshReady() {
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_professions.size()) return;
    const std::vector<SCraftRecipe>& recipes = m_professions[static_cast<size_t>(m_selected)].recipes;
    for (size_t r = 0; r < recipes.size() && r < m_craftButtons.size(); ++r) {
        bool ready = true;
        const std::vector<SCraftIngredient>& ingredients = recipes[r].ingredients;
        for (size_t k = 0; k < ingredients.size(); ++k) {
            const bool enough = CCraftRecipes::HeldCount(ingredients[k].id) >= ingredients[k].count;
            ready = ready && enough;
            ui::CBaseWidget* slot = k < static_cast<size_t>(m_maxPlaces) ? m_ingredientSlots[r][k] : nullptr;
            if (ui::CBaseWidget* count = slot ? slot->GetChildByTag(kCountTag, false) : nullptr)
                count->SetColor(QVX::Color(enough ? kEnoughColor : kNotEnoughColor), false);
        }
        m_rowReady[r] = ready;
        if (m_craftButtons[r]) m_craftButtons[r]->SetDisabled(!ready);
    }
}

// With fill, writes the held items into the strip from slot 0 without animation, skipping counts
// of 0 or less: A x2, B x0, C x1 puts A in slot 0 and C in slot 1. Without fill, keeps the strip's
// present contents and closes the gaps that spending has left, with fades.
void CCraftWindow::ShowInventory(bool fill) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    const std::vector<SItemCount>& items = scene->GetInventory().GetItems();
    if (fill) {
        size_t next = 0;
        for (const SItemCount& item : items) {
            if (item.count <= 0) continue;
            if (next >= m_slots.size()) break;
            SCraftSlot& slot = m_slots[next++];
            slot.itemId = item.id;
            slot.free = false;
            slot.iconPath = CCraftRecipes::BigIconPath(item.id);
            if (slot.image) {
                slot.image->SetTexture(slot.iconPath);
                slot.image->SetOpacity(1.0f);
                slot.image->SetVisible(true);
            }
        }
        return;
    }
    // The flags are rebuilt from nothing while t marks the next place to fill. With slots A, B, C
    // and B now at 0: A stays in slot 0, B is hidden and its id cleared, C moves from slot 2 to
    // slot 1, and slot 2 stays free for a result.
    for (SCraftSlot& slot : m_slots) slot.free = true;
    size_t t = 0;
    for (const SItemCount& item : items) {
        // The strip ends at its last slot; what follows has no place.
        if (t >= m_slots.size()) break;
        m_slots[t].free = false;
        if (item.count > 0) {
            size_t j = 0;
            while (j < m_slots.size() && m_slots[j].itemId != item.id) ++j;
            // An item the strip does not show has no picture to move; t stays, so the next item
            // takes this place.
            if (j == m_slots.size()) continue;
            if (j != t) {
                // A copy, because slot j's path is cleared just below while the callback needs it
                // only after the fade-out.
                const std::string icon = m_slots[j].iconPath;
                m_slots[t].itemId = m_slots[j].itemId;
                m_slots[t].iconPath = icon;
                m_slots[j].itemId.clear();
                m_slots[j].iconPath.clear();
                // The old picture fades out before the callback textures slot t and fades it in,
                // so the item seems to leave one place and appear in the other.
                helpers::CActionQueue* queue = helpers::CActionQueue::Create();
                if (m_slots[j].image) queue->AddAction(helpers::CHideAction::Create(m_slots[j].image, 0, kFadeSeconds, kFadeSeconds));
                const int target = static_cast<int>(t);
                queue->AddAction(helpers::CCallbackAction::Create([this, target, icon] { FadeInSlotImage(target, icon); }));
                AddChild(queue);
            }
            ++t;
        } else {
            // The used-up item's slot loses its id and picture at once, and t does not advance,
            // which is what makes the later items move down.
            for (SCraftSlot& slot : m_slots) {
                if (slot.itemId != item.id) continue;
                if (slot.image) slot.image->SetVisible(false);
                slot.itemId.clear();
                break;
            }
        }
    }
}

// Second half of a move begun in ShowInventory. The opacity is set to 0 before the show action
// starts, so the new picture does not flash at full strength.
void CCraftWindow::FadeInSlotImage(int slot, const std::string& iconPath) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_slots.size()) return;
    ui::CImageWidget* image = m_slots[static_cast<size_t>(slot)].image;
    if (!image) return;
    image->SetTexture(iconPath);
    image->SetVisible(true);
    image->SetOpacity(0.0f);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CShowAction::Create(image, 0, kFadeSeconds, 0.0f));
    AddChild(queue);
}

// Relies on RefreshReady having disabled the button of a row that is short, as amounts are not
// compared again here. The order matters: spending empties slots, compacting the strip settles
// which are free, and only then can a place for the result be chosen.
void CCraftWindow::Craft(int row) {
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_professions.size()) return;
    const std::vector<SCraftRecipe>& recipes = m_professions[static_cast<size_t>(m_selected)].recipes;
    if (row < 0 || static_cast<size_t>(row) >= recipes.size() || static_cast<size_t>(row) >= m_craftButtons.size())
        return;
    const SCraftRecipe& recipe = recipes[static_cast<size_t>(row)];
    CCraftRecipes::Spend(recipe);
    ShowInventory(false);
    // A resource result has no place in the strip, so it takes neither a slot nor a flight, and no
    // hook is run for it.
    if (CCraftRecipes::ResourceIndex(recipe.result) >= 0) {
        CCraftRecipes::AddResult(recipe);
        RefreshReady();
        return;
    }
    // Stops at the first slot that is free or already shows this item. With wood in slot 0 and the
    // result's item in slot 1, the target is 1 and no second slot is used. When the strip is full,
    // target equals its size and the result is still added below, just without a slot.
    size_t target = 0;
    while (target < m_slots.size() && !m_slots[target].free && m_slots[target].itemId != recipe.result) ++target;
    if (target < m_slots.size()) {
        SCraftSlot& slot = m_slots[target];
        // Claimed before the picture lands, so a further craft during the flight finds the item in
        // the strip through its id.
        slot.itemId = recipe.result;
        slot.iconPath = CCraftRecipes::BigIconPath(recipe.result);
        slot.free = false;
        ui::CBaseWidget* holder = m_resultHolders[static_cast<size_t>(row)];
        if (m_flightLayer && slot.widget && holder) {
            ui::CImageWidget* picture = ui::CImageWidget::CreateWithTexture(slot.iconPath);
            // The holder's position is relative to its parent, so the parent's is added once: a
            // holder at (20, 30) in a row at (100, 50) starts the flight at (120, 80).
            Vector from = holder->GetPosition();
            if (ui::CBaseWidget* parent = holder->GetParent()) {
                const Vector base = parent->GetPosition();
                from = Vector(from.x + base.x, from.y + base.y, from.z + base.z);
            }
            picture->SetAnchor(QVX::HS_UL);
            picture->SetHotSpot(picture->GetHotSpotType(), Vector());
            picture->SetPosition(from);
            m_flightLayer->AddChild(picture);
            const Vector to = slot.widget->GetPosition();
            helpers::CActionQueue* queue = helpers::CActionQueue::Create();
            queue->AddAction(helpers::CMoveToBezierAction::Create(picture, 0, kFlightSeconds, to,
                                                                  Vector(to.x, to.y - kFlightRise, to.z), -1.0f));
            // The callback keeps the slot's number rather than a reference, since Init can rebuild
            // m_slots; OnFlightEnd checks the number against the current size.
            const int index = static_cast<int>(target);
            queue->AddAction(helpers::CCallbackAction::Create([this, index, picture] { OnFlightEnd(index, picture); }));
            AddChild(queue);
        }
    }
    // The result is added before the hook, so the level's script finds it in the inventory.
    // Readiness comes last, as the result may itself be an ingredient and the hook may change the
    // stock.
    CCraftRecipes::AddResult(recipe);
    CCraftRecipes::RunHook(recipe.result);
    RefreshReady();
}

// Uses the slot's icon path as it is on landing, not as it was at take-off. The flying picture is
// destroyed even when the slot number no longer fits.
void CCraftWindow::OnFlightEnd(int slot, ui::CImageWidget* picture) {
    if (slot >= 0 && static_cast<size_t>(slot) < m_slots.size()) {
        SCraftSlot& target = m_slots[static_cast<size_t>(slot)];
        if (target.image) {
            target.image->SetTexture(target.iconPath);
            target.image->SetVisible(true);
            target.image->SetOpacity(1.0f);
        }
    }
    picture->Destroy();
}
