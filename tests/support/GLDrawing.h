#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "platform/GLRenderDevice.h"
#include "ui/BaseWidget.h"

// What a pixel test draws with: files, textures and a cache, and, once opened, a hidden OpenGL
// context with its device and a renderer of the given kind; the frame drawn is read back.
template <class TRender = QVX::CRender>
class GLDrawing {
public:
    // Over the sample game's folder and the generated data.
    GLDrawing() : GLDrawing(std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR) {}
    explicit GLDrawing(const std::string& root, const std::string& generated = {}) : fs(nullptr, root, generated) {}
    ~GLDrawing() { cache.ReleaseUnused(); }
    GLDrawing(const GLDrawing&) = delete;
    GLDrawing& operator=(const GLDrawing&) = delete;

    // False, with the reason in ContextError, where the machine has no OpenGL 3.3 context.
    bool OpenContext(int width, int height) {
        m_width = float(width);
        m_height = float(height);
        m_context = std::make_unique<GLTestContext>(width, height);
        return m_context->IsReady();
    }
    std::string ContextError() const { return m_context ? m_context->GetError() : "not opened"; }
    // The device and the renderer over the whole context, the canvas scaled by the factor.
    bool CreateRender(float scale = 1.0f) {
        device = std::make_shared<QVX::platform::CGLRenderDevice>();
        return render.Create(device, QVX::SRenderViewport{m_width, m_height, scale, scale, m_height});
    }
    // Points the record's cache, files, textures and renderer here.
    void Fill(QVX::SEngineServices& services) {
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        services.render = &render;
    }
    // One frame of the tree, handed this renderer.
    void Draw(QVX::stratum::ui::CBaseWidget* root) {
        QVX::CRenderState state(&render);
        render.BeginFrame();
        root->DrawTree(state);
        render.EndFrame();
    }
    bool ReadPixels(std::vector<uint8_t>& rgba) { return device && device->ReadPixels(int(m_width), int(m_height), rgba); }

private:
    // First, so it is gone last: textures and the device give their GL objects back in it.
    std::unique_ptr<GLTestContext> m_context;
    float m_width = 0, m_height = 0;

public:
    QVX::CFileSystem fs;
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{fs, &textures};
    std::shared_ptr<QVX::platform::CGLRenderDevice> device;
    TRender render;
};
