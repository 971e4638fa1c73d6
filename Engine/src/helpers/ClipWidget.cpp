/*
 * Plays key-frame clips by posing a tree of widgets. LoadFromXML finds the clip element and lets
 * BuildPart turn it, recursively, into parts that each hold an image and their own key frames. The
 * widget that loaded the clip keeps the time: its Update steps the clock, and SetProgress hands
 * the resulting fraction down the tree, where ApplyKeyFrames blends the two keys around it. A
 * loaded clip stands still until Play lifts the stop. Stop shows the rest pose before it runs the
 * end function and then the end action, either of which may change this clip again.
 */
#include "helpers/ClipWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/EngineServices.h"
#include "core/Geometry.h"
#include "core/Logger.h"
#include "core/NumberText.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "helpers/TweenProperties.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

namespace {

// Beyond this many reports a hostile file would flood the log; the rest are counted.
constexpr int kMaxNumberReports = 8;
// A frame longer than this is not caught up step by step (a huge speed would never end).
constexpr float kMaxCatchUpSeconds = 10.0f;

int ToByte(float value) {
    if (value >= 255.0f) return 255;
    if (value > 0.0f) return static_cast<int>(value);
    return 0;  // also NaN
}

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// strchr also finds the terminator of the set, so an empty text would count as true without the
// last test. Only the first character matters: "true", "Yes" and "1" pass, "on" does not.
bool IsTrueText(const char* text) { return text && std::strchr("1TYty", text[0]) && text[0] != '\0'; }

int32_t ParseClipType(const std::string& text) {
    if (text == "forward_once") return AnimationType_ForwardOnce;
    if (text == "backward_once") return AnimationType_BackwardOnce;
    if (text == "backward_loop") return AnimationType_BackwardLoop;
    if (text == "ping_pong") return AnimationType_PingPong;
    return AnimationType_ForwardLoop;
}

pugi::xml_node FirstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

}  // namespace

// What one load reads with: the file for messages and how much was reported.
struct CClipWidget::SReader {
    std::string path;
    int numberReports = 0;
    bool depthReported = false;

    float Float(const pugi::xml_node& node, const char* name, float fallback) {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        float value = fallback;
        if (!ReadFloatText(a.value(), value)) Unreadable(node, name, a.value(), FormatNumber(fallback));
        return value;
    }
    int32_t Int(const pugi::xml_node& node, const char* name, int32_t fallback) {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        int32_t value = fallback;
        if (!ReadIntText(a.value(), value)) Unreadable(node, name, a.value(), FormatNumber(fallback));
        return value;
    }
    void Unreadable(const pugi::xml_node& node, const char* name, const char* text, const std::string& used) {
        // Seven bad numbers are logged in full, the eighth becomes the closing notice and later
        // ones are only counted. The count belongs to the reader, so each load starts afresh.
        if (++numberReports > kMaxNumberReports) return;
        if (numberReports == kMaxNumberReports) {
            GetLog().WriteError("Clip " + path + ": more unreadable numbers - no longer reported");
            return;
        }
        GetLog().WriteError("Clip " + path + ": \"" + name + "\" of <" + node.name() + "> is not a number ('" + text +
                            "') - " + used + " is used");
    }
};

CClipWidget* CClipWidget::Create() { return CreateWidget<CClipWidget>(); }

CClipWidget::~CClipWidget() = default;

void CClipWidget::Init() {
    m_loaded = false;
    m_accumulator = 0.0f;
    m_endFunction = nullptr;
    m_hasEndFunction = false;
    m_image = nullptr;
    m_speed = 1.0f;
    SetCascadeColorChange(true);
    m_endAction.reset();
    SetUpdatable(true);
}

void CClipWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute path = node.attribute("path"))
        LoadFromXML(path.value(), node.attribute("animation").value());
    // Read after the load, because LoadFromXML sets the type back to forward loop and stops the
    // clip; the other way round both attributes would be lost.
    m_animationType = ParseClipType(node.attribute("anim_type").value());
    if (IsTrueText(node.attribute("play_from_start").value())) m_stopped = false;
}

