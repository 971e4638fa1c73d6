/*
 * Keeps the level's goals in order, counts progress towards them and shows each as a text with a
 * separator, side by side in one line. Init finds the panel and its row container in the current
 * scene; a goal's widgets are made by its first UpdateGoalRow that has a container. Resource
 * changes arrive through Progress and named items through CompleteCustom; both pick one goal and
 * hand it to Advance, which redraws it and removes it once reached. Removal fades the row, slides
 * the later ones left and tells the scene when no goal remains.
 */
#include "gameplay/GameTasks.h"

#include <cmath>

#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/GameResources.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "gameplay/LayoutValues.h"
#include "helpers/MoveByAction.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using QVX::SEngineServices;
using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CHideAction;
using QVX::stratum::helpers::CMoveByAction;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CTextWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

// The resource index a goal type counts, -1 for the named goals.
int ResourceOfType(int type) {
    // Searches GetTaskType backwards, so the two cannot drift apart. Type 3 gives index 4, gold,
    // and type 6 matches nothing.
    for (int index = 0; index < CGameResources::kCount; ++index)
        if (CGameResources::GetTaskType(index) == type) return index;
    return -1;
}

// Replaces the first "%s" at or after from; the position after the inserted text, or npos when
// there was none. The template is never handed to a formatting function, so any other "%" stays.
size_t ReplacePlaceholder(std::u16string& text, size_t from, const std::u16string& value) {
    const size_t at = text.find(u"%s", from);
    if (at == std::u16string::npos) return std::u16string::npos;
    text.replace(at, 2, value);
    // Going on after the inserted text keeps a second call from searching the value itself. With
    // "Wood %s/%s" the value 3 goes in at 5 and the result is 6; a second call from there with 10
    // makes "Wood 3/10".
    return at + value.size();
}

}  // namespace

CGameTasks* CGameTasks::Create() { return CreateWidget<CGameTasks>(); }

CGameTasks::~CGameTasks() = default;

void CGameTasks::Init() {
    // The layout values come first, because the sizing at the end of Init already uses the right
    // offset.
    ReadLayoutValues();
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        m_panel = scene->GetChildByTag(kPanelTag, false);
        if (m_panel) {
            m_bar = m_panel->GetChildByTag(kBarTag, true);
            m_rows = m_panel->GetChildByTag(kRowsTag, true);
        }
    }
    m_firstRowPosition = Vector(28.0f, 4.0f, 0.0f);
    m_rowGap = 12.0f;
    // Called by hand so that the panel gets its width now and not only at the next render change.
    // Without a panel it does nothing more than the base class does.
    OnRenderChange(QVX::RENDER_CHANGE_AFTER);
}

void CGameTasks::ReadLayoutValues() {
    // Reset first, so a second read starts from the defaults and not from the values of the last
    // one.
    m_values = SLayoutValues();
    QVX::CValuesStore values;
    if (!LoadLayoutValues(kLayoutPath, values, "the goal rows keep their default looks")) return;
    values.GetFloat("task_separator_x", m_values.separatorX);
    values.GetFloat("task_separator_y", m_values.separatorY);
    values.GetString("task_font", m_values.font);
    values.GetFloat("task_font_spacing", m_values.fontSpacing);
    values.GetFloat("task_font_scale", m_values.fontScale);
    values.GetFloat("task_right_offset", m_values.rightOffset);
    std::string color;
    values.GetString("task_font_color", color);
    if (!color.empty()) m_values.fontColor.Parse(color);
}

void CGameTasks::OnRenderChange(QVX::RenderChangeType type) {
    CBaseWidget::OnRenderChange(type);
    if (type != QVX::RENDER_CHANGE_AFTER || !m_panel) return;
    const Vector* canvas = SEngineServices::Get().canvasSize;
    if (!canvas) {
        SEngineServices::ReportMissing("canvas size", "the goal panel keeps its size");
        return;
    }
    const float scaleX = m_panel->GetScale().x;
    // A panel squashed to nothing has no width to fill.
    if (scaleX == 0.0f) return;
    // The size is set in the panel's own units, before its scale, hence the division. A canvas
    // 1024 wide with the panel at x 24 and a scale of 0.5 gives (1024 - 24) / 0.5 = 2000.
    m_panelWidth = (canvas->x - m_panel->GetPosition().x) / scaleX;
    const float height = m_panel->GetSize().y;
    m_panel->SetSizeF(m_panelWidth, height, 0.0f);
    if (m_rows) m_rows->SetSizeF(m_panelWidth, height, 0.0f);
    if (m_bar) m_bar->SetScaleF(m_panelWidth + m_values.rightOffset, 0.75f, 0.0f);
}

