/*
 * Keeps the stock of the level's base resources and passes changes on to the HUD texts, the goal
 * list, the field's marks and the craft panel. The indexes 0 to 4 tie these together: they select
 * the counter, the text tag, the name and, through GetTaskType, the goal type. FindWidgets comes
 * first, because the other methods write to the texts it found and skip those that are null. After
 * an Add the level script hears the new total as well.
 */
#include "gameplay/GameResources.h"

#include "gameplay/ArrayCallbacks.h"

#include "core/Logger.h"
#include "core/StringUtils.h"
#include "gameplay/GameTasks.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ScriptManager.h"
#include "ui/TextWidget.h"

namespace {

constexpr int kFirstTextTag = 400;
// Four digits need a smaller text to fit the counter's box.
constexpr int32_t kLargeCount = 99;
constexpr float kLargeCountShrink = 0.2f;

bool ValidIndex(int index, const char* operation) {
    if (index >= 0 && index < CGameResources::kCount) return true;
    QVX::GetLog().WriteError(std::string("Stock: ") + operation + " of resource index " + std::to_string(index) +
                             " (valid are 0 to 4); nothing changed");
    return false;
}

// The goal list and the field belong to the in-game scene; the editor has neither.
void MoveGoal(int index, int32_t amount) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (scene && scene->GetTasks()) scene->GetTasks()->Progress(CGameResources::GetTaskType(index), amount);
}

void RefreshReadyMarks() {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->GetField().RefreshMarks(1);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent(); scene && scene->GetCraftManager())
        scene->GetCraftManager()->RefreshAll();
}

}  // namespace

CGameResources::CGameResources() {
    // These numbers must agree with the order in GetName and with EResourceType. The map sorts by
    // name, so walking it does not follow the indexes.
    m_names = {{"food", 0}, {"iron", 3}, {"stone", 2}, {"gold", 4}, {"wood", 1}};
}

int CGameResources::GetIndex(const std::string& name) const {
    const auto it = m_names.find(name);
    return it == m_names.end() ? -1 : it->second;
}

std::string CGameResources::GetName(int index) {
    static const char* const kNames[kCount] = {"food", "wood", "stone", "iron", "gold"};
    return index >= 0 && index < kCount ? kNames[index] : "";
}

int CGameResources::GetTaskType(int index) {
    // Goal types do not follow the index order: stone 2 is type 4, iron 3 is type 5 and gold 4 is
    // type 3. The goal list searches this table backwards, so a type may occur only once. The 0
    // for a bad index is no goal type.
    static const int kTypes[kCount] = {1, 2, 4, 5, 3};
    return index >= 0 && index < kCount ? kTypes[index] : 0;
}

std::string CGameResources::CollectedHookText(const std::string& name, int32_t total) {
    return CArrayCallbacks::KeyedText(name + "_collected", std::to_string(total));
}

void CGameResources::FindWidgets(QVX::stratum::ui::CBaseWidget* scene) {
    // Cleared first, so no pointer into an earlier scene stays behind even when the new scene is
    // null.
    m_texts = {};
    if (!scene) {
        QVX::GetLog().WriteError("Stock: no scene to find the counter texts in; the counts go on unseen");
        return;
    }
    for (int i = 0; i < kCount; ++i) {
        const int tag = kFirstTextTag + i;
        QVX::stratum::ui::CBaseWidget* found = scene->GetChildByTag(tag, true);
        m_texts[static_cast<size_t>(i)] = dynamic_cast<QVX::stratum::ui::CTextWidget*>(found);
        if (!m_texts[static_cast<size_t>(i)])
            QVX::GetLog().WriteError("Stock: the scene has no " + GetName(i) + " counter text (tag " +
                                     std::to_string(tag) + "); the count goes on unseen");
    }
    // The food text's scale serves for all counters; without that text the previous value stays.
    if (m_texts[E_RESOURCE_FOOD]) m_baseTextScale = m_texts[E_RESOURCE_FOOD]->GetScale().x;
}

void CGameResources::ShowCount(int index) {
    if (QVX::stratum::ui::CTextWidget* text = m_texts[static_cast<size_t>(index)])
        text->SetText(QVX::Utf8ToUtf16(std::to_string(m_counters[static_cast<size_t>(index)])));
}

void CGameResources::ScaleText(int index) {
    QVX::stratum::ui::CTextWidget* text = m_texts[static_cast<size_t>(index)];
    if (!text) return;
    // A count of 99 keeps the base scale and 100 is the first to shrink: with a base of 1.0 it is
    // shown at 0.8.
    const float scale =
        m_counters[static_cast<size_t>(index)] > kLargeCount ? m_baseTextScale - kLargeCountShrink : m_baseTextScale;
    // SetScale announces the change to the text.
    text->SetScale(QVX::Vector(scale, scale, scale));
}

void CGameResources::Init(int32_t food, int32_t wood, int32_t stone, int32_t iron, int32_t gold) {
    // The old counts give the differences: food going from 10 to 25 moves its goal by 15. All
    // counters are written before a goal moves, so code run by a finished goal sees the whole new
    // stock.
    const std::array<int32_t, kCount> before = m_counters;
    m_counters = {food, wood, stone, iron, gold};
    for (int i = 0; i < kCount; ++i) ShowCount(i);
    // A goal counts what the stock gained, so setting the same stock again moves nothing.
    for (int i = 0; i < kCount; ++i)
        MoveGoal(i, m_counters[static_cast<size_t>(i)] - before[static_cast<size_t>(i)]);
}

void CGameResources::Add(int index, int32_t amount) {
    if (!ValidIndex(index, "add")) return;
    int32_t& counter = m_counters[static_cast<size_t>(index)];
    counter += amount;
    MoveGoal(index, amount);
    RefreshReadyMarks();
    ScaleText(index);
    ShowCount(index);
    // The script runs last, when counter, goals and text are up to date. Adding 3 to 7 wood runs
    // wood_collected with 10.
    CArrayCallbacks::RunKeyed(GetName(index) + "_collected", std::to_string(counter));
}

void CGameResources::Spend(int index, int32_t amount) {
    if (!ValidIndex(index, "spend")) return;
    m_counters[static_cast<size_t>(index)] -= amount;
    ShowCount(index);
    // Spending takes progress back: 5 wood spent lowers the wood goal by 5. No script entry runs
    // here, unlike in Add.
    MoveGoal(index, -amount);
    ScaleText(index);
    RefreshReadyMarks();
}

int32_t CGameResources::GetCount(int index) const {
    // A bad index is not reported here, so the -1 that GetIndex gives for an unknown name reads as
    // a count of 0.
    return index >= 0 && index < kCount ? m_counters[static_cast<size_t>(index)] : 0;
}