void CClipWidget::LoadFromXML(const std::string& path, const std::string& clipName) {
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache) {
        SEngineServices::ReportMissing("resource cache", "clip '" + path + "' not loaded");
        return;
    }
    IResource* resource = cache->GetResource(path);
    if (!resource) return;  // the cache has reported it
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    pugi::xml_node clip;
    if (!xml) {
        GetLog().WriteError("Not a clip file - " + path);
    } else if (xml->IsMalformed()) {
        GetLog().WriteError("Clip file " + path + " cannot be read: " + xml->DescribeParseError());
    } else if (const pugi::xml_node root = FirstElement(xml->GetDocument())) {
        clip = clipName.empty() ? FirstElement(root) : root.child(clipName.c_str());
        // A missing file was reported by the file system already.
        if (!clip && xml->GetParseResult())
            GetLog().WriteError("Clip '" + clipName + "' is not in " + path + " - nothing to play");
    }
    if (clip) {
        SReader reader{path};
        m_loaded = true;
        m_step = 1.0f / 30.0f;
        m_accumulator = 0.0f;
        m_stopped = true;
        m_direction = true;
        m_totalTime = reader.Float(clip, "time", 0.0f);
        if (m_totalTime < 0.0f) {
            GetLog().WriteError("Clip " + path + ": negative \"time\" - the clip does not advance");
            m_totalTime = 0.0f;
        }
        m_currentTime = 0.0f;
        m_animationType = AnimationType_ForwardLoop;
        m_depth = 0;
        for (pugi::xml_node n = clip.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element) BuildPart(n, reader);
        SetProgress(0.0f);
    }
    // Released on every path once the resource was obtained, a wrong type included, and only after
    // the parts are built, since the nodes point into the document it holds.
    cache->ReleaseResource(resource);
}

void CClipWidget::BuildPart(const pugi::xml_node& element, SReader& reader) {
    // The loading clip is depth 0, so parts reach depth 64 and an element at 65 is dropped with
    // everything inside it.
    if (m_depth + 1 > kMaxDepth) {
        if (!reader.depthReported)
            GetLog().WriteError("Clip " + reader.path + ": parts nested deeper than " + std::to_string(kMaxDepth) +
                                " - the deeper ones are skipped");
        reader.depthReported = true;
        return;
    }
    CClipWidget* part = Create();
    part->SetSkipCleanup(true);
    part->m_depth = m_depth + 1;
    if (part->m_depth >= 2) {
        part->SetAnchor(HS_UL);
        part->UpdateLayout();
    }
    const float centerX = reader.Float(element, "centerX", 0.0f);
    const float centerY = reader.Float(element, "centerY", 0.0f);

    CImageWidget* image = CImageWidget::Create();
    image->SetSkipCleanup(true);
    image->SetTag(kImageTag);
    if (const pugi::xml_attribute texture = element.attribute("texture")) {
        std::string path = texture.value();
        std::replace(path.begin(), path.end(), '\\', '/');
        image->SetTexture(path);
    }
    part->AddChild(image);
    part->m_image = image;

    if (const pugi::xml_attribute name = element.attribute("name")) part->SetName(name.value());
    part->SetSize(image->GetSize());
    part->UpdateLayout();
    // Only the exact value "line" moves at a constant rate; anything else, a missing attribute
    // included, eases in and out.
    const bool line = std::strcmp(element.attribute("moving_type").value(), "line") == 0;
    part->m_partEasing = helpers::SelectEasing(line ? helpers::Easing_Linear : helpers::Easing_SineInOut);

    AddChild(part);
    m_parts.push_back(part);
    // The parent re-sorts its children when it keeps them in layer order.
    part->SetLayer(reader.Int(element, "order", 0));

    // An element that is not a movingPart counts as a key frame, whatever its name. Nested parts
    // are built on the new part, not on this widget, so they become its children.
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "movingPart") == 0) {
            part->BuildPart(n, reader);
            continue;
        }
        SKeyFrame key;
        key.centerX = centerX;
        key.centerY = centerY;
        key.time = reader.Float(n, "time", 0.0f);
        key.x = reader.Float(n, "x", 0.0f);
        key.y = reader.Float(n, "y", 0.0f);
        key.scaleX = reader.Float(n, "scaleX", 1.0f);
        key.scaleY = reader.Float(n, "scaleY", 1.0f);
        // Radians in the file, degrees in the key: 1.5707963 becomes 90.
        key.angle = reader.Float(n, "angle", 0.0f) * 180.0f / 3.1415927f;
        // A fraction in the file: 0.5 becomes 127.5, and a key without alpha is fully transparent.
        key.opacity = reader.Float(n, "alpha", 0.0f) * 255.0f;
        // The "r" attribute decides for all three: without it the tint stays white even if "g" or
        // "b" is given, with it a missing "g" or "b" is 0. Unlike alpha, these are taken unscaled,
        // as 0..255.
        if (n.attribute("r")) {
            key.red = reader.Float(n, "r", 0.0f);
            key.green = reader.Float(n, "g", 0.0f);
            key.blue = reader.Float(n, "b", 0.0f);
        }
        // Keys stay in file order, and ApplyKeyFrames relies on their times rising along the list.
        part->m_keyFrames.push_back(key);
    }
}

