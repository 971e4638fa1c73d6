#pragma once
// What the window tests share: the sample game's English strings, and the services they put
// beside their own cache, files and textures.
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "RecordingSounds.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FakeTimeManager.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Render.h"
#include "platform/RecordingRenderDevice.h"

// The sample game's string table, in English; false when it does not load.
inline bool LoadSampleStrings(QVX::CLocalization& strings) {
    pugi::xml_document doc;
    if (!doc.load_file((std::string(MORVANE_SOURCE_DIR) + "/Resources/xml/strings.xml").c_str())) return false;
    strings.SetLanguage("en");
    strings.LoadDocument(doc.document_element());
    return true;
}

// A renderer on a recording device that keeps no calls.
inline void UseRecordingRender(std::shared_ptr<QVX::platform::CRecordingRenderDevice>& device, QVX::CRender& render) {
    device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
    render.Create(device, QVX::SRenderViewport{});
}

// The renderer, editions, fonts, strings, sounds, the application's input and the canvas join
// the record (whose cache, files and textures the caller set), which is installed; the
// application runs on the fake clock in a 1366 x 768 window showing the 1024 x 768 canvas, as the
// program's current application.
inline void InstallWindowServices(QVX::SEngineServices& services, QVX::CRender& render, QVX::CEditionMap& editions,
                                  QVX::CFontManager& fonts, QVX::CLocalization& strings, RecordingSounds& sounds,
                                  QVX::CGameApplication& app, QVX::Vector& canvas) {
    services.render = &render;
    services.editions = &editions;
    services.fonts = &fonts;
    services.strings = &strings;
    services.sounds = &sounds;
    services.input = &app.GetInput();
    services.canvasSize = &canvas;
    QVX::SEngineServices::Install(&services);
    app.SetTimer(std::make_unique<QVX::CFakeTimeManager>());
    app.GetScreen().SetViewport(QVX::Vector(1366, 768, 0), QVX::Vector(1024, 768, 0), canvas);
    QVX::g_pApplication = &app;
}
