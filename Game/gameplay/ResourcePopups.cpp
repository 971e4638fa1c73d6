/*
 * Turns a change of a resource or item into an icon with an amount that rises from an object or
 * from the house and fades. Show finds the place, builds icon and text, keeps them on the canvas
 * and gives the scene a queue of actions whose last one destroys both icon and queue. m_stagger
 * holds the wait for each spot, so pop-ups from one place follow one another: Show adds to it, and
 * Update runs it down by the seconds passed.
 */
#include "gameplay/ResourcePopups.h"

#include <algorithm>

#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameResources.h"
#include "gameplay/Inventory.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/PlaySoundAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::SEngineServices;
using QVX::Vector;

CResourcePopups::CResourcePopups() {
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString("pop_up_font", m_fontName);
}

// A resource name is its own picture name; any other id loses its inventory prefix. When that
// yields an empty string the id is used whole, so the picture path always gets a name if the id
// has one.
std::string CResourcePopups::IconName(const std::string& id) {
    for (int i = 0; i < CGameResources::kCount; ++i)
        if (CGameResources::GetName(i) == id) return id;
    const std::string item = StripInventoryPrefix(id);
    return item.empty() ? id : item;
}

// to_string brings the minus itself: 5 gives "+5", -3 gives "-3" and 0 gives "0".
std::string CResourcePopups::AmountText(int32_t amount) { return (amount > 0 ? "+" : "") + std::to_string(amount); }

// The wait a pop-up shown now would get; null asks for the house. Asking adds no entry.
float CResourcePopups::GetWait(const ui::CBaseWidget* object) const {
    const auto found = m_stagger.find(object);
    return found != m_stagger.end() ? found->second : 0.0f;
}

void CResourcePopups::Show(const std::string& id, int32_t amount, bool atObject, ui::CBaseWidget* object) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    // From here on null means the house, both for the position and as the key in m_stagger. An
    // object passed with atObject false is ignored.
    if (!atObject) object = nullptr;
    Vector position;
    if (object) {
        position = object->GetPosition();
    } else {
        CField& field = scene->GetField();
        const SGamePoint* house = field.GetHousePoint();
        if (!house) {
            QVX::GetLog().WriteError("Resource pop-ups: the level has no house point - the pop-up of " +
                                     AmountText(amount) + " '" + id + "' is not shown");
            return;
        }
        position = house->position;
        // The stock changed: the hovered object's selector colour may have too.
        if (IFieldObject* selected = field.GetSelectedObject()) {
            // The refresh runs with nothing selected, and then the same object is put back, so the
            // selection ends as it was.
            field.SetSelectedObject(nullptr);
            selected->RefreshSelection();
            field.SetSelectedObject(selected);
        }
    }

    ui::CImageWidget* icon = ui::CImageWidget::CreateWithTexture(kIconFolder + IconName(id) + "_big.png");
    // Road coordinates run from the canvas's upper left, as the field layer's do.
    icon->SetAnchor(QVX::HS_UL);
    icon->SetPosition(position);
    // Set before the edge test below, which reads the scale back from the icon.
    icon->SetScale(Vector(0.5f, 0.5f, 0.0f));

    const QVX::CFont* font = nullptr;
    if (QVX::CFontManager* fonts = SEngineServices::Get().fonts) {
        font = fonts->GetFont(m_fontName);
        if (!font) QVX::GetLog().WriteError("Resource pop-ups: no font '" + m_fontName + "' - the amounts are not shown");
    } else {
        SEngineServices::ReportMissing("font service", "the pop-ups' amounts not shown");
    }
    // Made even when the font is null: the icon still rises, only without its amount.
    ui::CTextWidget* text = ui::CTextWidget::Create(QVX::Utf8ToUtf16(AmountText(amount)), font);
    // The text hangs by its right middle from the icon's left side, so a longer amount grows away
    // from the icon.
    text->SetHotSpot(QVX::HS_MR, Vector());
    text->SetAnchor(QVX::HS_ML);
    text->SetPosition(Vector(-10.0f, 0.0f, 0.0f));
    icon->AddChild(text);
    // Starts fully transparent, so nothing is seen while the queue waits; the show action brings
    // it in.
    icon->SetColor(QVX::Color(0x00FFFFFFu), true);
    scene->AddChild(icon);

    // Kept on the canvas: in from the left edge, or ending at the right one.
    const float canvasWidth = scene->GetSize().x;
    const float scale = icon->GetScale().x;
    const float width = icon->GetSize().x;
    // Half the drawn icon and the scaled gap of 10 are taken off: at x 60 with width 80 and scale
    // 0.5 this is 60 - 20 - 5 = 35. The amount's own width is not counted.
    const float textX = position.x - width * scale / 2.0f - 10.0f * scale;
    // The left edge is tested first and excludes the right test. That one uses the unscaled width:
    // an icon 80 wide at 950 on a canvas of 1000 moves to 920. A canvas width of 0 skips it.
    if (textX - kEdgeShift < 0.0f)
        icon->SetPosition(Vector(position.x + kEdgeShift, position.y, 0.0f));
    else if (canvasWidth > 0.0f && position.x + width > canvasWidth)
        icon->SetPosition(Vector(canvasWidth - width, position.y, 0.0f));

    // The first pop-up of a spot starts at once and leaves kStaggerSeconds for the next; three
    // shown together wait zero, one and two times that. An entry run down to 0 gives no wait
    // again.
    float wait = 0.0f;
    const auto found = m_stagger.find(object);
    if (found == m_stagger.end()) {
        m_stagger[object] = kStaggerSeconds;
    } else {
        wait = found->second;
        found->second += kStaggerSeconds;
    }

    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CSleepAction::Create(wait));
    // Placed after the sleep, so a staggered pop-up sounds when its own turn comes. An amount of 0
    // takes the loss sound.
    queue->AddAction(new helpers::CPlaySoundAction(amount > 0 ? kGainSound : kLossSound));
    queue->AddAction(new helpers::CMoveByAction(0.9f, icon, Vector(0.0f, -kRise, 0.0f), 0, 0.0f));
    // The icon grows from 0.5 to 0.75 here and settles at 0.6 in the second scaling.
    queue->AddAction(helpers::CScaleToAction::Create(icon, 0, 0.3f, Vector(0.75f, 0.75f, 0.0f), 0.0f));
    queue->AddAction(helpers::CShowAction::Create(icon, 0, 0.3f, 0.6f));
    queue->AddAction(helpers::CScaleToAction::Create(icon, 0, 0.3f, Vector(0.6f, 0.6f, 0.0f), 0.0f));
    queue->AddAction(helpers::CHideAction::Create(icon, 0, 0.3f, -1.0f));
    // Never shown again: the icon, its text and the queue go once it has faded.
    queue->AddAction(helpers::CCallbackAction::Create([icon, queue] {
        icon->Destroy();
        queue->Destroy();
    }));
    m_lastQueue = queue;
    scene->AddChild(queue);
}

void CResourcePopups::Update(float seconds) {
    // Held at 0, so a spot left idle does not build up a negative wait that would swallow later
    // staggering.
    for (auto& entry : m_stagger) entry.second = std::max(entry.second - seconds, 0.0f);
}
