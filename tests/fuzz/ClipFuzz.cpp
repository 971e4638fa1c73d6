// Clip files from the fuzzer's bytes, read through the real clip reader: the bytes as a file, then
// played through every animation type, so key frames of any value are applied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/EditionMap.h"
#include "core/Localization.h"
#include "helpers/ClipWidget.h"
#include "managers/WidgetRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace QVX::stratum;
    MemoryFileSystem fs;
    fs.files["animations/f.xml"].assign(reinterpret_cast<const char*>(data), size);

    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    ResourceServices resources(fs);
    resources.services.editions = &editions;
    resources.services.strings = &strings;

    // The first clip, and one named by the first byte's letter.
    ui::CClipWidget* clip = ui::CClipWidget::Create();
    clip->LoadFromXML("animations/f.xml", "");
    const std::string name(1, size ? char('a' + data[0] % 26) : 'a');
    clip->LoadFromXML("animations/f.xml", name);
    for (int32_t type = ui::AnimationType_ForwardOnce; type <= ui::AnimationType_PingPong; ++type) {
        clip->SetAnimationType(type, nullptr);
        clip->Play(true);
        for (int i = 0; i < 8; ++i) clip->Update(0.3f);
        clip->Stop();
    }
    for (float f : {-1.0f, 0.0f, 0.37f, 1.0f, 2.0f}) clip->SetProgress(f);
    clip->Destroy();
    managers::CWidgetRegistry::GetInstance().Flush();
    resources.cache.ReleaseUnused();
    return 0;
}