void CClipWidget::Play(bool fromStart) {
    m_stopped = false;
    if (!fromStart) return;
    const bool backward =
        m_animationType == AnimationType_BackwardOnce || m_animationType == AnimationType_BackwardLoop;
    SetProgress(backward ? 1.0f : 0.0f);
}

void CClipWidget::Stop() {
    m_stopped = true;
    const bool restAtEnd =
        m_animationType == AnimationType_ForwardOnce || m_animationType == AnimationType_BackwardLoop;
    // The rest pose goes first: a callback that plays the clip again must not be overridden by it.
    SetProgress(restAtEnd ? 1.0f : 0.0f);
    if (m_hasEndFunction && m_endFunction) {
        // A copy, so a callback that sets another end function does not destroy the running one.
        const EndFunction call = m_endFunction;
        call();
    }
    if (m_endAction) {
        // Start may replace the action or stop this clip again, so the counter can go 1, 2, 1, 0;
        // replaced actions are freed only at 0, when no Start is still running.
        ++m_firing;
        m_endAction->Start();
        if (--m_firing == 0) m_retired.clear();
    }
}

void CClipWidget::ReplaceEndAction(helpers::CBaseAction* action) {
    // Resetting a unique_ptr to the pointer it already holds would delete the action and keep a
    // dangling pointer.
    if (action == m_endAction.get()) return;
    if (m_firing > 0 && m_endAction) m_retired.push_back(std::move(m_endAction));
    m_endAction.reset(action);
}

void CClipWidget::SetAnimationType(int32_t type, helpers::CBaseAction* endAction) {
    m_animationType = type;
    ReplaceEndAction(endAction);
}

// Leaves an end action in place: with both set, Stop runs the function first and then the action.
void CClipWidget::SetAnimationType(int32_t type, EndFunction endFunction) {
    m_animationType = type;
    m_endFunction = std::move(endFunction);
    m_hasEndFunction = true;
}

// Each part gets the same fraction, whatever its depth. Parts made by BuildPart have no total time
// of their own, so their current time stays 0.
void CClipWidget::SetProgress(float fraction) {
    m_currentTime = m_totalTime * fraction;
    if (!m_keyFrames.empty()) ApplyKeyFrames(fraction);
    for (CClipWidget* part : m_parts) part->SetProgress(fraction);
}

