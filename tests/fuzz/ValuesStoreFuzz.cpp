#include <cstddef>
#include <cstdint>
#include <string>
#include <pugixml.hpp>

#include "core/ValuesStore.h"
#include "gameplay/GameBoosterManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    QVX::CValuesStore store;
    store.Parse(doc.child("elements"));
    int i = 0;
    store.GetInt("a", i);
    // A booster file is a values file: its records, and its types read as swap button names.
    int count = 0;
    for (const SGameBooster& booster : CGameBoosterManager::ReadBoosters(store, 4, "fuzz", count)) {
        int first = 0;
        int second = 0;
        CGameBoosterManager::ParsePairName(booster.type, first, second);
        CGameBoosterManager::BodySlot(booster.type);
    }
    return 0;
}
