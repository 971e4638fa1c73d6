// The balance tables read from the fuzzer's bytes: the standard file before the first zero
// byte, the lux file after it (the same bytes for both without one); then every kind of lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "gameplay/Ballance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    MemoryFileSystem fs;
    fs.files["xml/config/ballance.xml"] = input.substr(0, split);
    fs.files["xml/config/ballance_lux.xml"] = split == std::string::npos ? input : input.substr(split + 1);
    ResourceServices resources(fs);

    CBallance* ballance = CBallance::GetInstance();
    ballance->Reload();
    size_t sum = 0;
    for (const auto* levels : {&ballance->GetLevels(), &ballance->GetLuxLevels()})
        for (const auto& [id, level] : *levels) sum += level.startResources.size() + level.skin.size() + id;
    for (int32_t type = -1; type < 8; ++type)
        for (int32_t level : {-1, 0, 1, 15, 45, 1000000})
            sum += static_cast<size_t>(ballance->GetHouseLevelAt(type, level, false)) +
                   static_cast<size_t>(ballance->GetHouseLevelAt(type, level, true));
    sum += ballance->GetLevel(1).startResources.size() + ballance->GetLuxLevel(-7).skin.size();
    return sum == 0xFFFFFFFF ? 1 : 0;
}
