#pragma once
#include <memory>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "platform/RecordingRenderDevice.h"

// Textures and a cache over the given files, in a services record installed while this lives;
// the caller adds what else its code reaches (strings, editions, a renderer).
class ResourceServices {
public:
    explicit ResourceServices(QVX::IFileSystem& fs) : cache(fs, &textures) {
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
        QVX::SEngineServices::Install(&services);
    }
    ~ResourceServices() { QVX::SEngineServices::Install(nullptr); }
    ResourceServices(const ResourceServices&) = delete;
    ResourceServices& operator=(const ResourceServices&) = delete;

    // A renderer on a recording device that keeps no calls, put in the record.
    void UseRecordingRender() {
        device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
        render.Create(device, QVX::SRenderViewport{});
        services.render = &render;
    }

    QVX::CTextureManager textures;
    QVX::CResourceManager cache;
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
    QVX::CRender render;
    QVX::SEngineServices services;
};
