/*
 * Plays a comic from an XML file: frames shown one at a time with cross-fades, each with an
 * optional sound, time and subtitle. Play builds the widgets and lists, OnAddedToParent starts the
 * fade-in, and then either Update's countdown or the buttons move on through StepTo. The last
 * frame's time running out, a confirmed skip and a comic without frames all lead to StartEnd,
 * which fades out and then calls End for the callback, the music and the destruction. The frame
 * lists share one index, and flags for asking, ending and ended keep these paths from overlapping.
 */
#include "frontend/Comics.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/XMLResource.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr float kFadeSeconds = 0.4f;
constexpr float kCrossFadeSeconds = 0.3f;
constexpr float kLeaveDelay = 0.15f;
// Seconds of quiet between a frame's fade-in and its sound.
constexpr float kSoundPause = 1.0f;
constexpr int32_t kEaseLinear = 0;
constexpr int32_t kEaseLeave = 18;
// A negative delay waits as long as the action lasts.
constexpr float kDelayAsDuration = -1.0f;
// Quieter sound settings leave the music as it is.
constexpr float kSoundVolumeFloor = 5.0f;
constexpr const char* kMusicGroup = "music";

QVX::CBasePlayer* CurrentPlayer() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? players->GetCurrentPlayer() : nullptr;
}

QVX::CSoundManager* Sounds() { return QVX::SEngineServices::Get().sounds; }

}  // namespace

CComics* CComics::Create() { return CreateWidget<CComics>(); }

void CComics::InstallFrontEndSlot() {
    // The comic is returned already loaded but still hidden; its fade-in starts when the caller
    // adds it to a parent.
    SFrontEndWindows::Get().createComics = [](const std::string& name) -> ui::CBaseWidget* {
        CComics* comic = Create();
        comic->Play(name);
        return comic;
    };
}

// Disabled until Play has loaded something to show.
CComics::CComics() { SetDisabled(true); }

CComics::~CComics() {
    // The dialog's answers hold weak pointers to this token; dropping it first turns them into
    // no-ops before the dialog is touched below.
    m_alive.reset();
    // Gone under its open question: the dialog was only detached, so it would stay shown and
    // busy forever. It closes on the root; its answers find no comic.
    if (!m_asking) return;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // A dialog that is already hidden, or shown under another parent, is no longer this comic's to
    // close.
    if (!dialog->IsShown() || (dialog->GetParent() && dialog->GetParent() != this)) return;
    auto* scenes = QVX::stratum::managers::CScenesManager::GetExisting();
    if (ui::CBaseWidget* root = scenes ? scenes->GetRoot() : nullptr; root && !dialog->GetParent())
        root->AddChild(dialog);
    dialog->Hide();
}

void CComics::Play(const std::string& path) {
    m_path = path;
    m_finished = false;
    m_ending = false;
    m_ended = false;
    m_asking = false;
    if (QVX::CBasePlayer* player = CurrentPlayer()) {
        // Kept as a percentage for RestoreMusic, which puts it back at the end or on a confirmed
        // skip.
        m_savedMusicVolume = player->GetMusicVolume();
        // The voice-overs are sounds; the music steps back to a third of their volume.
        if (player->GetSoundVolume() > kSoundVolumeFloor) {
            // The player's volumes are percentages and the group's is a fraction: a sound volume
            // of 60 gives 60 / 3 / 100 = 0.2 for the music.
            if (QVX::CSoundManager* sounds = Sounds())
                sounds->SetGroupVolume(player->GetSoundVolume() / 3.0f / 100.0f, kMusicGroup);
        }
    }

    // A replay starts from an empty tree. The old frames, buttons and queues go here, so the lists
    // and pointers to them are reset before they are used again.
    DestroyChildren();
    LoadFromXML(kLayout);

    m_frames.clear();
    m_audio.clear();
    m_times.clear();
    m_subtitles.clear();
    m_stepQueue = nullptr;
    SetDisabled(false);
    SetCatchTouch(true);
    m_firstFrame = nullptr;
    m_fadeTarget = this;
    // Hidden and fully clear, so that the show action in OnAddedToParent has something to fade in.
    SetVisible(false);
    SetOpacity(0.0f);

    m_frameHolder = GetChildByTag(kFrameHolderTag, true);
    if (!m_frameHolder) {
        QVX::GetLog().WriteError(std::string(kLayout) + " has no frame holder (tag 300); the comic '" + path +
                                 "' shows its frames on itself");
        m_frameHolder = this;
    }
    // Needs the frame holder, and must run before the button states and the first time below,
    // which depend on the frames read.
    ReadComic(path);

    m_previous = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kPreviousTag, true));
    m_next = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kNextTag, true));
    m_skip = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kSkipTag, true));
    for (ui::CButtonWidget* button : {m_previous, m_next, m_skip}) {
        if (!button) continue;
        button->SetCallback([this](ui::CBaseWidget* clicked, ui::CButtonWidget_EventType type) {
            OnButtonClicked(clicked, type);
        });
    }
    if (!m_previous || !m_next || !m_skip)
        QVX::GetLog().WriteError(std::string(kLayout) + " lacks a step or skip button (tags 100 to 102)");
    m_subtitleText = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kSubtitleTag, true));
    if (!m_subtitleText) QVX::GetLog().WriteError(std::string(kLayout) + " has no subtitle text (tag 400)");

    SetButtonOn(m_previous, false);
    SetButtonOn(m_next, m_frames.size() > 1);
    ShowSubtitle(0);
    m_current = 0;
    // Zero means that the frame waits for the buttons, since Update counts down only times above
    // zero.
    m_timeLeft = m_times.empty() ? 0.0f : m_times.front();

    if (m_frames.empty()) {
        QVX::GetLog().WriteError("comic '" + path + "' has no images; it ends at once");
        // This sets m_ending at once, so OnAddedToParent later adds no fade-in against the
        // fade-out.
        StartEnd();
    }
}

