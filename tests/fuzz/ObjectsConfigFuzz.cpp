// The object configuration read from the fuzzer's bytes: the first byte picks the configuration
// version (aliases are read above 2), the aliases file runs to the first zero byte after it, the
// object types file is the rest (the same bytes for both without one).
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/ObjectsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication;
        QVX::g_pApplication = made;
        return made;
    }();
    if (size == 0) return 0;
    app->GetConfigStore().SetInt("morvane_version", data[0] % 5);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\0');
    MemoryFileSystem fs;
    fs.files["xml/config/aliases.xml"] = input.substr(0, split);
    fs.files["xml/config/objects.xml"] = split == std::string::npos ? input : input.substr(split + 1);
    ResourceServices resources(fs);

    CObjectsConfig* config = CObjectsConfig::GetInstance();
    config->Reload();
    size_t sum = 0;
    for (const auto& [id, record] : config->GetRecords()) {
        sum += record.polygon.size() + record.mirroredPolygon.size() + record.infoId.size();
        for (const auto* list : {&record.gives, &record.needs, &record.stock})
            for (const SItemCount& item : *list) {
                std::string resolved = item.id;
                config->ResolveAlias(resolved);
                sum += resolved.size() + static_cast<size_t>(item.count);
            }
    }
    sum += config->GetConfig("resource_wood").gives.size();
    return sum == 0xFFFFFFFF ? 1 : 0;
}
