/*
 * Runs the HUD's item bar on slot widgets that already exist in the scene: Init finds them, and
 * from then on each entry of m_items is free, shown or leaving. AddItem and RemoveItem change that
 * state and the count text at once, then leave the visible motion to an action queue whose last
 * action calls back into the manager. An emptied slot stays leaving until its queue ends, or until
 * none could be made; OnLeaveDone then frees it and lets Relayout close the gaps. Init must run
 * before the other calls, since there are no slots until then.
 */
#include "gameplay/GameInventoryManager.h"

#include <cmath>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/NumberText.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

// More slots than any HUD could show is taken for a typo.
constexpr int32_t kMaxSlots = 64;

void Report(const std::string& message) { QVX::GetLog().WriteError("Inventory bar: " + message); }

// The eased end can miss the target by a rounding; a slot that ended next to its place stands
// on it, so later heights compare equal. A slot far off is under another move and left to it.
void Settle(ui::CBaseWidget* slot, const Vector& target) {
    if (!slot) return;
    const Vector at = slot->GetPosition();
    // With a target height of 180, a slot at 180.004 is put on 180 exactly, while one at 180.5
    // stays where it is. Relayout compares heights with !=, so without this step it would start a
    // needless move for the first.
    if (std::fabs(at.x - target.x) < 0.01f && std::fabs(at.y - target.y) < 0.01f) slot->SetPosition(target);
}

}  // namespace

// The shared holder contains only a pointer to this manager. A callback locks it and then tests
// the pointer: the lock fails once the holder is freed, and the null covers a holder that a
// running callback still keeps alive.
CGameInventoryManager::CGameInventoryManager() : m_self(std::make_shared<CGameInventoryManager*>(this)) {}

CGameInventoryManager::~CGameInventoryManager() {
    // Queues still running in the scene find their manager gone.
    *m_self = nullptr;
}

void CGameInventoryManager::Init(ui::CBaseWidget* scene) {
    // Everything from an earlier scene is dropped first, so Init can run again and an early return
    // leaves an empty bar. Callbacks of older queues may still arrive, which is why they check
    // their index against m_items.
    m_items.clear();
    m_firstPosition = Vector();
    m_step = Vector();
    m_configuredCount = 0;
    m_scene.Set(scene);
    m_animationLayer.Set(scene ? scene->GetChildByTag(kAnimationLayerTag, false) : nullptr);

    QVX::CValuesStore values;
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache)
        values.LoadFromFile(kConfigPath, *cache);
    else
        QVX::SEngineServices::ReportMissing("resource cache", "the inventory bar has no slots");
    int count = 0;
    values.GetInt(kSlotCountKey, count);
    if (count < 0) {
        Report(std::string("'") + kSlotCountKey + "' of " + kConfigPath + " is " + std::to_string(count) +
               "; the bar has no slots");
        count = 0;
    } else if (count > kMaxSlots) {
        Report(std::string("'") + kSlotCountKey + "' of " + kConfigPath + " is " + std::to_string(count) +
               "; the bar takes " + std::to_string(kMaxSlots));
        count = kMaxSlots;
    }
    // This is the clamped number, so a configured 70 gives 64. It is set before the slots are
    // looked up and can be larger than m_items.size().
    m_configuredCount = count;
    if (!scene) {
        if (count > 0) Report("no scene to find the slots in");
        return;
    }
    if (count > 0 && !m_animationLayer.Get())
        Report("the scene has no child " + std::to_string(kAnimationLayerTag) + "; the slots move under the scene");

    std::string missing;
    int firstIndex = -1;
    for (int i = 0; i < count; ++i) {
        // The tag follows the configured index i even after a missing slot, while m_items closes
        // up: if tag 121 is missing, tag 122 has i 2 but sits at m_items[1].
        const int tag = kFirstSlotTag + i;
        auto* slot = dynamic_cast<ui::CImageWidget*>(scene->GetChildByTag(tag, true));
        auto* icon = slot ? dynamic_cast<ui::CImageWidget*>(slot->GetChildByTag(kIconTag, false)) : nullptr;
        auto* text = slot ? dynamic_cast<ui::CTextWidget*>(slot->GetChildByTag(kCountTag, false)) : nullptr;
        if (!slot || !icon || !text) {
            // The tags gather into one list such as 121, 124, so a single report covers the whole
            // layout.
            missing += (missing.empty() ? "" : ", ") + std::to_string(tag);
            continue;
        }
        SInventoryItem item;
        item.slot.Set(slot);
        item.icon.Set(icon);
        item.countText.Set(text);
        item.tag = tag;
        // The places start at the first slot found; the step is measured per slot index, so a
        // gap in the layout does not stretch the column.
        if (firstIndex < 0) {
            firstIndex = i;
            m_firstPosition = slot->GetPosition();
        } else if (m_items.size() == 1) {
            // Only the second slot found sets the step. Slots found at i 1 and 3 with heights 100
            // and 260 give (260 - 100) / 2 = 80. With a single slot the step keeps the value reset
            // above.
            m_step = (slot->GetPosition() - m_firstPosition) / float(i - firstIndex);
        }
        slot->SetVisible(false);
        m_items.push_back(std::move(item));
    }
    if (!missing.empty())
        Report("the layout lacks the slot (an image with an image 0 and a text 1) of tag " + missing +
               "; the bar goes without");
}