ReturnCodes CGameTasks::Update(float seconds) {
    const ReturnCodes result = CBaseWidget::Update(seconds);
    return result < QVX::stratum::ui::ReturnCodes_Ignored ? QVX::stratum::ui::ReturnCodes_NotHandled : result;
}

void CGameTasks::Add(int type, int goal) {
    if (type < E_TASK_FOOD || type > E_TASK_CUSTOM) {
        QVX::GetLog().WriteError("Goal type " + std::to_string(type) + " is not one of 1 to 6; goal not added");
        return;
    }
    SGameTask task;
    task.type = type;
    task.goal = goal;
    const int resource = ResourceOfType(type);
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // A resource goal starts from the stock in hand: with 8 wood and a goal of 20 the row begins
    // at 8 of 20. Without a scene it starts at 0.
    if (resource >= 0 && scene) task.current = scene->GetResources().GetCount(resource);
    // The row is drawn for the stored copy and not for the local one, because UpdateGoalRow finds
    // the goal's position by its address in m_goals.
    m_goals.push_back(task);
    UpdateGoalRow(m_goals.back());
}

void CGameTasks::AddCustom(const std::string& name, int count) {
    SGameTask task;
    task.type = E_TASK_CUSTOM;
    // The name has two uses: CompleteCustom looks the goal up by it, and the row takes its text
    // from the string table under it. Progress starts at 0.
    task.name = name;
    task.goal = count;
    m_goals.push_back(task);
    UpdateGoalRow(m_goals.back());
}

void CGameTasks::Complete(int type, int amount) { Progress(type, amount); }

void CGameTasks::Progress(int type, int amount) {
    // Only the first goal of the type advances, even if several share it. The loop must end right
    // there, because Advance may erase the goal and make the iterator invalid.
    for (auto it = m_goals.begin(); it != m_goals.end(); ++it)
        if (it->type == type) return Advance(it, amount);
}

void CGameTasks::CompleteCustom(const std::string& name, int amount) {
    for (auto it = m_goals.begin(); it != m_goals.end(); ++it)
        if (it->type == E_TASK_CUSTOM && it->name == name) return Advance(it, amount);
}

void CGameTasks::Advance(std::deque<SGameTask>::iterator goal, int amount) {
    // The amount can be negative, as when resources are spent, and then the shown progress falls.
    goal->current += amount;
    // Redrawn before the test, so a reached goal fades out showing its final count. After
    // RemoveReachedGoal the iterator must not be used again.
    UpdateGoalRow(*goal);
    if (goal->current >= goal->goal) RemoveReachedGoal(goal);
}

