/*
 * Plays a flip-book by swapping the texture of one child image. The settings become a list of
 * frame numbers, and m_currentIndex is a position in that list, not a frame number. Update turns
 * elapsed time into steps, and NextFrame moves the index, runs the callbacks of the frame reached
 * and then shows its picture. Init must come first, since the other methods use the image it
 * creates. The widget owns the actions tied to frames and any frame resources it holds in the
 * cache.
 */
#include "helpers/SpriteAnimationWidget.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/NumberText.h"
#include "core/Random.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

namespace {

// More frames than any flip-book has; a hostile count would otherwise take all memory.
constexpr int32_t kMaxFrames = 10000;
// Steps taken in one update at most; a tiny interval would otherwise never let the frame end.
constexpr int kMaxStepsPerUpdate = 1000;

// Only the first letter counts, so "yes" and "True" pass. Empty text is ruled out first because
// strchr also finds the terminating zero.
bool IsTrueText(const char* text) { return text && text[0] != '\0' && std::strchr("1TYty", text[0]); }

bool IsAnimationType(int32_t type) { return type >= AnimationType_ForwardOnce && type <= AnimationType_PingPong; }

// Unknown names, like no name, play forward once.
int32_t ParseSpriteType(const std::string& text) {
    if (text == "forward_loop") return AnimationType_ForwardLoop;
    if (text == "backward_once") return AnimationType_BackwardOnce;
    if (text == "backward_loop") return AnimationType_BackwardLoop;
    if (text == "ping_pong") return AnimationType_PingPong;
    if (!text.empty() && text != "forward_once")
        GetLog().WriteError("Sprite animation: unknown \"animation_type\" '" + text + "' - forward_once is used");
    return AnimationType_ForwardOnce;
}

void ReportUnreadable(const char* name, const char* text, const std::string& used) {
    GetLog().WriteError(std::string("Sprite animation: \"") + name + "\" is not a number ('" + text + "') - " + used +
                        " is used");
}

// A missing attribute gives 0 silently; only text that cannot be read is reported.
int32_t ReadInt(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    int32_t value = 0;
    if (a && !ReadIntText(a.value(), value)) ReportUnreadable(name, a.value(), "0");
    return value;
}

float ReadFloat(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    float value = 0.0f;
    if (a && !ReadFloatText(a.value(), value)) ReportUnreadable(name, a.value(), "0");
    return value;
}

// An unreadable piece still takes its place as frame 0, so later entries keep their positions:
// "3,x,5" becomes 3, 0, 5.
std::vector<int32_t> ParseFramesMap(const std::string& text) {
    std::vector<int32_t> frames;
    for (const std::string& piece : Split(text, ',')) {
        int32_t frame = 0;
        if (!ReadIntText(piece.c_str(), frame)) {
            ReportUnreadable("frames_map", piece.c_str(), "frame 0");
            frame = 0;
        }
        if (frames.size() >= size_t(kMaxFrames)) {
            GetLog().WriteError("Sprite animation: more than " + std::to_string(kMaxFrames) +
                                " frames in \"frames_map\" - the rest are dropped");
            break;
        }
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace

CSpriteAnimationWidget* CSpriteAnimationWidget::Create() { return CreateWidget<CSpriteAnimationWidget>(); }

CSpriteAnimationWidget::~CSpriteAnimationWidget() {
    // One action may be tied to several frames; the set makes sure it is deleted once.
    std::set<helpers::CBaseAction*> owned;
    for (const auto& entry : m_frameActions) owned.insert(entry.second);
    m_frameActions.clear();
    for (helpers::CBaseAction* action : owned) delete action;
    ReleaseRepeatedFrames();
}

void CSpriteAnimationWidget::Init() {
    m_image = CImageWidget::Create();
    AddChild(m_image);
    m_ended = true;
    m_forward = true;
    m_stopped = true;
    m_speed = 1.0f;
    SetCascadeColorChange(true);
    // A first value of -1 marks that no uv rectangle is set; SetTexture tests for it.
    m_uv[0] = -1.0f;
}

void CSpriteAnimationWidget::OnBlendModeChanged() {
    // Until Init has made the image there is nothing to pass the mode on to.
    if (!m_image) return;
    // The setters raise the image's own change.
    switch (m_blendMode) {
        case CRender::kBlendAdditive: m_image->SetAdditiveBlending(); break;
        case CRender::kBlendMultiply: m_image->SetScreenBlending(); break;
        case CRender::kBlendInverse: m_image->SetModBlending(); break;
        default: m_image->SetNormalBlending(); break;
    }
}

void CSpriteAnimationWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    const std::string texture = node.attribute("texture").value();
    const int32_t count = ReadInt(node, "frames_count");
    const int32_t start = ReadInt(node, "start_frame");
    const float interval = ReadFloat(node, "interval");
    const int32_t type = ParseSpriteType(node.attribute("animation_type").value());
    // A frame map takes the place of both the count and the start frame.
    if (const pugi::xml_attribute map = node.attribute("frames_map"))
        InitAnimationFrames(texture, ParseFramesMap(map.value()), interval, type);
    else
        InitAnimation(interval, texture, count, type, start);

    if (IsTrueText(node.attribute("play_from_start").value())) {
        // Modulo the list: with "frames_map" the count attribute may well be 0.
        if (IsTrueText(node.attribute("random_start_frame").value()) && !m_frames.empty())
            m_currentIndex = Rand15() % int32_t(m_frames.size());
        m_stopped = false;
        m_ended = false;
    }
    m_image->SetTag(GetTag());

    if (const pugi::xml_attribute uv = node.attribute("uv")) {
        // Read into a local array, so a rectangle that fails halfway leaves m_uv unset.
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const std::vector<std::string> pieces = Split(uv.value(), ' ');
        bool readable = pieces.size() == 4;
        for (size_t i = 0; readable && i < 4; ++i) readable = ReadFloatText(pieces[i].c_str(), values[i]);
        if (readable) {
            std::memcpy(m_uv, values, sizeof(values));
            m_image->SetTextureRect(SUVRect{m_uv[0], m_uv[1], m_uv[2], m_uv[3]});
        } else {
            GetLog().WriteError(std::string("Sprite animation: \"uv\" is not four numbers ('") + uv.value() +
                                "') - the whole image is shown");
        }
    }
    if (node.attribute("repeated")) {
        // Needs the folder and frame list, so it comes after the animation has been set up.
        HoldRepeatedFrames();
        m_image->SetWrap(true);
    }
}

ReturnCodes CSpriteAnimationWidget::Update(float seconds) {
    CBaseWidget::Update(seconds);
    if (IsDisabled() || !IsUpdatable() || m_ended || m_stopped) return ReturnCodes_NotHandled;
    // Without frames or with no time per frame there is nothing to step through.
    if (!(m_interval > 0.0f) || m_frames.empty()) return ReturnCodes_NotHandled;
    // With an interval of 0.1, speed 1 and 0.25 seconds, two steps are taken and about 0.05 is
    // carried into the next update.
    m_accumulator += m_speed * seconds;
    // Infinity would never drain by subtraction, and NaN would fail every later comparison and
    // freeze the animation.
    if (!std::isfinite(m_accumulator)) m_accumulator = 0.0f;
    int steps = 0;
    // Both flags are tested again for each step, because a frame callback may stop the animation.
    while (m_accumulator > m_interval && !m_ended && !m_stopped) {
        if (++steps > kMaxStepsPerUpdate) {
            // Whole intervals beyond the cap are dropped; only the fraction of one is kept.
            m_accumulator = std::fmod(m_accumulator, m_interval);
            break;
        }
        m_accumulator -= m_interval;
        NextFrame();
    }
    return ReturnCodes_NotHandled;
}

void CSpriteAnimationWidget::InitAnimation(float interval, const std::string& texture, int32_t count, int32_t type,
                                           int32_t startFrame) {
    if (count > kMaxFrames) {
        GetLog().WriteError("Sprite animation " + texture + ": " + std::to_string(count) + " frames - only " +
                            std::to_string(kMaxFrames) + " are used");
        count = kMaxFrames;
    }
    std::vector<int32_t> frames;
    // Added in 64 bits, so a start frame near the int32 limit does not overflow the signed sum. A
    // zero or negative count leaves the list empty.
    for (int32_t i = 0; i < count; ++i) frames.push_back(int32_t(int64_t(startFrame) + i));
    InitAnimationFrames(texture, frames, interval, type);
    // Must follow InitAnimationFrames, which sets the start frame to 0.
    m_startFrame = startFrame;
}

void CSpriteAnimationWidget::InitAnimationFrames(const std::string& texture, const std::vector<int32_t>& frames,
                                                 float interval, int32_t type) {
    m_extension = "." + GetExtension(texture);
    m_folder = RemoveExtension(texture);
    m_frames = frames;
    m_framesCount = int32_t(m_frames.size());
    m_interval = interval;
    m_animationType = IsAnimationType(type) ? type : AnimationType_ForwardOnce;
    m_startFrame = 0;
    m_accumulator = 0.0f;
    // Reads the frame list and the type, so both must be set by now.
    SetFirstIndex();
    if (!texture.empty()) ShowCurrentFrame();
}

void CSpriteAnimationWidget::SetFramesMap(const std::string& text) {
    // The picture is not changed here; the new list shows from the next step or the next
    // ShowCurrentFrame.
    m_frames = ParseFramesMap(text);
    m_framesCount = int32_t(m_frames.size());
    // The index must name an entry of the new list.
    if (m_currentIndex >= m_framesCount) m_currentIndex = m_framesCount > 0 ? m_framesCount - 1 : 0;
    if (m_currentIndex < 0) m_currentIndex = 0;
}

void CSpriteAnimationWidget::SetTexture(const std::string& path) {
    m_image->SetTexture(path);
    // The widget takes the size of the picture, so frames of different sizes resize it as they
    // play.
    SetSize(m_image->GetSize());
    UpdateLayout();
    // The rectangle is applied again after each texture change, so every frame shows the same
    // part.
    if (m_uv[0] != -1.0f) m_image->SetTextureRect(SUVRect{m_uv[0], m_uv[1], m_uv[2], m_uv[3]});
}

// Index and accumulated time stay as they are, so play goes on from the current position.
void CSpriteAnimationWidget::Play() {
    m_stopped = false;
    m_ended = false;
}

void CSpriteAnimationWidget::Stop() {
    m_stopped = true;
    // Rewinds to where the type begins, which for the backward types is the last entry.
    SetFirstIndex();
    ShowCurrentFrame();
}

void CSpriteAnimationWidget::SkipToEnd() {
    // Moves the index without running frame callbacks or setting m_ended; a play-once type ends at
    // its next step. Ping-pong has no end and keeps its place.
    const int32_t last = m_frames.empty() ? 0 : int32_t(m_frames.size()) - 1;
    switch (m_animationType) {
        case AnimationType_ForwardOnce:
        case AnimationType_ForwardLoop: m_currentIndex = last; break;
        case AnimationType_BackwardOnce:
        case AnimationType_BackwardLoop: m_currentIndex = 0; break;
        default: break;
    }
    ShowCurrentFrame();
}

void CSpriteAnimationWidget::RandomFrame() {
    if (m_frames.empty()) return;
    m_currentIndex = Rand15() % int32_t(m_frames.size());
    // Steps on from the drawn entry, so callbacks run and the entry shown is usually the next one:
    // a forward loop of 4 that draws 3 shows entry 0.
    NextFrame();
}

void CSpriteAnimationWidget::NextFrame() {
    if (m_frames.empty()) return;
    const int32_t count = int32_t(m_frames.size());
    // Brings a stray index back into the list before stepping.
    if (m_currentIndex < 0 || m_currentIndex >= count) m_currentIndex = m_currentIndex < 0 ? 0 : count - 1;
    switch (m_animationType) {
        case AnimationType_BackwardOnce:
            // The first frame is already shown and its callbacks ran: ending adds nothing.
            if (m_currentIndex - 1 < 0) {
                m_ended = true;
                m_currentIndex = 0;
                return;
            }
            --m_currentIndex;
            break;
        case AnimationType_ForwardLoop: m_currentIndex = m_currentIndex + 1 >= count ? 0 : m_currentIndex + 1; break;
        case AnimationType_BackwardLoop: m_currentIndex = m_currentIndex - 1 < 0 ? count - 1 : m_currentIndex - 1; break;
        case AnimationType_PingPong:
            // Each end is held for two steps: with 3 frames the index runs 0, 1, 2, 2, 1, 0, 0, 1,
            // and the end frame's callbacks run both times.
            if (m_forward) {
                if (++m_currentIndex >= count) {
                    m_currentIndex = count - 1;
                    m_forward = false;
                }
            } else if (--m_currentIndex < 0) {
                m_currentIndex = 0;
                m_forward = true;
            }
            break;
        default:
            // The last frame is already shown and its callbacks ran: ending adds nothing.
            if (m_currentIndex + 1 >= count) {
                m_ended = true;
                m_currentIndex = count - 1;
                return;
            }
            ++m_currentIndex;
            break;
    }

    // Callbacks are keyed by frame number, so a number listed twice fires at both places. It is
    // read before they run, since they may change the list.
    const int32_t frame = m_frames[size_t(m_currentIndex)];
    if (!m_frameFunctions.empty()) {
        if (auto it = m_frameFunctions.find(frame); it != m_frameFunctions.end()) {
            // A copy: the callback may replace its own entry.
            const FrameFunction call = it->second;
            call();
        }
    }
    if (!m_frameActions.empty()) {
        if (auto it = m_frameActions.find(frame); it != m_frameActions.end()) {
            // Start may replace or remove this very action through SetCallback. While the count is
            // above 0 such actions wait in m_retired, and the outermost call frees them.
            ++m_firing;
            it->second->Start();
            if (--m_firing == 0) m_retired.clear();
        }
    }
    ShowCurrentFrame();
}

void CSpriteAnimationWidget::SetFrameCallback(int32_t frame, FrameFunction function) {
    if (function)
        m_frameFunctions[frame] = std::move(function);
    else
        m_frameFunctions.erase(frame);
}

// Takes ownership of the action; null removes the frame's entry.
void CSpriteAnimationWidget::SetCallback(int32_t frame, helpers::CBaseAction* action) {
    auto it = m_frameActions.find(frame);
    helpers::CBaseAction* old = it != m_frameActions.end() ? it->second : nullptr;
    // Also catches null for a frame without an entry, so erase below never gets the end iterator.
    if (old == action) return;
    if (action)
        m_frameActions[frame] = action;
    else
        m_frameActions.erase(it);
    // The map is updated first because ForgetAction searches it for remaining uses.
    if (old) ForgetAction(old);
}

void CSpriteAnimationWidget::ForgetAction(helpers::CBaseAction* action) {
    // Another frame still uses the action, so it must stay alive.
    for (const auto& entry : m_frameActions)
        if (entry.second == action) return;
    if (m_firing > 0)
        m_retired.emplace_back(action);
    else
        delete action;
}

int32_t CSpriteAnimationWidget::GetCurrentFrame() const {
    // An empty list has no current frame and gives -1.
    if (m_currentIndex < 0 || m_currentIndex >= int32_t(m_frames.size())) return -1;
    return m_frames[size_t(m_currentIndex)];
}

std::string CSpriteAnimationWidget::GetFramePath(int32_t frame) const {
    // Folder "fx/spark", frame 3 and extension ".png" give "fx/spark/3.png".
    return m_folder + "/" + std::to_string(frame) + m_extension;
}

void CSpriteAnimationWidget::SetFirstIndex() {
    const bool backward =
        m_animationType == AnimationType_BackwardOnce || m_animationType == AnimationType_BackwardLoop;
    m_currentIndex = backward && !m_frames.empty() ? int32_t(m_frames.size()) - 1 : 0;
}

void CSpriteAnimationWidget::ShowCurrentFrame() {
    // Checked again here because a callback run by NextFrame may have emptied or shortened the
    // list.
    if (m_frames.empty()) return;
    const int32_t count = int32_t(m_frames.size());
    if (m_currentIndex < 0 || m_currentIndex >= count) m_currentIndex = m_currentIndex < 0 ? 0 : count - 1;
    SetTexture(GetFramePath(m_frames[size_t(m_currentIndex)]));
}

void CSpriteAnimationWidget::HoldRepeatedFrames() {
    // Gives back what an earlier call held, so references do not pile up.
    ReleaseRepeatedFrames();
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache) {
        SEngineServices::ReportMissing("resource cache", "the frames of '" + m_folder + "' are not loaded up front");
        return;
    }
    // Remembered so that the frames go back to the cache they came from, even if the service is
    // later replaced.
    m_heldCache = cache;
    for (int32_t frame : m_frames)
        if (IResource* resource = cache->GetResource(GetFramePath(frame))) m_heldFrames.push_back(resource);
}

void CSpriteAnimationWidget::ReleaseRepeatedFrames() {
    // One release for each successful GetResource, so a frame listed twice is released twice.
    if (m_heldCache)
        for (IResource* resource : m_heldFrames) m_heldCache->ReleaseResource(resource);
    m_heldFrames.clear();
    m_heldCache = nullptr;
}

}  // namespace QVX::stratum::ui