void CComics::ReadComic(const std::string& path) {
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) {
        QVX::SEngineServices::ReportMissing("resource cache", "comic '" + path + "' not read");
        return;
    }
    QVX::IResource* resource = cache->GetResource(path);
    auto* xml = dynamic_cast<QVX::CXMLResource*>(resource);
    // A missing or broken file has been reported by the cache.
    if (xml && xml->GetParseResult()) {
        const pugi::xml_document& document = xml->GetDocument();
        // With pugixml a missing element is an empty node, so the loop below runs zero times and
        // Play ends the comic for lack of frames.
        const pugi::xml_node images = document.child("images");
        if (!images) QVX::GetLog().WriteError("comic '" + path + "' has no \"images\" element");
        for (const pugi::xml_node image : images.children("image")) {
            ui::CImageWidget* frame = ui::CImageWidget::Create();
            frame->SetTexture(image.attribute("path").value());
            frame->SetScaleOne(kFrameScale);
            // The first frame stays visible and appears with the comic's own fade; the others
            // wait, clear, for StepTo.
            if (!m_firstFrame) {
                m_firstFrame = frame;
            } else {
                frame->SetVisible(false);
                frame->SetOpacity(0.0f);
            }
            m_frameHolder->AddChild(frame);
            m_frames.push_back(frame);
            // An image without "audio" still adds an empty string, which keeps the index in step
            // with m_frames; the sound methods pass over it.
            m_audio.emplace_back(image.attribute("audio").value());
            float time = 0.0f;
            if (const pugi::xml_attribute attribute = image.attribute("time")) {
                // Text without a number reads as 0, so the frame waits for the buttons; "2.5"
                // gives two and a half seconds.
                time = static_cast<float>(std::strtod(attribute.value(), nullptr));
                // Neither a frame that never leaves by accident of a huge number nor one before time.
                if (!std::isfinite(time) || time < 0.0f) {
                    QVX::GetLog().WriteError("comic '" + path + "': frame " + std::to_string(m_frames.size() - 1) +
                                             " has the time \"" + attribute.value() +
                                             "\"; it waits for the buttons instead");
                    time = 0.0f;
                }
            }
            m_times.push_back(time);
        }
        QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
        // Subtitles belong to frames by their order in the file: the third subtitle goes with the
        // third image.
        for (const pugi::xml_node subtitle : document.child("subtitles").children("subtitle")) {
            const std::string id = subtitle.attribute("id").value();
            if (strings)
                m_subtitles.push_back(strings->GetText(id));
            else
                QVX::SEngineServices::ReportMissing("string table", "subtitles of comic '" + path + "' not shown");
        }
        if (strings && m_subtitles.size() != m_frames.size())
            QVX::GetLog().WriteError("comic '" + path + "' has " + std::to_string(m_frames.size()) + " images and " +
                                     std::to_string(m_subtitles.size()) +
                                     " subtitles; a frame without one shows none");
    }
    // Pairs with GetResource above on every path, also when the resource is not usable XML. The
    // document must not be read after this.
    if (resource) cache->ReleaseResource(resource);
}

