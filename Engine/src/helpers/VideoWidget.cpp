/*
 * Plays a video from memory inside an image widget. Init reads the file, makes the clip and
 * uploads its first frame; after that Update only advances time and sound, while Draw fetches due
 * frames, uploads them and notices the end. The clip and the frame texture are each tied to the
 * object that made them, so both are released through that maker while it is still the installed
 * one. Releasing the texture also detaches it from the image. The end action is owned here and may
 * replace itself while it runs, which m_firing keeps track of.
 */
#include "helpers/VideoWidget.h"

#include <limits>
#include <memory>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/Texture.h"
#include "helpers/BaseAction.h"
#include "platform/TheoraVideoClip.h"
#include "platform/TheoraVideoFrame.h"
#include "platform/TheoraVideoManager.h"
#include "ui/TheoraMemoryDataSource.h"

namespace QVX::stratum::ui {

namespace {

constexpr float kCacheFill = 0.5f;
constexpr float kCacheWaitSeconds = 1.0f;

// Looks at the first character only: "true", "Yes" and "1" count as set, "on" does not. A missing
// attribute reads as an empty text, whose first character is the terminator, so it is false.
bool ParseFlag(const pugi::xml_node& node, const char* name) {
    const char c = node.attribute(name).value()[0];
    return c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y';
}

}  // namespace

CVideoWidget* CVideoWidget::Create() { return CreateWidget<CVideoWidget>(); }

CVideoWidget::~CVideoWidget() {
    FreeClip();
    if (m_endAction != m_firing) delete m_endAction;
    m_endAction = nullptr;
}

void CVideoWidget::Init() { CImageWidget::Init(); }

void CVideoWidget::ReleaseFrameTexture() {
    // Detach first, so the image does not keep using a texture that is deleted below.
    SetUnmanagedTexture(nullptr);
    if (!m_frameTexture.texture) return;
    // The renderer may have gone; the texture then frees its device texture by itself.
    if (m_textureRender && m_textureRender == SEngineServices::Get().render)
        m_textureRender->ReleaseVideoTexture(m_frameTexture.texture);
    delete m_frameTexture.texture;
    m_frameTexture.texture = nullptr;
    m_textureRender = nullptr;
}

// Leaves the pointers null, so a repeated call does nothing; Init, Draw and the destructor all
// rely on that.
void CVideoWidget::FreeClip() {
    ReleaseFrameTexture();
    // A manager other than the installed one has already freed its clips with itself.
    if (m_clip && m_manager && m_manager == SEngineServices::Get().videos) m_manager->DestroyVideoClip(m_clip);
    m_clip = nullptr;
    m_manager = nullptr;
}

void CVideoWidget::ReportClipError() {
    // Reports once per load: Draw comes here on each frame after the clip is done, and Init clears
    // the flag for the next video.
    if (!m_clip || m_errorReported) return;
    const std::string error = m_clip->GetError();
    if (error.empty()) return;
    m_errorReported = true;
    GetLog().WriteError("Cannot play video " + m_videoPath + ": " + error);
}

void CVideoWidget::Init(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque) {
    // Scripts may load another video into the same widget: the old clip gives its source back.
    FreeClip();
    // Undo the halving before the new video decides for itself: an x scale of 1 became 0.5,
    // returns to 1 here, and is halved again only if the new video is not opaque.
    if (m_halvedScale) {
        SetScaleF(GetScale().x * 2.0f, GetScale().y, GetScale().z);
        m_halvedScale = false;
    }
    // The settings are stored before anything can fail, so they are kept even when no clip
    // results.
    m_stopped = false;
    m_opaque = opaque;
    m_destroyAtEnd = destroyAtEnd;
    m_videoPath = path;
    m_errorReported = false;

    const SEngineServices& services = SEngineServices::Get();
    platform::TheoraVideoManager* manager = services.videos;
    if (!manager) return;
    if (!services.files) {
        SEngineServices::ReportMissing("file system", "video '" + path + "' not loaded");
        return;
    }
    SFileData file = services.files->ReadFile(path, "rb");
    if (file.notFound || !file.bytes || file.size <= 0) {
        GetLog().WriteError("Cannot load video: " + path);
        return;
    }
    auto* source = new TheoraMemoryDataSource(std::move(file.bytes), uint32_t(file.size), path);
    m_manager = manager;
    m_clip = manager->CreateVideoClip(source);
    if (!m_clip) {
        // Without a clip there is nothing to give back, so the manager is forgotten too.
        m_manager = nullptr;
        return;
    }
    m_clip->WaitForCache(kCacheFill, kCacheWaitSeconds);
    ReportClipError();
    m_clip->SetAutoRestart(loop);
    m_duration = m_clip->GetDuration();
    platform::TheoraVideoFrame* frame = m_clip->GetNextFrame();

    if (!m_opaque) {
        SetScaleF(GetScale().x * 0.5f, GetScale().y, 0.0f);
        m_halvedScale = true;
    }
    // With colour and alpha side by side only half the width is picture: a clip 1280 wide gives a
    // size of 640. The texture takes its size from the widget's size, not its scale.
    const float width = float(m_clip->GetWidth()) * (m_clip->HasSideBySideAlpha() ? 0.5f : 1.0f);
    SetSizeF(width, float(m_clip->GetHeight()), 0.0f);
    m_frameTexture.width = int32_t(GetSize().x);
    m_frameTexture.height = int32_t(GetSize().y);
    // Taken before the stop below, so a video that does not play from the start already has a
    // picture to draw.
    if (frame) TakeFrame(frame, services.render);
    if (!playFromStart) {
        m_clip->Stop();
        m_clip->WaitForCache(kCacheFill, kCacheWaitSeconds);
        m_stopped = true;
    }
}

void CVideoWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    Init(node.attribute("video").value(), ParseFlag(node, "play_from_start"), ParseFlag(node, "loop"),
         ParseFlag(node, "destroy_at_end"), ParseFlag(node, "opaque"));
}

