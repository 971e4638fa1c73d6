#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "helpers/BaseAction.h"
#include "helpers/ClipWidget.h"
#include "ui/BaseWidget.h"

namespace QVX {
class CResourceManager;
class IResource;
}  // namespace QVX

namespace QVX::stratum::ui {

class CImageWidget;

// A flip-book: numbered image files of one folder shown in turn at a fixed interval through one
// image child. Frame n of texture fx/smoke.png is fx/smoke/n.png. It lives beside the timed
// actions because it owns and starts frame actions.
class CSpriteAnimationWidget : public CBaseWidget {
public:
    using FrameFunction = std::function<void()>;

    static CSpriteAnimationWidget* Create();

protected:
    // Frees the frame actions and gives the frames held for "repeated" back.
    ~CSpriteAnimationWidget() override;

public:
    void Init() override;
    // Copies the blend mode to the image child.
    void OnBlendModeChanged() override;
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    ReturnCodes Update(float seconds) override;

    virtual float GetSpeed() const { return m_speed; }
    virtual void SetSpeed(float speed) { m_speed = speed; }
    virtual int32_t GetFramesCount() const { return m_framesCount; }
    virtual void SetFramesCount(int32_t count) { m_framesCount = count; }
    virtual float GetInterval() const { return m_interval; }
    virtual void SetInterval(float interval) { m_interval = interval; }
    virtual int32_t GetStartFrame() const { return m_startFrame; }
    virtual void SetStartFrame(int32_t frame) { m_startFrame = frame; }

    // Frames start, start + 1, ... start + count - 1; shows the first of the type.
    void InitAnimation(float interval, const std::string& texture, int32_t count, int32_t type, int32_t startFrame);
    void InitAnimationFrames(const std::string& texture, const std::vector<int32_t>& frames, float interval,
                             int32_t type);
    // Comma-separated frame numbers (empty pieces dropped); keeps the index inside the new list.
    void SetFramesMap(const std::string& text);
    // Shows the image and takes its size (and the uv rectangle when one is set).
    void SetTexture(const std::string& path);
    void Play();
    // Back to the first frame of the type, and stopped.
    void Stop();
    // Shows the last frame of the type (ping-pong stays where it is).
    void SkipToEnd();
    // A random index, then one step.
    void RandomFrame();
    // One step of the animation type, the frame's callbacks, and the frame shown.
    void NextFrame();
    // Called whenever that frame number is shown; an empty function removes the entry.
    void SetFrameCallback(int32_t frame, FrameFunction function);
    // Takes ownership of the action; null removes the entry. One action may serve several frames.
    void SetCallback(int32_t frame, helpers::CBaseAction* action);

    int32_t GetCurrentIndex() const { return m_currentIndex; }
    // The frame number at the current index; -1 without frames.
    int32_t GetCurrentFrame() const;
    int32_t GetAnimationType() const { return m_animationType; }
    bool IsStopped() const { return m_stopped; }
    bool IsEnded() const { return m_ended; }
    float GetAccumulator() const { return m_accumulator; }
    const std::vector<int32_t>& GetFrames() const { return m_frames; }
    CImageWidget* GetImage() const { return m_image; }
    // The image file of a frame number.
    std::string GetFramePath(int32_t frame) const;
    bool HasFrameAction(int32_t frame) const { return m_frameActions.count(frame) != 0; }

private:
    void ShowCurrentFrame();
    void SetFirstIndex();
    // Frees the action once no frame holds it; one that is running is freed after its Start.
    void ForgetAction(helpers::CBaseAction* action);
    void HoldRepeatedFrames();
    void ReleaseRepeatedFrames();

    float m_speed = 1.0f;
    CImageWidget* m_image = nullptr;
    int32_t m_currentIndex = 0;
    int32_t m_framesCount = 0;
    float m_interval = 0.0f;
    float m_accumulator = 0.0f;
    int32_t m_startFrame = 0;
    bool m_stopped = true;
    std::string m_folder;
    std::string m_extension;
    int32_t m_animationType = AnimationType_ForwardOnce;
    bool m_ended = true;
    bool m_forward = true;
    std::map<int32_t, FrameFunction> m_frameFunctions;
    std::map<int32_t, helpers::CBaseAction*> m_frameActions;
    std::vector<int32_t> m_frames;
    float m_uv[4] = {-1.0f, 0.0f, 0.0f, 0.0f};
    // Frames held for "repeated" and the cache they came from.
    std::vector<IResource*> m_heldFrames;
    CResourceManager* m_heldCache = nullptr;
    // While a frame action runs, one freed meanwhile waits here.
    int32_t m_firing = 0;
    std::vector<std::unique_ptr<helpers::CBaseAction>> m_retired;
};

}  // namespace QVX::stratum::ui
