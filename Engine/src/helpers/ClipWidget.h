#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "helpers/BaseAction.h"
#include "helpers/Easing.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

class CImageWidget;

// Playback modes of clips and sprite animations.
enum AnimationType : int32_t {
    AnimationType_ForwardOnce = 0,
    AnimationType_BackwardOnce = 1,
    AnimationType_ForwardLoop = 2,
    AnimationType_BackwardLoop = 3,
    AnimationType_PingPong = 4,
};

// A key-frame animation read from a clip file: a tree of moving parts, each an image with key
// frames of pose, opacity and tint at fractions of the clip's time. The clip and each of its
// parts are this class; it advances in fixed steps of 1/30 s. It lives beside the timed actions
// because it owns and starts an end action.
class CClipWidget : public CBaseWidget {
public:
    // Fifteen floats, in file order of a part's key frames.
    struct SKeyFrame {
        float centerX = 0.0f, centerY = 0.0f, centerZ = 0.0f;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 0.0f;
        // Degrees.
        float angle = 0.0f;
        // 0..255.
        float opacity = 0.0f;
        // Fraction of the clip's time.
        float time = 0.0f;
        float red = 255.0f, green = 255.0f, blue = 255.0f;
    };

    using EndFunction = std::function<void()>;

    static CClipWidget* Create();

protected:
    ~CClipWidget() override;

public:
    void Init() override;
    // "path" and "animation" (loaded at once), "anim_type", "play_from_start".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    ReturnCodes Update(float seconds) override;
    virtual float GetSpeed() const { return m_speed; }
    virtual void SetSpeed(float speed) { m_speed = speed; }

    // The clip of that name in the file (the first one when the name is empty); its parts are
    // added beside any already loaded. Bad input is reported; what could be read stays.
    void LoadFromXML(const std::string& path, const std::string& clipName);
    // From the start the backward types show their end pose, the others their first.
    void Play(bool fromStart);
    // Shows the rest pose of the type, then runs the end function and the end action.
    void Stop();
    // Takes ownership of the action (null: none); the one held before is freed.
    void SetAnimationType(int32_t type, helpers::CBaseAction* endAction);
    void SetAnimationType(int32_t type, EndFunction endFunction);
    // Applies the clip at a fraction of its time to this widget and all its parts.
    void SetProgress(float fraction);

    int32_t GetAnimationType() const { return m_animationType; }
    bool IsStopped() const { return m_stopped; }
    bool IsLoaded() const { return m_loaded; }
    float GetTotalTime() const { return m_totalTime; }
    float GetCurrentTime() const { return m_currentTime; }
    float GetAccumulator() const { return m_accumulator; }
    int32_t GetDepth() const { return m_depth; }
    const std::vector<SKeyFrame>& GetKeyFrames() const { return m_keyFrames; }
    const std::vector<CClipWidget*>& GetParts() const { return m_parts; }
    CImageWidget* GetImage() const { return m_image; }
    helpers::CBaseAction* GetEndAction() const { return m_endAction.get(); }

    // The tag of a part's image.
    static constexpr int32_t kImageTag = 333;
    // Nested parts deeper than this are skipped, so a hostile file cannot exhaust the stack.
    static constexpr int32_t kMaxDepth = 64;

private:
    struct SReader;
    // Builds the part of the element under this widget.
    void BuildPart(const pugi::xml_node& element, SReader& reader);
    void ApplyKeyFrames(float fraction);
    // Replaces the end action; one that is being started is freed only after its Start.
    void ReplaceEndAction(helpers::CBaseAction* action);
    // Re-places the clip and re-applies its own colour so the parts' changes show.
    void Refresh();

    std::vector<SKeyFrame> m_keyFrames;
    std::vector<CClipWidget*> m_parts;
    float m_speed = 1.0f;
    int32_t m_depth = 0;
    helpers::EasingFunction m_partEasing;
    bool m_loaded = false;
    bool m_stopped = true;
    float m_step = 1.0f / 30.0f;
    float m_accumulator = 0.0f;
    CImageWidget* m_image = nullptr;
    float m_totalTime = 0.0f;
    float m_currentTime = 0.0f;
    bool m_direction = true;
    int32_t m_animationType = AnimationType_ForwardLoop;
    EndFunction m_endFunction;
    bool m_hasEndFunction = false;
    std::unique_ptr<helpers::CBaseAction> m_endAction;
    // While the end action runs, a replaced one waits here to be freed.
    int32_t m_firing = 0;
    std::vector<std::unique_ptr<helpers::CBaseAction>> m_retired;
};

}  // namespace QVX::stratum::ui