void CClipWidget::ApplyKeyFrames(float f) {
    const SKeyFrame* previous = nullptr;
    const SKeyFrame* next = nullptr;
    // previous ends as the last key before f, next as the first key at or after it. With keys at
    // 0, 0.5 and 1, f = 0.25 gives 0 and 0.5; f = 0 finds no earlier key and falls back to the
    // first, which is next as well, so that pose is held.
    for (const SKeyFrame& key : m_keyFrames) {
        if (key.time < f) previous = &key;
        if (!next && key.time >= f) next = &key;
    }
    if (!previous) previous = &m_keyFrames.front();
    if (!next) next = &m_keyFrames.back();

    SetLoading(true);
    const Vector centre(previous->centerX, previous->centerY, previous->centerZ);
    if (previous != next) {
        const float t = f - previous->time;
        // With rising key times, two different keys mean previous->time < f <= next->time, so d is
        // above 0 for the curve. In the example t = 0.25 and d = 0.5, half way.
        const float d = next->time - previous->time;
        auto ease = [&](float from, float to) { return m_partEasing(t, from, to - from, d); };
        const float x = ease(previous->x, next->x);
        const float y = ease(previous->y, next->y);
        SetPosition(Vector(x, y, 0.0f));
        const float sx = ease(previous->scaleX, next->scaleX);
        const float sy = ease(previous->scaleY, next->scaleY);
        SetScale(Vector(sx, sy, 0.0f));
        SetHotSpot(HS_CUSTOM, centre);
        SetRotation(ease(previous->angle, next->angle));
        // Eased values overshoot and files hold anything: clamp before they become bytes.
        const int a = ToByte(ease(previous->opacity, next->opacity));
        const int r = ToByte(ease(previous->red, next->red));
        const int g = ToByte(ease(previous->green, next->green));
        const int b = ToByte(ease(previous->blue, next->blue));
        SetColor(Color(a, r, g, b), true);
    } else {
        SetPosition(Vector(previous->x, previous->y, previous->z));
        SetScale(Vector(previous->scaleX, previous->scaleY, previous->scaleZ));
        SetHotSpot(HS_CUSTOM, centre);
        SetRotation(previous->angle);
        helpers::SWidgetOpacity{this}.Write(previous->opacity);
    }
    SetLoading(false);
}

void CClipWidget::Refresh() {
    UpdateLayout();
    SetColor(GetColor(), false);
}

ReturnCodes CClipWidget::Update(float seconds) {
    CBaseWidget::Update(seconds);
    // A total time of 0 would divide by zero below. Parts made by BuildPart are not marked as
    // loaded and leave here, so the clip alone drives them.
    if (m_totalTime == 0.0f || !m_loaded || m_stopped) return ReturnCodes_NotHandled;
    m_accumulator += m_speed * seconds;
    // A NaN would pass through std::min and stay in the accumulator for good, since adding to it
    // gives NaN again.
    if (!std::isfinite(m_accumulator)) m_accumulator = 0.0f;
    m_accumulator = std::min(m_accumulator, kMaxCatchUpSeconds);
    // The remainder carries over: a 0.05 s frame makes one step and leaves about 0.0167 s. The cap
    // above allows about 300 steps per call.
    while (m_accumulator > m_step) {
        m_accumulator -= m_step;
        switch (m_animationType) {
            case AnimationType_ForwardOnce:
            case AnimationType_ForwardLoop:
                m_currentTime += m_step;
                if (m_currentTime >= m_totalTime) {
                    if (m_animationType == AnimationType_ForwardLoop) {
                        m_currentTime = 0.0f;
                    } else {
                        // Stop may run callbacks that play the clip again, so the loop ends here
                        // and the time left waits for the next call.
                        Stop();
                        Refresh();
                        return ReturnCodes_NotHandled;
                    }
                }
                break;
            case AnimationType_PingPong:
                if (m_direction) {
                    m_currentTime += m_step;
                    if (m_currentTime >= m_totalTime) {
                        m_currentTime = m_totalTime;
                        m_direction = false;
                    }
                } else {
                    m_currentTime -= m_step;
                    if (m_currentTime < 0.0f) {
                        m_currentTime = 0.0f;
                        m_direction = true;
                    }
                }
                break;
            default:
                // The backward types do not advance.
                break;
        }
        SetProgress(m_currentTime / m_totalTime);
        Refresh();
    }
    return ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::ui
