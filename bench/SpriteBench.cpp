// Sprite benchmark: N textured, rotated, alpha-blended 32-pixel sprites from one atlas, moving and
// bouncing every frame, drawn through CRender into a hidden 1366 x 768 GL 3.3 window with vsync
// off, frame by frame in turn with the hand-written raw program (RawSpriteProgram.h) in the same
// context, so load on the machine weighs on both alike. Then the CPU cost of batch building on
// the recording device.
//   bench_spritebench [frames] [--rounds R] [--warmup W] [--standalone] [--cpu-only]   (SDL_VIDEODRIVER=offscreen needs no display)
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "RawSpriteProgram.h"
#include "core/Mesh.h"
#include "core/Render.h"
#include "core/SineTable.h"
#include "core/Texture.h"
#include "platform/GLRenderDevice.h"
#include "platform/RecordingRenderDevice.h"

namespace {

using rawbench::SRawSprite;
using rawbench::SRawTimings;
constexpr int kWidth = rawbench::kWidth, kHeight = rawbench::kHeight;
// Not constexpr because --warmup overwrites it before any frame is drawn. Zero is allowed, and
// then every frame counts.
int kWarmup = 30;  // frames before measuring, per round

// Takes its argument by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: for four entries, index 2, the third smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Alternates frames of the two, each measured from moving its sprites to glFinish.
template <typename PrepareA, typename DrawA, typename PrepareB, typename DrawB>
void Alternate(int frames, const std::vector<SRawSprite>& start, PrepareA prepareA, DrawA drawA, PrepareB prepareB,
               DrawB drawB, SRawTimings& a, SRawTimings& b) {
    // Each side moves its own copy from the same start, so frame f shows both of them identical
    // positions.
    std::vector<SRawSprite> spritesA = start, spritesB = start;
    auto one = [](std::vector<SRawSprite>& sprites, auto& prepare, auto& draw, SRawTimings& out, bool keep) {
        // The preparation and whatever the other side left queued are finished before the clocks
        // start; without this glFinish their GPU work would land in this frame's time.
        prepare();
        glFinish();
        const double t0 = rawbench::WallMs(), c0 = rawbench::ThreadCpuMs();
        rawbench::MoveRawSprites(sprites);
        draw(sprites);
        glFinish();
        const double t1 = rawbench::WallMs(), c1 = rawbench::ThreadCpuMs();
        if (keep) {
            out.wallMs.push_back(t1 - t0);
            out.cpuMs.push_back(c1 - c0);
        }
    };
    // With 30 warm-up frames and 300 measured ones the loop makes 330 passes. Passes 30 to 329 are
    // kept, giving 300 timings for each side.
    for (int f = 0; f < kWarmup + frames; ++f) {
        one(spritesA, prepareA, drawA, a, f >= kWarmup);
        one(spritesB, prepareB, drawB, b, f >= kWarmup);
    }
}

// One mesh is refilled for every sprite, so each quad has to go through AddMesh before the next
// SetQuadFromTransform overwrites it.
int DrawThroughRender(QVX::CRender& render, QVX::CTexture* atlas, QVX::CMesh& mesh,
                      const std::vector<SRawSprite>& sprites) {
    render.BeginFrame();
    QVX::STransform t;
    for (const SRawSprite& p : sprites) {
        t.position = QVX::Vector(p.x, p.y);
        t.angle = p.angle;
        // The literals follow kSpriteSide: 32 is the side and -16 is half of it, negated. A change
        // of that constant has to be carried over here and to the same call in CpuOnly.
        mesh.SetQuadFromTransform(QVX::SUVRect{p.u0, p.v0, p.u1, p.v1}, t, 32, 32, QVX::Color(p.color), -16, -16);
        render.AddMesh(atlas, mesh);
    }
    render.EndFrame();
    return render.GetBatchesDrawn();
}

// Times three loops over n quads on a device that needs no GL context: one mesh added n times, n
// separate meshes added once each, and quads rebuilt before being added. The differences between
// them show what memory access and quad building cost.
void CpuOnly(int n) {
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
    QVX::CRender render;
    render.Create(device, QVX::SRenderViewport{kWidth, kHeight, 1, 1, kHeight});
    QVX::CTexture atlas;
    atlas.SetPixels(1, 1, std::vector<uint8_t>(4, 255));
    std::vector<SRawSprite> sprites = rawbench::MakeRawSprites(n);
    // Every mesh is its own heap allocation, so walking the list reaches separate memory instead
    // of one packed array.
    std::vector<std::unique_ptr<QVX::CMesh>> meshes;
    for (const SRawSprite& p : sprites) {
        meshes.push_back(std::make_unique<QVX::CMesh>());
        QVX::STransform t;
        t.position = QVX::Vector(p.x, p.y);
        t.angle = p.angle;
        meshes.back()->SetQuadFromTransform(QVX::SUVRect{p.u0, p.v0, p.u1, p.v1}, t, 32, 32, QVX::Color(p.color), -16,
                                            -16);
    }
    const int frames = 200;
    // Starts above any real measurement, so the first round always replaces it. The smallest of
    // five rounds is kept, being the one least disturbed by other load.
    double addOnly = 1e30, withQuads = 1e30, hot = 1e30;
    QVX::CMesh scratch;
    for (int round = 0; round < 5; ++round) {
        // Records are dropped before each clock starts, so clearing them is not timed.
        device->ResetRecords();
        const double h0 = rawbench::WallMs();
        for (int f = 0; f < frames; ++f) {
            render.BeginFrame();
            for (int i = 0; i < n; ++i) render.AddMesh(&atlas, *meshes[0]);
            render.EndFrame();
        }
        // Milliseconds times 1e6 are nanoseconds, shared among all quads of all frames. For n =
        // 10000 that is 200 * 10000 = 2,000,000 quads, so a 20 ms pass gives 10 ns per quad.
        hot = std::min(hot, (rawbench::WallMs() - h0) * 1e6 / (double(frames) * n));
        device->ResetRecords();
        double t0 = rawbench::WallMs();
        for (int f = 0; f < frames; ++f) {
            render.BeginFrame();
            for (const auto& m : meshes) render.AddMesh(&atlas, *m);
            render.EndFrame();
        }
        addOnly = std::min(addOnly, (rawbench::WallMs() - t0) * 1e6 / (double(frames) * n));
        device->ResetRecords();
        t0 = rawbench::WallMs();
        // The sprites are not moved here, so the figure holds quad building and adding without the
        // cost of MoveRawSprites.
        for (int f = 0; f < frames; ++f) DrawThroughRender(render, &atlas, scratch, sprites);
        withQuads = std::min(withQuads, (rawbench::WallMs() - t0) * 1e6 / (double(frames) * n));
    }
    std::printf("cpu-only %6d quads: batch building %.2f ns/quad (AddMesh of a mesh in cache), %.2f ns/quad (AddMesh of "
                "%d separate meshes), %.2f ns/quad (SetQuadFromTransform + AddMesh)\n",
                n, hot, addOnly, n, withQuads);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, rounds = 3;
    bool cpuOnly = false, standalone = false;
    // Anything not matched by name is read as the frame count, including a flag that lacks its
    // value. Text that is not a number gives 0 from atoi, which is raised to 1.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cpu-only")
            cpuOnly = true;
        else if (arg == "--standalone")
            standalone = true;
        else if (arg == "--warmup" && i + 1 < argc)
            kWarmup = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    // Each line as it is measured: a long run on a loaded machine shows how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Kept outside the branch so that a --cpu-only run gets the table too.
    QVX::InitSineTable();
    if (!cpuOnly) {
        // Declared first in the block so it is destroyed last: the raw program, the renderer and
        // the device are torn down while the context still exists, which CRawSpriteProgram
        // requires.
        GLTestContext context(kWidth, kHeight);
        if (!context.IsReady()) {
            std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", context.GetError().c_str());
            return 1;
        }
        std::printf("GL renderer: %s, %s; %d x %d, %d rounds of %d frames each after %d of warm-up\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), kWidth, kHeight, rounds, frames, kWarmup);
        auto device = std::make_shared<QVX::platform::CGLRenderDevice>();
        QVX::CRender render;
        const QVX::SRenderViewport viewport{kWidth, kHeight, 1, 1, kHeight};
        if (!render.Create(device, viewport)) return 1;
        QVX::CTexture atlas;
        atlas.SetPixels(rawbench::kAtlasSide, rawbench::kAtlasSide, rawbench::RawAtlasPixels());
        rawbench::CRawSpriteProgram raw;
        std::string error;
        // The capacity has to cover the largest sprite count in the loop below; a bigger count
        // there needs a bigger number here.
        if (!raw.Init(50000, kWidth, kHeight, error)) {
            std::fprintf(stderr, "raw program: %s\n", error.c_str());
            return 1;
        }
        QVX::CMesh mesh;
        std::printf("%8s %6s %22s %22s %16s %7s %8s\n", "sprites", "round", "CRender median/p90 ms",
                    "raw median/p90 ms", "cpu ms ours/raw", "draws", "ratio");
        for (int n : {10000, 50000}) {
            // The default seed gives the same sprites on every run, and each round starts again
            // from this unmoved list.
            const std::vector<SRawSprite> sprites = rawbench::MakeRawSprites(n);
            std::vector<double> ratios, cpuOurs, cpuRaw, wallOurs, wallRaw;
            for (int r = 0; r < rounds; ++r) {
                SRawTimings ours, base;
                // CRender goes first in each pair, and its timings fill ours. The raw side's
                // preparation is empty because DrawFrame binds all the state it needs.
                Alternate(
                    frames, sprites,
                    // The raw program leaves its own program, buffers and blending bound: the
                    // device puts its state back, outside the timed frame.
                    [&] { render.CreateDevice(viewport); },
                    [&](const std::vector<SRawSprite>& s) { DrawThroughRender(render, &atlas, mesh, s); }, [] {},
                    [&](const std::vector<SRawSprite>& s) { raw.DrawFrame(s); }, ours, base);
                // Above 1 means CRender was slower: medians of 3.0 ms against 2.5 ms give 1.2.
                const double ratio = ours.MedianWall() / base.MedianWall();
                ratios.push_back(ratio);
                wallOurs.push_back(ours.MedianWall());
                wallRaw.push_back(base.MedianWall());
                cpuOurs.push_back(ours.MedianCpu());
                cpuRaw.push_back(base.MedianCpu());
                std::printf("%8d %6d %10.3f / %9.3f %10.3f / %9.3f %7.3f / %6.3f %7d %7.3fx\n", n, r + 1,
                            ours.MedianWall(), ours.P90Wall(), base.MedianWall(), base.P90Wall(), ours.MedianCpu(),
                            base.MedianCpu(), render.GetLastFrameDrawCalls(), ratio);
            }
            // The ratio shown is the median of the rounds' ratios, not the quotient of the two
            // times beside it. Rounds of 2, 4, 6 ms against 1, 4, 3 ms have ratios 2, 1, 2 and
            // print 2, while the median times 4 and 3 would give 1.33.
            std::printf("%8d median %10.3f %22.3f %19.3f / %6.3f %15.3fx  (CRender / raw)\n", n, Median(wallOurs),
                        Median(wallRaw), Median(cpuOurs), Median(cpuRaw), Median(ratios));
        }
        // The only swap comes after all measuring, so presenting the window is in none of the
        // timings.
        context.Swap();
    }
    // The raw program on a window of its own, as a check that sharing the context costs it nothing.
    for (int n : {10000, 50000}) {
        // Leaves on the first pass unless --standalone was given without --cpu-only. By now the
        // shared context is gone, so the program's own window does not compete with it.
        if (!standalone || cpuOnly) break;
        std::string error;
        const SRawTimings t = rawbench::RunRawSprites(n, frames, kWarmup, error);
        // A failure here is only reported: the loop goes on and the exit code stays 0, unlike a
        // failed set-up in the shared context, which ends the run with 1.
        if (t.wallMs.empty())
            std::fprintf(stderr, "raw program alone: %s\n", error.c_str());
        else
            std::printf("raw program alone %6d sprites: %.3f / %.3f ms median/p90, cpu %.3f ms\n", n, t.MedianWall(),
                        t.P90Wall(), t.MedianCpu());
    }
    for (int n : {10000, 50000}) CpuOnly(n);
    return 0;
}
