// A road file for the scene editor from the fuzzer's bytes: up to the first zero byte the
// level's "path.xml", after it an object template "xml/templates/objects/t.xml" (an object name
// "resource_scripted|t" names it). The editor loads and saves it; loading and saving the saved
// text again must give the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzGameApplication.h"
#include "../support/LevelTestSupport.h"
#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "editor/SceneEditor.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "objects/ObjectTypes.h"
#include "persons/PersonTypes.h"

namespace {

constexpr const char* kPathFile = "xml/levels/1/path.xml";
constexpr const char* kLayout =
    "<screen><object type='button' tag='200'/><object type='button' tag='201'/><object type='button' tag='202'/>"
    "<object type='text' tag='400'/></screen>";

QVX::CGameApplication& Application() {
    return FuzzGameApplication([](QVX::CValuesStore&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const auto* text = reinterpret_cast<const char*>(data);
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, size));
    MemoryFileSystem fs;
    fs.files[CSceneEditor::kLayoutPath] = kLayout;
    if (zero) {
        fs.files[kPathFile].assign(text, zero);
        fs.files["xml/templates/objects/t.xml"].assign(zero + 1, text + size);
    } else {
        fs.files[kPathFile].assign(text, size);
    }
    {
        ResourceServices resources(fs);
        level_test::RecordingLevelScripts scripts;
        CSceneEditor* editor = CSceneEditor::Create();
        editor->LoadLevel(1, false);
        const std::string first = editor->SaveToText();
        fs.files[kPathFile] = first;
        resources.cache.Forget(kPathFile);
        editor->LoadLevel(1, false);
        const std::string second = editor->SaveToText();
        if (second != first) {
            std::fprintf(stderr, "a saved level changed on its second load and save:\n%s\n----\n%s\n", first.c_str(),
                         second.c_str());
            std::abort();
        }
        editor->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
    }
    return 0;
}
