#pragma once
#include <string>

#include "core/TextureResource.h"
#include "ui/ImageWidget.h"

namespace QVX::platform {
class TheoraVideoClip;
class TheoraVideoManager;
struct TheoraVideoFrame;
}  // namespace QVX::platform

namespace QVX::stratum::helpers {
class CBaseAction;
}

namespace QVX::stratum::ui {

// An Ogg Theora video shown as an image: the whole file is read into memory and handed to the
// playback layer, and each draw uploads the newest due frame into the widget's own texture. It
// can loop, start stopped on its first frame, hide and free its clip at the end (then start its
// end action), and it pauses while the window is in the background. A video whose alpha lies
// beside its colour ("opaque" false) is drawn at half its x scale, the width of the colour half.
// It lives with the timed actions because it owns one (its end action).
class CVideoWidget : public CImageWidget {
public:
    static CVideoWidget* Create();

protected:
    ~CVideoWidget() override;

public:
    // Only the image's set-up; the video comes with the other Init or a layout element.
    void Init() override;
    // Loads the video (a second call first frees the clip, its texture and its data). Without a
    // video manager it only keeps the settings; a missing file prints "Cannot load video: %s".
    void Init(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque);
    // "video", "play_from_start", "loop", "destroy_at_end", "opaque", then Init with them.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    void OnRenderChange(RenderChangeType type) override { (void)type; }
    // Lost focus pauses, regained focus plays again, unless stopped; the children are not told.
    void OnFocusChange(FocusChangeType type) override;
    // Advances the clip and passes its sound on while it plays.
    ReturnCodes Update(float seconds) override;
    ReturnCodes Draw(CRenderState& state) override;

    float GetDuration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    // Plays a clip that is not done.
    void Play();
    // Back to the first frame, paused; focus changes leave it so.
    void Stop();
    // Takes the action (the old one is freed); started once when the video ends with destroy at end.
    void SetCallback(helpers::CBaseAction* action);

    platform::TheoraVideoClip* GetClip() const { return m_clip; }
    bool IsStopped() const { return m_stopped; }
    bool IsOpaque() const { return m_opaque; }
    bool IsDestroyAtEnd() const { return m_destroyAtEnd; }
    const std::string& GetVideoPath() const { return m_videoPath; }
    helpers::CBaseAction* GetEndAction() const { return m_endAction; }
    const CTextureResource& GetFrameTexture() const { return m_frameTexture; }

private:
    // Uploads the frame into the frame texture and gives it back to the clip.
    void TakeFrame(platform::TheoraVideoFrame* frame, CRender* render);
    void ReleaseFrameTexture();
    // Frees the clip (with its data) and the frame texture.
    void FreeClip();
    void ReportClipError();

    float m_duration = 0.0f;
    platform::TheoraVideoClip* m_clip = nullptr;
    // The manager that made the clip; it alone may free it.
    platform::TheoraVideoManager* m_manager = nullptr;
    CTextureResource m_frameTexture;
    // The renderer that made the frame texture, which must free it.
    CRender* m_textureRender = nullptr;
    bool m_opaque = true;
    bool m_destroyAtEnd = false;
    helpers::CBaseAction* m_endAction = nullptr;
    // The end action while its Start runs.
    helpers::CBaseAction* m_firing = nullptr;
    bool m_stopped = false;
    std::string m_videoPath;
    // The x scale Init halved, so a second Init does not halve it again.
    bool m_halvedScale = false;
    bool m_errorReported = false;
};

}  // namespace QVX::stratum::ui