// The first call for a goal builds its widgets and later calls only renew the text and the
// separator's position. Without a row container the goal still counts, and the next call tries
// again.
void CGameTasks::UpdateGoalRow(SGameTask& goal) {
    const SEngineServices& services = SEngineServices::Get();
    if (!goal.text) {
        if (!m_rows) {
            if (!m_missingRowsReported)
                QVX::GetLog().WriteError("The scene has no goal rows (tag " + std::to_string(kRowsTag) +
                                         " in goal panel " + std::to_string(kPanelTag) +
                                         "); goals are counted but not shown");
            m_missingRowsReported = true;
            return;
        }
        Vector row = m_firstRowPosition;
        // The goal is known only by reference, so its index is found by comparing addresses; the
        // goal must therefore be an element of m_goals.
        size_t index = 0;
        while (index < m_goals.size() && &m_goals[index] != &goal) ++index;
        if (m_goals.size() >= 2 && index > 0 && index < m_goals.size() && m_goals[index - 1].text) {
            const CTextWidget* previous = m_goals[index - 1].text;
            // The row starts after the scaled width of the previous text. With that text at x 60,
            // 200 wide at scale 0.5, a gap of 12 and a separatorX of 4, it starts at 60 + 12 + 100
            // + 8 = 180.
            row = previous->GetPosition() +
                  Vector(m_rowGap + previous->GetSize().x * previous->GetScale().x + 2.0f * m_values.separatorX,
                         0.0f, 0.0f);
        }

        CImageWidget* separator = CImageWidget::CreateWithTexture(kSeparatorTexture);
        separator->SetAnchor(QVX::HS_UL);
        separator->SetHotSpot(QVX::HS_UL, Vector());
        separator->SetScaleF(0.8f, 0.8f, 0.0f);
        separator->SetLayer(0);

        const QVX::CFont* font = nullptr;
        if (!m_values.font.empty()) {
            if (services.fonts) font = services.fonts->GetFont(m_values.font);
            else SEngineServices::ReportMissing("font manager", "goal texts are not shown");
        }
        CTextWidget* text = CTextWidget::Create();
        text->SetFont(font, u"");
        text->SetLetterSpacing(m_values.fontSpacing);
        text->SetScaleOne(m_values.fontScale);
        text->SetColor(m_values.fontColor, true);
        text->SetAnchor(QVX::HS_UL);
        text->SetHotSpot(QVX::HS_UL, Vector());
        text->SetLayer(1);
        // The text leaves room for the separator in front of it: from a row x of 180, a separatorX
        // of 4 and a separator 30 wide put the text at 214.
        text->SetPosition(row + Vector(m_values.separatorX, m_values.separatorY, 0.0f) +
                          Vector(separator->GetSize().x, 0.0f, 0.0f));

        m_rows->AddChild(text);
        m_rows->AddChild(separator);
        // Both pointers are set together, so a goal with a text also has the separator that the
        // code below uses without a test.
        goal.text = text;
        goal.separator = separator;
    }

    const std::string id = goal.type == E_TASK_CUSTOM ? goal.name : "game_goals_" + std::to_string(goal.type);
    std::u16string shown;
    if (services.strings) {
        shown = services.strings->GetText(id);
    } else {
        SEngineServices::ReportMissing("string table", "goal texts show their string ids");
        shown = QVX::Utf8ToUtf16(id);
    }
    const size_t next = ReplacePlaceholder(shown, 0, QVX::Utf8ToUtf16(std::to_string(goal.current)));
    // The first placeholder takes the progress and the second the goal. A string with only one
    // shows just the progress, and one with none stays as it is.
    if (next != std::u16string::npos) ReplacePlaceholder(shown, next, QVX::Utf8ToUtf16(std::to_string(goal.goal)));
    goal.text->SetText(shown);

    const float separatorWidth = goal.separator->GetSize().x;
    // This undoes the offset given to the text: from 214, minus 4 and 30, the separator is back at
    // the row's start, 180.
    goal.separator->SetPosition(goal.text->GetPosition() +
                                Vector(-(m_values.separatorX + separatorWidth), m_values.separatorY, 0.0f));
}

void CGameTasks::RemoveReachedGoal(std::deque<SGameTask>::iterator goal) {
    CActionQueue* queue = CActionQueue::Create();
    // A goal that was never drawn has null widgets and is removed without a fade.
    if (goal->text) queue->AddAction(CHideAction::Create(goal->text, 0, kRemoveSeconds, 0.0f));
    if (goal->separator) queue->AddAction(CHideAction::Create(goal->separator, 0, kRemoveSeconds, 0.0f));
    const auto next = goal + 1;
    if (next != m_goals.end() && goal->separator && next->separator) {
        // The distance between the two separators is what the removed row took up. Separators at
        // 28 and 180.7 give 152 after truncation, and every later row moves left by the same
        // amount, which keeps their spacing.
        const float shift = std::trunc(next->separator->GetPosition().x - goal->separator->GetPosition().x);
        for (auto later = next; later != m_goals.end(); ++later) {
            if (later->text)
                queue->AddAction(new CMoveByAction(kRemoveSeconds, later->text, Vector(-shift, 0.0f, 0.0f), 0, 0.0f));
            if (later->separator)
                queue->AddAction(new CMoveByAction(kRemoveSeconds, later->separator, Vector(-shift, 0.0f, 0.0f), 0,
                                                   kSeparatorSlideDelay));
        }
    }
    // The row's widgets stay in the row container, faded out; they are not reused.
    m_goals.erase(goal);
    // The goal is already erased here, so the scene finds the list empty when it is told.
    if (m_goals.empty())
        if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->OnAllGoalsDone();
    // The queue becomes a child of this widget, not of the row container, and is attached only
    // once it holds all its actions.
    AddChild(queue);
}
