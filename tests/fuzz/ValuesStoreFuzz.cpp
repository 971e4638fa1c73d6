#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "core/ValuesStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    QVX::CValuesStore store;
    store.Parse(doc.child("elements"));
    int i = 0;
    store.GetInt("a", i);
    return 0;
}