void CComics::OnAddedToParent() {
    // A comic that is already ending has its fade-out queued by StartEnd.
    if (m_ending || m_frames.empty()) return;
    helpers::CActionQueue* queue = NewQueue();
    // The fade takes 0.4 seconds and the pause 1, so the first sound starts about 1.4 seconds
    // after the comic is added.
    queue->AddAction(helpers::CShowAction::Create(m_fadeTarget, kEaseLinear, kFadeSeconds, kDelayAsDuration));
    queue->AddAction(helpers::CSleepAction::Create(kSoundPause));
    queue->AddAction(helpers::CCallbackAction::Create([this] {
        // A skip confirmed during the pause sets m_finished, and the sound then stays off.
        if (!m_finished) PlayFrameSound(m_current);
    }));
}

// This and the four handlers below pass the input to the base first, so the buttons get it, and
// then report it as handled whatever the base answered, so it goes no further than the comic.
CComics::ReturnCodes CComics::OnMouseMove(const QVX::Vector& point) {
    CBaseWidget::OnMouseMove(point);
    return ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::OnMouseDown(const QVX::Vector& point, int button) {
    CBaseWidget::OnMouseDown(point, button);
    return ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::OnMouseUp(const QVX::Vector& point, int button) {
    CBaseWidget::OnMouseUp(point, button);
    return ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::OnKeyDown(int keyCode) {
    CBaseWidget::OnKeyDown(keyCode);
    return ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::OnKeyUp(int keyCode) {
    CBaseWidget::OnKeyUp(keyCode);
    return ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::Update(float seconds) {
    const ReturnCodes children = CBaseWidget::Update(seconds);
    // A result above Ignored goes straight up, and the frame's time does not move in that call.
    if (children > ui::ReturnCodes_Ignored) return children;
    // The question holds the comic where it is: it must not end and go under its own question.
    if (m_timeLeft > 0.0f && !m_asking && !m_ending) {
        m_timeLeft -= seconds;
        // The overshoot is not carried on: with 0.1 left and 0.25 passed, the next frame still
        // gets its full time.
        if (m_timeLeft <= 0.0f) {
            m_timeLeft = 0.0f;
            if (m_current + 1 < int(m_frames.size())) {
                StepTo(m_current + 1);
            } else {
                StartEnd();
            }
        }
    }
    return IsDisabled() ? ui::ReturnCodes_NotHandled : ui::ReturnCodes_Handled;
}

CComics::ReturnCodes CComics::DrawTree(QVX::CRenderState& state) {
    CBaseWidget::DrawTree(state);
    // During a fade the alpha is below 255, so the comic reports NotHandled until it is fully
    // opaque.
    return IsVisible() && GetColor().GetA() == 255 ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}

void CComics::OnButtonClicked(ui::CBaseWidget* button, ui::CButtonWidget_EventType type) {
    // Clicks count for nothing while the question is open or the comic fades out.
    if (type != ui::ButtonEvent_Clicked || !button || m_ending || m_asking) return;
    if (button == m_skip) {
        AskSkip();
        return;
    }
    if (button == m_next && m_current + 1 < int(m_frames.size()))
        StepTo(m_current + 1);
    else if (button == m_previous && m_current > 0)
        StepTo(m_current - 1);
}

void CComics::StepTo(int target) {
    // Stepping to the current frame is refused too, since the queue would hide and show the same
    // widget.
    if (target < 0 || target >= int(m_frames.size()) || target == m_current) return;
    // The interrupted queue must go, or its callback would play a sound too early and clear
    // m_stepQueue after it already points to the new queue.
    if (m_stepQueue) {
        m_stepQueue->Destroy();
        m_stepQueue = nullptr;
    }
    // An interrupted cross-fade leaves a third frame half shown.
    for (int i = 0; i < int(m_frames.size()); ++i)
        if (i != m_current && i != target) m_frames[size_t(i)]->SetOpacity(0.0f);

    m_timeLeft = 0.0f;
    helpers::CActionQueue* queue = NewQueue();
    // The next frame starts to appear 0.15 seconds into the 0.3 seconds of leaving, so the two
    // overlap for half of the fade.
    queue->AddAction(helpers::CHideAction::Create(m_frames[size_t(m_current)], kEaseLeave, kCrossFadeSeconds, kLeaveDelay));
    queue->AddAction(
        helpers::CShowAction::Create(m_frames[size_t(target)], kEaseLinear, kCrossFadeSeconds, kDelayAsDuration));
    queue->AddAction(helpers::CSleepAction::Create(kSoundPause));
    queue->AddAction(helpers::CCallbackAction::Create([this] {
        // Runs long after this method returned, so m_current is the target by then.
        if (!m_finished) PlayFrameSound(m_current);
        // The queue has reached its last action; forgetting it keeps the next StepTo from
        // destroying a finished queue.
        m_stepQueue = nullptr;
    }));
    m_stepQueue = queue;

    // Must come before m_current changes, because it is the leaving frame's sound that stops.
    StopFrameSound(m_current);
    const bool forward = target > m_current;
    m_current = target;
    ShowSubtitle(target);
    m_timeLeft = m_times[size_t(target)];
    // Only a step can reach an end, so only the arrow in its direction may go off. In a comic of
    // three frames, going from 1 to 2 turns next off and previous on.
    if (forward) {
        if (target + 1 == int(m_frames.size())) SetButtonOn(m_next, false);
        SetButtonOn(m_previous, true);
    } else {
        if (target == 0) SetButtonOn(m_previous, false);
        SetButtonOn(m_next, true);
    }
}

void CComics::StartEnd() {
    // The first request wins, so there is one fade-out and one call of End from it.
    if (m_ending) return;
    m_ending = true;
    m_timeLeft = 0.0f;
    helpers::CActionQueue* queue = NewQueue();
    queue->AddAction(helpers::CHideAction::Create(m_fadeTarget, kEaseLinear, kFadeSeconds, kDelayAsDuration));
    queue->AddAction(helpers::CCallbackAction::Create([this] { End(); }));
    for (ui::CButtonWidget* button : {m_skip, m_previous, m_next}) SetButtonOn(button, false);
}

void CComics::End() {
    if (m_ended) return;
    m_ended = true;
    // Taken first: the callback may start the next screen, which may make another comic.
    EndCallback callback = std::move(m_endCallback);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    m_endCallback = nullptr;
    if (callback) callback();
    RestoreMusic();
    // Last, because no member may be used once the comic is destroyed.
    Destroy();
}

void CComics::RestoreMusic() {
    if (QVX::CSoundManager* sounds = Sounds()) sounds->SetGroupVolume(m_savedMusicVolume / 100.0f, kMusicGroup);
}

void CComics::AskSkip() {
    if (m_ending || m_asking) return;
    // Set before the dialog shows; it stops the countdown in Update and further clicks on the
    // comic's buttons.
    m_asking = true;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The shared dialog can outlive the comic, so its answers carry this weak pointer and test it
    // before they touch the comic.
    std::weak_ptr<char> alive = m_alive;
    dialog->SetTexts(kSkipTitle, kSkipText);
    dialog->SetButtons(
        1,
        [this, alive] {
            if (!alive.expired()) OnSkipConfirmed();
        },
        [this, alive] {
            if (!alive.expired()) OnSkipCancelled();
        });
    dialog->ShowIn(this);
    SetButtonOn(m_skip, false);
}

void CComics::OnSkipCancelled() {
    // The countdown goes on from where it stopped: 1.2 seconds left before the question are still
    // 1.2 after it.
    m_asking = false;
    if (m_ending) return;
    SetButtonOn(m_skip, true);
}

void CComics::OnSkipConfirmed() {
    m_asking = false;
    // Already fading out: that end runs the callback, not a second one.
    if (m_ending) return;
    StopFrameSound(m_current);
    // Goes through all frames' sounds, not just the current one's, so none runs on under the
    // fade-out.
    if (QVX::CSoundManager* sounds = Sounds())
        for (const std::string& id : m_audio)
            if (!id.empty()) sounds->Stop(id);
    // Set before the fade-out starts: a queue still in its pause may reach its callback during the
    // fade and must not start a sound.
    m_finished = true;
    // The music is back as the fade starts; End sets the same volume again.
    RestoreMusic();
    StartEnd();
}

std::u16string CComics::GetShownSubtitle() const { return m_subtitleText ? m_subtitleText->GetText() : u""; }

void CComics::PlayFrameSound(int index) {
    // An index outside the list and a frame without a sound are both silently passed over.
    if (index < 0 || index >= int(m_audio.size()) || m_audio[size_t(index)].empty()) return;
    QVX::SEngineServices::PlaySound(m_audio[size_t(index)]);
}

void CComics::StopFrameSound(int index) {
    if (index < 0 || index >= int(m_audio.size()) || m_audio[size_t(index)].empty()) return;
    if (QVX::CSoundManager* sounds = Sounds()) sounds->Stop(m_audio[size_t(index)]);
}

void CComics::ShowSubtitle(int index) {
    if (!m_subtitleText) return;
    // A file with fewer subtitles than frames: the frame shows none.
    m_subtitleText->SetText(index >= 0 && index < int(m_subtitles.size()) ? m_subtitles[size_t(index)] : u"");
}

void CComics::SetButtonOn(ui::CButtonWidget* button, bool on) {
    // The layout may lack a button, so callers can pass null.
    if (button) button->SetDisabled(!on);
}

helpers::CActionQueue* CComics::NewQueue() {
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    // As a child, the queue is reached by the base Update that the comic's own Update calls first.
    AddChild(queue);
    return queue;
}