void CVideoWidget::TakeFrame(platform::TheoraVideoFrame* frame, CRender* render) {
    if (!render) {
        // The frame is still popped at the end, so the clip moves on even when nothing can be
        // shown.
        SEngineServices::ReportMissing("renderer", "frames of video '" + m_videoPath + "' not shown");
    } else if (m_textureRender && m_textureRender != render) {
        // Another renderer's texture cannot take this one's upload.
        ReleaseFrameTexture();
    }
    if (render) {
        if (m_opaque)
            render->UpdateTextureRGB(frame->GetBuffer(), 3, frame->width, frame->height, m_frameTexture.texture);
        else
            render->UpdateTextureSplitAlpha(frame->GetBuffer(), 3, frame->width, frame->height,
                                            m_frameTexture.texture);
        // The upload fills in the texture pointer when there was none. The image is attached only
        // if it is not using this texture yet, which is the case on the first upload and after a
        // release.
        if (m_frameTexture.texture) {
            m_textureRender = render;
            if (GetTextureResource() != &m_frameTexture) SetUnmanagedTexture(&m_frameTexture);
        }
    }
    m_clip->PopFrame();
}

void CVideoWidget::Play() {
    if (!m_clip || m_clip->IsDone()) return;
    m_clip->Play();
    m_clip->WaitForCache(kCacheFill, kCacheWaitSeconds);
    m_stopped = false;
}

void CVideoWidget::Stop() {
    if (!m_clip) return;
    m_clip->Stop();
    m_clip->WaitForCache(kCacheFill, kCacheWaitSeconds);
    // OnFocusChange reads this flag, so regaining focus does not start a video that was stopped on
    // purpose.
    m_stopped = true;
}

void CVideoWidget::SetCallback(helpers::CBaseAction* action) {
    // Setting the same action again must not delete it, since the pointer would then be kept after
    // its object is gone.
    if (action == m_endAction) return;
    // The running action is freed once its Start has returned.
    if (m_endAction != m_firing) delete m_endAction;
    m_endAction = action;
}

void CVideoWidget::OnFocusChange(FocusChangeType type) {
    if (!m_clip || m_stopped) return;
    if (type == FOCUS_LOST) m_clip->Pause();
    else if (type == FOCUS_GAINED) m_clip->Play();
}

ReturnCodes CVideoWidget::Update(float seconds) {
    CBaseWidget::Update(seconds);
    // A done or paused clip gets no time. Frames are not taken here but in Draw, which has the
    // renderer.
    if (m_clip && !m_clip->IsDone() && !m_clip->IsPaused()) {
        m_clip->Update(seconds);
        m_clip->UpdateAudio();
    }
    return ReturnCodes_NotHandled;
}

ReturnCodes CVideoWidget::Draw(CRenderState& state) {
    // A hidden widget leaves here before the end check, so the end action waits until the widget
    // is drawn visible.
    if (!IsVisible() || (!m_clip && !m_frameTexture.texture)) return ReturnCodes_NotHandled;
    CRender* render = state.GetRender();
    // Without destroy at end, a finished clip falls through to the drawing below and its last
    // uploaded frame stays on screen.
    if (m_clip && m_clip->IsDone()) {
        ReportClipError();
        if (m_destroyAtEnd) {
            ReleaseFrameTexture();
            SetVisible(false);
            FreeClip();
            // Last: the action may destroy this widget (freed after the frame) or replace itself.
            if (m_endAction) {
                // Marks the action as running so that SetCallback does not delete it under its own
                // feet. If action A installs B from its Start, A is deleted after returning and B
                // stays for a later video. With the clip and texture gone, the next Draw leaves at
                // the top, so the action is not started again.
                m_firing = m_endAction;
                m_endAction->Start();
                if (m_firing != m_endAction) delete m_firing;
                m_firing = nullptr;
            }
            return ReturnCodes_NotHandled;
        }
    } else if (m_clip) {
        if (platform::TheoraVideoFrame* frame = m_clip->GetNextFrame()) TakeFrame(frame, render);
    }
    if (!render || !m_frameTexture.texture) return ReturnCodes_NotHandled;
    // What was batched earlier goes out before the blend mode changes; the flush after DrawTexture
    // sends the video out under the normal blend mode.
    render->Flush(true);
    // The batch's cached texture and state may be stale after the upload.
    render->SetRenderMode(-1);
    if (render->GetBlendMode() != CRender::kBlendNormal) render->SetBlendMode(CRender::kBlendNormal);
    DrawTexture(state);
    render->Flush(true);
    return ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::ui
