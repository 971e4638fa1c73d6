/*
 * Draws small scenes through CRender on a real OpenGL 3.3 context and compares the pixels read
 * back with worked-out colours. For each test the fixture builds the context, then the device,
 * then the renderer, as each needs the one before. A canvas test calls BeginCanvas, which opens a
 * frame and masks it to the canvas, then adds quads, then calls EndCanvas, which closes the frame
 * and fills the shared pixel buffer that At samples. Other tests check shader errors and the
 * stored program binaries; the latter builds its own devices and renderers inside the fixture's
 * context.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "TempDir.h"
#include "core/ImageCodec.h"
#include "core/Mesh.h"
#include "core/Render.h"
#include "core/Texture.h"
#include "platform/GLRenderDevice.h"
#include "platform/ProgramBinaryCache.h"

namespace {

// A 200 x 100 window showing a 160 x 100 canvas at scale 1: 20-pixel black bands left and right.
constexpr int kW = 200, kH = 100;

class GLRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<GLTestContext>(kW, kH);
        // A skip or a failed assertion here keeps the test body from running, but TearDown still
        // runs, with the pixel buffer empty.
        if (!context->IsReady()) GTEST_SKIP() << "no OpenGL 3.3 context: " << context->GetError();
        device = std::make_shared<QVX::platform::CGLRenderDevice>();
        ASSERT_TRUE(render.Create(device, QVX::SRenderViewport{kW, kH, 1, 1, kH}));
    }
    void TearDown() override {
        // A failed test leaves its last frame as a PNG in the working directory, named after the
        // test. The buffer is empty if the test never got as far as EndCanvas, and then there is
        // nothing to write.
        if (HasFailure() && !pixels.empty()) {
            const std::string name = std::string("gl_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
            QVX::WritePngFile(name, kW, kH, pixels.data());
            std::printf("frame written to %s\n", name.c_str());
        }
    }
    // Canvas coordinates: origin at the window centre.
    void Quad(QVX::CTexture* texture, float x, float y, float w, float h, uint32_t argb) {
        // The corner (x, y) lands at window (100 + x, 50 + y), so x -70, y -40 becomes window 30,
        // 10. A negative width runs leftwards from x and mirrors the texture.
        QVX::CMesh m;
        m.SetQuad(QVX::SUVRect{}, QVX::Matrix3::Identity(), w, h, QVX::Color(argb), QVX::Vector(), false, x, y);
        render.AddMesh(texture, m);
    }
    // The rectangle drawn between BeginStencilMask and ApplyStencilMask is centred on the origin
    // and covers window x 20..179. Everything drawn until EndStencilMask shows only there, which
    // keeps the side bands black.
    void BeginCanvas() {
        render.BeginFrame();
        render.BeginStencilMask();
        QVX::CMesh mask;
        mask.CreateQuad();
        mask.DrawRect(render, nullptr, QVX::STransform{}, QVX::Vector(160, 100));
        render.ApplyStencilMask();
    }
    void EndCanvas() {
        // The canvas mask has to be closed inside the frame that opened it, and the pixels are
        // read only once the frame is complete.
        render.EndStencilMask();
        render.EndFrame();
        // A failed assertion returns from this helper only; the calling test goes on with whatever
        // the buffer holds.
        ASSERT_TRUE(device->ReadPixels(kW, kH, pixels));
    }
    // Window pixel as 0xAARRGGBB.
    uint32_t At(int x, int y) const {
        // The buffer holds rows from the top of the window down, four bytes a pixel in the order
        // R, G, B, A. Bytes 80 00 7F FF therefore come back as 0xFF80007F.
        const uint8_t* p = &pixels[(size_t(y) * kW + x) * 4];
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    static std::unique_ptr<QVX::CTexture> Texture(int w, int h, std::vector<uint32_t> argb) {
        std::vector<uint8_t> bgra;
        // Each 0xAARRGGBB value is split from its lowest byte up, which gives the B, G, R, A
        // order: 0x80FF0000 becomes 00 00 FF 80.
        for (uint32_t c : argb)
            bgra.insert(bgra.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        auto t = std::make_unique<QVX::CTexture>();
        t->SetPixels(w, h, std::move(bgra));
        return t;
    }
    // Members are destroyed in reverse order, so the renderer and the device go while the context
    // still exists. Keep the context declared first.
    std::unique_ptr<GLTestContext> context;
    std::shared_ptr<QVX::platform::CGLRenderDevice> device;
    QVX::CRender render;
    std::vector<uint8_t> pixels;
};

::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
    // The four channels are compared one by one as signed ints, so a difference in either
    // direction counts and nothing wraps. The tolerance of 2 levels absorbs rounding in blending,
    // such as 0x7F against 0x80.
    for (int shift = 0; shift < 32; shift += 8) {
        const int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
        if (g - w > tolerance || w - g > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GLRenderTest, DeviceReportsItsLargestTextureSide) {
    // OpenGL 3.3 guarantees 1024; the texture manager refuses larger images by it.
    EXPECT_GE(device->GetMaxTextureSide(), 1024);
    // This temporary device never had Create called, so the limit has not been asked from OpenGL
    // yet.
    EXPECT_EQ(QVX::platform::CGLRenderDevice().GetMaxTextureSide(), 0) << "not known before Create";
}

TEST_F(GLRenderTest, SceneInsideABlackLetterbox) {
    auto red = Texture(1, 1, {0x80FF0000u});
    auto halves = Texture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    BeginCanvas();
    // At 400 x 200 this quad is larger than the window, so the bands can stay black only if the
    // stencil mask works.
    Quad(nullptr, -200, -100, 400, 200, 0xFF0000FFu);  // blue everywhere the canvas shows
    Quad(red.get(), -70, -40, 40, 30, 0xFFFFFFFFu);    // half-transparent red over blue
    Quad(halves.get(), 20, -40, 40, 30, 0xFFFFFFFFu);  // red | green
    Quad(halves.get(), 20, 10, -40, 30, 0xFFFFFFFFu);  // mirrored: green | red, covering x -20..20
    EndCanvas();
    // The picture is written on every run, before the checks, so that it can be looked at even
    // when they pass.
    QVX::WritePngFile("gl_sprite_scene.png", kW, kH, pixels.data());

    // The bands are compared without tolerance, as no quad may touch them. Pixels 19 and 180 are
    // the last band pixels beside the canvas, and 20 and 179 its first and last columns, so the
    // mask is pinned to the exact pixel.
    EXPECT_EQ(At(0, 50), 0xFF000000u) << "left band";
    EXPECT_EQ(At(19, 0), 0xFF000000u) << "left band";
    EXPECT_EQ(At(199, 99), 0xFF000000u) << "right band";
    EXPECT_EQ(At(180, 50), 0xFF000000u) << "right band";
    EXPECT_TRUE(Near(At(20, 50), 0xFF0000FFu)) << "canvas edge";
    EXPECT_TRUE(Near(At(179, 50), 0xFF0000FFu)) << "canvas edge";
    // Alpha blending: 0x80 red over blue. The quad spans window x 30..69 and y 10..39 exactly.
    EXPECT_TRUE(Near(At(30, 10), 0xFF80007Fu));
    // Alpha 0x80 is 128/255, so red gives 0x80 and the blue beneath keeps 127/255 of its strength,
    // 0x7F. This is the corner opposite (30, 10); the next three pixels lie one step outside the
    // quad and must still be plain blue.
    EXPECT_TRUE(Near(At(69, 39), 0xFF80007Fu));
    EXPECT_TRUE(Near(At(29, 10), 0xFF0000FFu));
    EXPECT_TRUE(Near(At(70, 39), 0xFF0000FFu));
    EXPECT_TRUE(Near(At(30, 40), 0xFF0000FFu));
    // Plain quad: red on its left, green on its right (window x 120..159).
    EXPECT_TRUE(Near(At(122, 20), 0xFFFF0000u));
    // Both samples lie two or three pixels from the quad's outer edges, far from the middle where
    // the two texels meet and filtering could mix them.
    EXPECT_TRUE(Near(At(157, 20), 0xFF00FF00u));
    // Mirrored quad (window x 80..119, y 60..89): green on its left, red on its right.
    EXPECT_TRUE(Near(At(82, 70), 0xFF00FF00u));
    EXPECT_TRUE(Near(At(117, 70), 0xFFFF0000u));
    // One pixel left of the mirrored quad: the negative width must not push it past x 80.
    EXPECT_TRUE(Near(At(79, 70), 0xFF0000FFu));
}

TEST_F(GLRenderTest, BlendModesAndLinesReachThePixels) {
    BeginCanvas();
    Quad(nullptr, -80, -50, 160, 100, 0xFF404040u);
    render.SetBlendMode(QVX::CRender::kBlendAdditive);
    Quad(nullptr, -80, -50, 40, 100, 0x80FF0000u);  // adds half red: 0x40 + 0x80
    // Back to normal before the line, since an additive green over the grey would come out as
    // 0x40FF40 and not pure green.
    render.SetBlendMode(QVX::CRender::kBlendNormal);
    render.DrawLine(2, 0, 0, 60, 0, QVX::Color(0xFF00FF00u));  // y -2..2: window rows 48..51
    EndCanvas();
    // Red is 0x40 + 0xFF * 0x80 / 255 = 0xC0, while green and blue gain nothing and keep 0x40.
    EXPECT_TRUE(Near(At(30, 10), 0xFFC04040u));
    // Canvas x 30 is the middle of the line, away from its ends. Rows 48 and 51 are the outermost
    // rows inside it and 47 and 52 the first outside, so a line one pixel too thick, too thin or
    // shifted fails.
    EXPECT_TRUE(Near(At(130, 48), 0xFF00FF00u));
    EXPECT_TRUE(Near(At(130, 51), 0xFF00FF00u));
    EXPECT_TRUE(Near(At(130, 47), 0xFF404040u));
    EXPECT_TRUE(Near(At(130, 52), 0xFF404040u));
}

TEST_F(GLRenderTest, ShaderPassDrawsWithTheEffect) {
    // An effect takes the renderer's vertex layout, position, colour and UV at locations 0, 1 and
    // 2, and its uTransform and uTexture uniforms. This one leaves the vertex colour unused.
    const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uTransform;
out vec2 vUV;
void main() { gl_Position = uTransform * vec4(aPosition, 1.0); vUV = aUV; })";
    // Swapping red and green makes it visible which program drew a quad: the same red texture
    // comes out green under the effect and red without it.
    const char* fs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { vec4 c = texture(uTexture, vUV); oColor = vec4(c.g, c.r, c.b, 1.0); })";
    const auto effect = render.CreateEffect(vs, fs);
    ASSERT_NE(effect, 0u);
    auto red = Texture(1, 1, {0xFFFF0000u});
    BeginCanvas();
    render.BeginShaderPass(effect);
    Quad(red.get(), -80, -50, 80, 100, 0xFFFFFFFFu);
    // The second quad is added after the pass ends, with the same texture, so an effect that
    // stayed in use would turn it green as well.
    render.EndShaderPass();
    Quad(red.get(), 0, -50, 80, 100, 0xFFFFFFFFu);
    EndCanvas();
    EXPECT_TRUE(Near(At(40, 50), 0xFF00FF00u)) << "swizzled by the effect";
    EXPECT_TRUE(Near(At(140, 50), 0xFFFF0000u)) << "sprite program again";
}

// One program for every state, branching per fragment on uniforms: the sprite drawing the
// per-state programs must match pixel for pixel.
const char* kSingleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uTransform;
out vec4 vColor;
out vec2 vUV;
void main() { gl_Position = uTransform * vec4(aPosition, 1.0); vColor = aColor; vUV = aUV; })";
// The test discards only fragments whose alpha is 0 after the texture is multiplied in; a
// half-transparent one passes. The draws match only if both switches follow the state of each
// batch.
const char* kSingleFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uAlphaTest;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUV);
    if (uAlphaTest != 0 && c.a <= 0.0) discard;
    oColor = c;
})";

TEST_F(GLRenderTest, ProgramsChosenByStateDrawWhatTheSingleProgramDrew) {
    const auto single = render.CreateEffect(kSingleVertex, kSingleFragment);
    ASSERT_NE(single, 0u);
    // Left texel fully transparent, right one half-transparent white.
    auto holey = Texture(2, 1, {0x00FF0000u, 0x80FFFFFFu});
    auto green = Texture(1, 1, {0xC000FF00u});
    // This goes straight to the device, past the renderer, so quads already queued must be flushed
    // first. Otherwise they would be drawn under the new setting instead of the one they were
    // added with.
    auto alphaTest = [&](bool on) {
        render.Flush(true);
        device->SetAlphaTest(on);
    };
    // Texture use, alpha test and blend mode change between the batches of one frame.
    auto scene = [&] {
        Quad(nullptr, -80, -50, 160, 100, 0xFF404040u);
        Quad(holey.get(), -80, -50, 40, 40, 0xFFFFFFFFu);
        render.SetBlendMode(QVX::CRender::kBlendInverse);
        alphaTest(true);
        Quad(nullptr, -40, -50, 40, 40, 0x00FFFFFFu);  // alpha 0 under the test: nothing
        Quad(holey.get(), 0, -50, 40, 40, 0xFFFFFFFFu);
        alphaTest(false);
        Quad(nullptr, 40, -50, 40, 40, 0x00FFFFFFu);  // alpha 0 without the test: (1 - dest) + dest
        render.SetBlendMode(QVX::CRender::kBlendAdditive);
        // Green adds 0xC0 to the grey's 0x40, which is 0x100 and is clamped to 0xFF.
        Quad(green.get(), -80, 0, 40, 40, 0xFFFFFFFFu);
        render.SetBlendMode(QVX::CRender::kBlendMultiply);
        // No single pixel is checked for this quad, nor for the inverse-blended textured one
        // above; they count through the comparison of the whole frames.
        Quad(nullptr, -40, 0, 40, 40, 0xFF808080u);
        render.SetBlendMode(QVX::CRender::kBlendNormal);
        // A mask written under the test keeps only the texture's opaque half.
        render.BeginStencilMask();
        // This mask lies inside the canvas mask. The texel centres fall at window x 120 and 160,
        // and filtering raises alpha above 0 just right of 120, so x 105 is discarded while x 135
        // is already part of the mask.
        alphaTest(true);
        Quad(holey.get(), 0, 0, 80, 40, 0xFFFFFFFFu);
        render.ApplyStencilMask();
        Quad(nullptr, 0, 0, 80, 40, 0xFFFF0000u);
        render.EndStencilMask();
        // Blend mode and alpha test are both back to their plain setting by the end of the scene,
        // so neither carries over into the second frame.
        alphaTest(false);
        Quad(green.get(), 60, 20, 20, 20, 0xFFFFFFFFu);
    };
    BeginCanvas();
    scene();
    EndCanvas();
    // A copy is needed because the next EndCanvas overwrites the buffer.
    const std::vector<uint8_t> specialised = pixels;
    BeginCanvas();
    // The pass starts after BeginCanvas and ends before EndCanvas, so the canvas mask is made the
    // same way in both frames and only the scene goes through the single program.
    render.BeginShaderPass(single);
    scene();
    render.EndShaderPass();
    EndCanvas();
    const std::vector<uint8_t> reference = pixels;
    // The loop below indexes both buffers by one size, so they must match first.
    ASSERT_EQ(specialised.size(), reference.size());
    // Pixels are counted as differing on a change in any of their four bytes, with no tolerance.
    int differing = 0;
    for (size_t i = 0; i < specialised.size(); i += 4)
        if (std::memcmp(&specialised[i], &reference[i], 4) != 0) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that differ from the single program's";

    // The frame shows each state at work, so a program chosen for the wrong state would differ.
    pixels = specialised;
    // This pixel lies in the first alpha-0 quad, window x 60..99, y 0..39. Inverse blending would
    // have turned the grey white there, as it does at (145, 20), had the alpha test not discarded
    // it.
    EXPECT_TRUE(Near(At(65, 20), 0xFF404040u)) << "alpha-0 quad under the alpha test left nothing";
    EXPECT_TRUE(Near(At(145, 20), 0xFFFFFFFFu)) << "alpha-0 quad without the test drawn";
    EXPECT_FALSE(Near(At(30, 70), 0xFF404040u)) << "additive green";
    EXPECT_TRUE(Near(At(105, 70), 0xFF404040u)) << "mask's transparent half kept out";
    EXPECT_TRUE(Near(At(135, 70), 0xFFFF0000u)) << "inside the mask's opaque half";
}

// The device logs nothing itself: a broken shader comes back as 0 with the reason as text.
TEST_F(GLRenderTest, BrokenShaderReturnsItsErrorText) {
    struct SCase {
        const char* vs;
        const char* fs;
        const char* reason;
    };
    // Each broken source is paired with a good one, so the reported stage can only come from the
    // fault planted in it. The helper in the last case is declared but has no body, which compiles
    // and fails only at linking.
    const char* goodVs = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }";
    const char* goodFs = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }";
    const SCase cases[] = {
        {"#version 330 core\nvoid main() { nonsense }", goodFs, "shader compile failed: "},
        {goodVs, "#version 330 core\nout vec4 o;\nvoid main() { o = ; }", "shader compile failed: "},
        {goodVs, "#version 330 core\nout vec4 o;\nvoid helper();\nvoid main() { helper(); o = vec4(1.0); }",
         "shader link failed: "},
    };
    for (const SCase& c : cases) {
        std::string error;
        EXPECT_EQ(device->CreateProgram(c.vs, c.fs, error), 0u);
        // Searching backwards from position 0 matches only a prefix. What follows it is the
        // driver's own text, which differs between systems.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    std::string error;
    // A program that builds must leave the error text empty, so a caller can tell the outcomes
    // apart by either value.
    EXPECT_NE(device->CreateProgram(goodVs, goodFs, error), 0u);
    EXPECT_EQ(error, "");
}

}  // namespace

// A device with a program cache draws the same pixels whether it compiles its programs (and
// stores them), links them from the stored binaries, or finds the stored files damaged (and
// builds and stores them again).
TEST_F(GLRenderTest, ProgramsComeBackFromTheirCacheAndDamagedEntriesAreBuiltAgain) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "programs";
    auto halves = Texture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    // Every run makes a new device and renderer, so no program is left in memory and only the
    // folder carries over between runs. The cache is set before Create, so programs built from
    // then on can use it.
    auto draw = [&](std::vector<uint8_t>& out) {
        auto cached = std::make_shared<QVX::platform::CGLRenderDevice>();
        cached->SetProgramCache(QVX::platform::CProgramBinaryCache(folder.string()));
        QVX::CRender r;
        ASSERT_TRUE(r.Create(cached, QVX::SRenderViewport{kW, kH, 1, 1, kH}));
        r.BeginFrame();
        QVX::CMesh m;
        m.SetQuad(QVX::SUVRect{}, QVX::Matrix3::Identity(), 400, 200, QVX::Color(0xFF0000FFu), QVX::Vector(), false,
                  -200, -100);
        r.AddMesh(nullptr, m);
        m.SetQuad(QVX::SUVRect{}, QVX::Matrix3::Identity(), 40, 30, QVX::Color(0x80FFFFFFu), QVX::Vector(), false, 20,
                  -40);
        r.AddMesh(halves.get(), m);
        r.EndFrame();
        ASSERT_TRUE(cached->ReadPixels(kW, kH, out));
    };
    // Maps each file name to its whole content. A folder that does not exist yet gives an empty
    // map instead of an exception from the iterator.
    auto files = [&] {
        std::map<std::string, std::string> found;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                found[entry.path().filename().string()] = ReadWholeFile(entry.path());
        return found;
    };

    std::vector<uint8_t> compiled, linked, rebuilt;
    draw(compiled);
    const auto stored = files();
    // Fatal, because with no stored files the loops below would check nothing.
    ASSERT_GE(stored.size(), 2u) << "the untextured and the textured program";
    for (const auto& [name, bytes] : stored) EXPECT_EQ(name.substr(name.size() - 4), ".bin") << name;

    // Dated back, so a file written again shows.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& [name, bytes] : stored) std::filesystem::last_write_time(folder / name, old);
    draw(linked);
    EXPECT_EQ(linked, compiled);
    // Names and bytes are unchanged, but a file rewritten with the same content would pass this
    // too; the write times below rule that out.
    EXPECT_EQ(files(), stored);
    for (const auto& [name, bytes] : stored)
        EXPECT_EQ(std::filesystem::last_write_time(folder / name), old) << name << ": linked from the file, not stored again";

    // One file cut short, the others with their binary's last bytes changed.
    bool first = true;
    // The map is sorted by name, so the file cut short is the first in that order. The others keep
    // their length and have their last 16 bytes inverted, so a check of the size alone would not
    // notice the damage.
    for (const auto& [name, bytes] : stored) {
        std::string damaged = bytes;
        if (first) damaged.resize(damaged.size() / 2);
        else
            for (size_t i = damaged.size() - 16; i < damaged.size(); ++i) damaged[i] = char(~damaged[i]);
        first = false;
        // The temporary stream closes at the end of the statement, so the damage is on disk before
        // the next device reads it.
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << damaged;
    }
    draw(rebuilt);
    EXPECT_EQ(rebuilt, compiled);
    const auto again = files();
    ASSERT_EQ(again.size(), stored.size());
    // A full size again shows that the shortened file was written anew.
    for (const auto& [name, bytes] : again) EXPECT_EQ(bytes.size(), stored.at(name).size()) << name << " stored again";
}