// Here k counts shown slots and is not an index into m_items. With a first height of 100 and a
// step of 80, place 2 is at height 260.
Vector CGameInventoryManager::GetPlace(size_t k) const { return m_firstPosition + m_step * float(k); }

int32_t CGameInventoryManager::ReadCount(const SInventoryItem& item) {
    ui::CTextWidget* text = item.countText.Get();
    // A slot without its text reads as 0, so removing a positive amount from it empties it.
    if (!text) return 0;
    const std::string shown = QVX::Utf16ToUtf8(text->GetText());
    int32_t count = 0;
    if (!shown.empty()) QVX::ReadIntText(shown.c_str(), count);
    return count;
}

void CGameInventoryManager::WriteCount(const SInventoryItem& item, int32_t count) {
    if (ui::CTextWidget* text = item.countText.Get()) text->SetText(QVX::Utf8ToUtf16(std::to_string(count)));
}

// The queue is attached while still empty and the caller fills it afterwards. The result is null
// when neither the layer nor the scene can be reached, so each caller tests it before adding
// actions.
helpers::CActionQueue* CGameInventoryManager::NewQueue() {
    ui::CBaseWidget* host = m_animationLayer.Get();
    if (!host) host = m_scene.Get();
    if (!host) return nullptr;
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    host->AddChild(queue);
    return queue;
}

void CGameInventoryManager::MoveSlot(size_t index, const Vector& target) {
    // The index must lie inside m_items; it is not tested here. The callback below keeps the index
    // instead of a pointer to the item, because Init can rebuild the vector before the move ends.
    ui::CImageWidget* slot = m_items[index].slot.Get();
    if (!slot) return;
    helpers::CActionQueue* queue = NewQueue();
    if (!queue) return;
    queue->AddAction(new helpers::CMoveToAction(kAnimationSeconds, slot, target, kEasing, 0.0f));
    // The sleep beside the move holds the end back until the move is over.
    queue->AddAction(helpers::CSleepAction::Create(kAnimationSeconds));
    std::weak_ptr<CGameInventoryManager*> self = m_self;
    queue->AddAction(helpers::CCallbackAction::Create([self, index, target, queue] {
        const auto alive = self.lock();
        if (alive && *alive && index < (*alive)->m_items.size()) {
            SInventoryItem& item = (*alive)->m_items[index];
            Settle(item.slot.Get(), target);
            // A move ending must not forget a leave that started meanwhile.
            if (!item.leaving) item.animation.Reset();
        }
        // This stands outside the manager check, so the queue goes away even when the manager went
        // first. It comes last because the running callback belongs to this queue.
        queue->Destroy();
    }));
}

void CGameInventoryManager::Relayout() {
    size_t k = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!IsShown(m_items[i])) continue;
        // The place number advances over shown slots only. With slots 0 and 2 shown and slot 1
        // leaving, slot 2 is sent to place 1.
        const Vector target = GetPlace(k++);
        ui::CImageWidget* slot = m_items[i].slot.Get();
        // Only the height is compared. A new slot starts at the height of its place and differs in
        // x alone, so its slide-in is not taken for a slot out of place.
        if (slot && slot->GetPosition().y != target.y) MoveSlot(i, target);
    }
}

