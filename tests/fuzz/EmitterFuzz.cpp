// Emitter files built from the fuzzer's bytes (every element, random values, odd zones), and the
// raw bytes as one more file, read by the real reader; each emitter is then played, shot, stepped
// and drawn into a recording renderer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"

namespace {

// A 4 x 4 RGBA PNG: the one real texture a file may name.
const uint8_t kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00,
    0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0xc0, 0x00, 0xc5, 0xff,
    0x41, 0x98, 0x01, 0x9b, 0xc0, 0x7f, 0x64, 0x8c, 0x21, 0x00, 0x00, 0x7b, 0x16, 0x23, 0xe5, 0xfa, 0xa2,
    0xde, 0x51, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Hands out the input byte by byte and gives 0 once it has run out, so every later choice stays
// defined for short or empty input. It keeps the pointer without copying, so the data must outlive
// it.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

struct SElement {
    const char* name;
    // Unused places are null and BuildFile skips them; an element with more than six attributes
    // needs a larger array.
    const char* attributes[6];
};
const SElement kElements[] = {
    {"velocity", {"velocity", "max_velocity"}},
    {"angle", {"angle", "max_angle"}},
    {"size", {"sizex", "sizey", "sizez", "maxsizex", "maxsizey", "maxsizez"}},
    {"life_time", {"time", "max_time"}},
    {"angular_velocity", {"velocity", "max_velocity"}},
    {"speed", {"speed", "max_speed"}},
    {"emission_rate", {"rate"}},
    {"additive", {"additive"}},
    {"zone", {"type", "p1", "p2", "p3", "p4"}},
    {"play_from_start", {"play"}},
    {"pre_run", {"rate"}},
};
// These go between apostrophes unescaped, so an entry holding an apostrophe, < or & would break
// the built XML.
const char* const kValues[] = {"0", "1", "-1", "2.5", "-30", "360", "1000", "0x10", "0x", "-0x7fffffff",
                               "99999999999", "1e30", "-1e30", "nan", "inf", "abc", "", "true", "yes", "0.001",
                               "rectangle", "circle", "oval", "rectangle_border", "mask", "300", "-255", "5000000"};
const char* const kCounts[] = {"0", "1", "3", "64", "-5", "0x20", "5000000", "-0x7fffffff", "x", ""};

// The list's length comes from its type, so entries can be added freely up to 256, the most one
// byte can reach. With the ten counts, byte 13 gives index 3, "64".
template <size_t N>
const char* Pick(ByteReader& in, const char* const (&list)[N]) {
    return list[in.Next() % N];
}

// Empty input reads as zeros, which drop every element and the colour block, leaving an emitter
// with the missing texture and count 0.
std::string BuildFile(ByteReader& in) {
    std::string out = std::string("<emitter texture='") + (in.Next() % 3 ? "images/a.png" : "images/none.png") +
                      "' count='" + Pick(in, kCounts) + "'>";
    for (const SElement& e : kElements) {
        // Each element may be missing (the reader names it) or given twice.
        const int copies = in.Next() % 4 == 0 ? 0 : 1 + (in.Next() % 8 == 0);
        // Bytes 5 and 16 give two copies, 5 and 3 give one; a first byte of 4 gives none and reads
        // no second. Each copy picks its own attributes and values.
        for (int c = 0; c < copies; ++c) {
            out += std::string("<") + e.name;
            // A null place takes no byte, because the null test comes before the read.
            for (const char* a : e.attributes)
                if (a && in.Next() % 6 != 0) out += std::string(" ") + a + "='" + Pick(in, kValues) + "'";
            out += "/>";
        }
    }
    if (in.Next() % 4 != 0) {
        out += "<color>";
        for (const char* part : {"start", "mid", "end"}) {
            out += std::string("<") + part;
            for (const char* channel : {"r", "g", "b", "a"})
                if (in.Next() % 5 != 0) out += std::string(" ") + channel + "='" + Pick(in, kValues) + "'";
            out += "/>";
        }
        out += "</color>";
    }
    return out + "</emitter>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace QVX::stratum;
    MemoryFileSystem fs;
    ByteReader in(data, size);
    // Building takes its bytes first; what is left drives the playback below, for both files in
    // turn.
    fs.files["xml/effects/built.xml"] = BuildFile(in);
    fs.files["xml/effects/raw.xml"].assign(reinterpret_cast<const char*>(data), size);
    fs.files["images/a.png"].assign(reinterpret_cast<const char*>(kPng), sizeof(kPng));

    ResourceServices resources(fs);
    resources.UseRecordingRender();
    QVX::CRender& render = resources.render;

    for (const char* path : {"xml/effects/built.xml", "xml/effects/raw.xml"}) {
        particles::CEmmiterWidget* emitter = particles::CEmmiterWidget::Create();
        emitter->LoadFromFile(path);
        const uint8_t mode = in.Next();
        // The low four bits switch steps on and the high four set the argument, from 0 to 3.75:
        // mode 0x31 plays with 3 * 0.25 = 0.75.
        if (mode & 1) emitter->Play(float(mode >> 4) * 0.25f);
        if (mode & 2) emitter->SetScaleF(-1.0f, 2.0f, 1.0f);
        if (mode & 4) emitter->SetCount(int32_t(in.Next()) - 16);
        // The shift makes negative counts possible: the range is -8 to 247, and used-up input asks
        // for -8.
        emitter->Shoot(int32_t(in.Next()) - 8);
        QVX::CRenderState state(&render);
        for (int frame = 0; frame < 4; ++frame) {
            // Steps run from 0 to 0.35, so an update with no time passing is covered too.
            emitter->Update(0.05f * float(in.Next() % 8));
            render.BeginFrame();
            emitter->DrawTree(state);
            render.EndFrame();
        }
        // A second file into the same emitter replaces the first.
        if (mode & 8) emitter->LoadFromFile("xml/effects/built.xml");
        emitter->Destroy();
    }
    // Runs before the return, while the file system and services the emitters used still exist.
    managers::CWidgetRegistry::GetInstance().Flush();
    return 0;
}