void CGameInventoryManager::AddItem(const std::string& id, int32_t amount) {
    Relayout();
    for (SInventoryItem& item : m_items) {
        if (!IsShown(item) || item.id != id) continue;
        // The sum is based on the number in the text: 995 and 4 give 999, which reaches
        // kInfiniteCount. It is written even when the text is then hidden, so ReadCount still
        // finds it there.
        const int32_t count = ReadCount(item) + amount;
        WriteCount(item, count);
        if (count >= kInfiniteCount) {
            if (ui::CTextWidget* text = item.countText.Get()) text->SetVisible(false);
            if (ui::CImageWidget* slot = item.slot.Get()) slot->SetTexture(kInfinitePicture);
        }
        QVX::SEngineServices::PlaySound(kIncreaseSound);
        return;
    }

    // Counted before the new slot is marked as taken: with two items shown the newcomer gets place
    // 2, right after places 0 and 1.
    size_t shown = 0;
    for (const SInventoryItem& item : m_items)
        if (IsShown(item)) ++shown;
    // A leaving slot is passed over, because its queue still fades and moves the widget.
    size_t index = 0;
    while (index < m_items.size() && !(m_items[index].free && !m_items[index].leaving)) ++index;
    if (index == m_items.size()) {
        Report("no free slot for " + std::to_string(amount) + " of '" + id + "'; it is not shown");
        return;
    }
    SInventoryItem& item = m_items[index];
    ui::CImageWidget* slot = item.slot.Get();
    if (ui::CImageWidget* icon = item.icon.Get()) icon->SetTexture(kIconFolder + id + ".png");
    WriteCount(item, amount);
    // RemoveItem hides the text of a slot it empties, so a reused slot has to show it again.
    if (ui::CTextWidget* text = item.countText.Get()) text->SetVisible(true);
    item.free = false;
    item.id = id;
    item.leaving = false;
    if (helpers::CActionQueue* old = item.animation.Get()) old->Destroy();
    item.animation.Reset();
    if (slot) {
        slot->SetVisible(true);
        // The start state is set before the queue acts, so the slot does not flash at its old
        // place. With a width of 80 and a target x of 10 it starts transparent at 90 and slides to
        // 10.
        slot->SetOpacity(0.0f);
        const Vector target = GetPlace(shown);
        slot->SetPosition(target + Vector(slot->GetSize().x, 0.0f, 0.0f));
        // Fades in while sliding one width to the left into its place.
        if (helpers::CActionQueue* queue = NewQueue()) {
            queue->AddAction(helpers::CShowAction::Create(slot, kEasing, kAnimationSeconds, 0.0f));
            queue->AddAction(new helpers::CMoveToAction(kAnimationSeconds, slot, target, kEasing, 0.0f));
            queue->AddAction(helpers::CSleepAction::Create(kAnimationSeconds));
            std::weak_ptr<CGameInventoryManager*> self = m_self;
            queue->AddAction(helpers::CCallbackAction::Create([self, index, target, queue] {
                const auto alive = self.lock();
                if (alive && *alive && index < (*alive)->m_items.size())
                    Settle((*alive)->m_items[index].slot.Get(), target);
                queue->Destroy();
            }));
        }
    }
    QVX::SEngineServices::PlaySound(kNewSound);
}

void CGameInventoryManager::RemoveItem(const std::string& id, int32_t amount) {
    // The size of the list stands for not found. The search does not stop at a match, so the last
    // one wins. A leaving slot matches too, since its free flag is still false, and emptying it
    // again restarts its leave.
    size_t index = m_items.size();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].free && m_items[i].id == id) index = i;
    if (index == m_items.size()) {
        // The id is data, never a format.
        QVX::GetLog().WriteError("Error - no item with id: " + id + " in invetory. Cannot remove it!");
        return;
    }
    SInventoryItem& item = m_items[index];
    // Removing 5 from a count of 3 gives -2, which is treated like 0; the missing 2 are not taken
    // from another slot.
    const int32_t count = ReadCount(item) - amount;
    WriteCount(item, count);
    if (count > 0) return;

    if (ui::CTextWidget* text = item.countText.Get()) text->SetVisible(false);
    ui::CImageWidget* slot = item.slot.Get();
    // Read before the slot starts to slide, because both the end of the slide and the choice of
    // the slots to move up depend on it.
    const Vector from = slot ? slot->GetPosition() : Vector();
    // From here on IsShown leaves the slot out, so Relayout gives its place to the next shown
    // slot.
    item.leaving = true;
    const uint32_t serial = ++item.leaveSerial;
    if (helpers::CActionQueue* old = item.animation.Get()) old->Destroy();
    item.animation.Reset();
    if (slot) {
        helpers::CActionQueue* queue = NewQueue();
        if (queue) {
            const Vector end = from + Vector(slot->GetSize().x, 0.0f, 0.0f);
            queue->AddAction(helpers::CHideAction::Create(slot, kEasing, kAnimationSeconds, 0.0f));
            queue->AddAction(new helpers::CMoveToAction(kAnimationSeconds, slot, end, kEasing, kAnimationSeconds));
            std::weak_ptr<CGameInventoryManager*> self = m_self;
            queue->AddAction(helpers::CCallbackAction::Create([self, index, serial, end, queue] {
                const auto alive = self.lock();
                if (alive && *alive && index < (*alive)->m_items.size()) {
                    Settle((*alive)->m_items[index].slot.Get(), end);
                    (*alive)->OnLeaveDone(index, serial);
                }
                queue->Destroy();
            }));
            item.animation.Set(queue);
        }
    }
    if (!slot || !item.animation.Get()) {
        // Nothing to animate: the slot is free at once.
        OnLeaveDone(index, serial);
        return;
    }

    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i == index || !IsShown(m_items[i])) continue;
        ui::CImageWidget* other = m_items[i].slot.Get();
        // Heights grow downwards. With a step of 80 and the emptied slot at 180, a slot at 260
        // moves to 180 and one at 100 stays. The Relayout at the end of the leave catches shown
        // slots whose height is still off.
        if (other && other->GetPosition().y > from.y) MoveSlot(i, other->GetPosition() - m_step);
    }
}

void CGameInventoryManager::OnLeaveDone(size_t index, uint32_t serial) {
    if (index >= m_items.size()) return;
    SInventoryItem& item = m_items[index];
    // An older leave whose queue outlived a restart of the leave is not the one that frees.
    if (item.leaveSerial != serial || !item.leaving) return;
    // Until this point the slot was neither shown nor open to AddItem; now a new item can take it.
    item.free = true;
    item.leaving = false;
    Relayout();
}
