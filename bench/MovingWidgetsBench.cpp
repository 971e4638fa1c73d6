// Moving widgets benchmark: N 32-pixel image widgets of one atlas, moved and turned every frame
// through their setters, updated and drawn through the widget tree and the scenes manager into a
// hidden 1366 x 768 GL 3.3 window, alternating frame by frame with a raw SDL2 + GL program that
// draws the same sprites with one upload and one draw call. Prints frame time, main-thread CPU
// and resident memory per widget, each beside the raw program's.
//   bench_movingwidgetsbench [frames] [--profile N | --profile-raw N]   (SDL_VIDEODRIVER=offscreen needs no display)
// --profile N runs only the widget frames of N widgets, --profile-raw N only the raw program's,
// for a sampling profiler. Memory is
// measured in fresh processes of this program (--memory widgets|raw N), one side each, so
// neither inherits what the driver or the heap kept from the other.
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "RawSpriteProgram.h"
#include "core/EngineServices.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/SineTable.h"
#include "core/Texture.h"
#include "core/TextureResource.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/GLRenderDevice.h"
#include "platform/Processes.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"

namespace {

using QVX::stratum::managers::CScenesManager;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CImageWidget;
using rawbench::kAtlasSide;
using rawbench::kHeight;
using rawbench::kWidth;
using rawbench::SRawSprite;

constexpr int kWarmup = 30;

double ResidentBytes() { return double(QVX::platform::GetWorkingSetBytes()); }

// The sprites as image widgets in one scene under the scenes manager's root.
class CWidgetScene {
public:
    CWidgetScene(const std::vector<SRawSprite>& sprites, QVX::CTextureResource* atlas) : m_sprites(sprites) {
        m_scene = CBaseWidget::Create();
        m_scene->SetName("moving widgets");
        m_scene->SetSizeF(float(kWidth), float(kHeight), 0.0f);
        m_widgets.reserve(sprites.size());
        for (const SRawSprite& p : sprites) {
            CImageWidget* image = CImageWidget::Create();
            image->SetUnmanagedTexture(atlas);
            image->SetSizeF(32.0f, 32.0f, 0.0f);
            image->SetTextureRect(QVX::SUVRect{p.u0, p.v0, p.u1, p.v1});
            image->SetColor(QVX::Color(p.color), true);
            m_scene->AddChild(image);
            m_widgets.push_back(image);
        }
        Apply();
        CScenesManager::GetInstance().SetScene(m_scene);
    }
    ~CWidgetScene() { CScenesManager::GetInstance().SetScene(nullptr); }

    // The game's way: every widget's position and angle through the setters, then update and draw.
    int Frame(QVX::CRender& render, QVX::CRenderState& state) {
        rawbench::MoveRawSprites(m_sprites);
        Apply();
        CScenesManager& scenes = CScenesManager::GetInstance();
        scenes.Update(0.016f);
        render.BeginFrame();
        state.SetDepth(0);
        state.LoadMatrix(QVX::Matrix3::Identity());
        state.PushMatrix();
        scenes.Draw(state);
        render.EndFrame();
        scenes.AfterDraw();
        CWidgetRegistry::GetInstance().Flush();
        return render.GetBatchesDrawn();
    }

private:
    void Apply() {
        for (size_t i = 0; i < m_widgets.size(); ++i) {
            const SRawSprite& p = m_sprites[i];
            m_widgets[i]->SetPositionF(p.x, p.y, 0.0f);
            float degrees = std::fmod(p.angle * 180.0f / 3.1415927f, 360.0f);
            if (degrees < 0.0f) degrees += 360.0f;
            m_widgets[i]->SetRotation(degrees);
        }
    }

    std::vector<SRawSprite> m_sprites;
    CBaseWidget* m_scene = nullptr;
    std::vector<CImageWidget*> m_widgets;
};

struct SResult {
    double median = 0, p90 = 0, cpu = 0, draws = 0;
    void Finish(std::vector<double>& wall, double cpuSum, double drawSum, int frames) {
        std::sort(wall.begin(), wall.end());
        median = wall[wall.size() / 2];
        p90 = wall[std::min(wall.size() - 1, wall.size() * 9 / 10)];
        cpu = cpuSum / frames;
        draws = drawSum / frames;
    }
};

template <typename Draw>
void OneFrame(Draw& draw, std::vector<double>& wall, double& cpu, double& draws, bool keep) {
    const double t0 = rawbench::WallMs(), c0 = rawbench::ThreadCpuMs();
    const int calls = draw();
    glFinish();
    const double t1 = rawbench::WallMs(), c1 = rawbench::ThreadCpuMs();
    if (keep) {
        wall.push_back(t1 - t0);
        cpu += c1 - c0;
        draws += calls;
    }
}

extern "C" char** environ;

// Runs this program again with the arguments and returns what it printed; empty on failure.
std::string RunSelf(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(out[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return text;
}

// The last line a memory run printed: the growth of the resident set per item, in bytes.
double MemoryPerItem(const char* side, int n) {
    const std::string text = RunSelf({"--memory", side, std::to_string(n)});
    const size_t at = text.rfind("bytes per item ");
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 15);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 200, profile = 0, profileRaw = 0, memoryCount = 0;
    std::string memorySide;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--profile" && i + 1 < argc)
            profile = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--profile-raw" && i + 1 < argc)
            profileRaw = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--memory" && i + 2 < argc) {
            memorySide = argv[++i];
            memoryCount = std::max(1, std::atoi(argv[++i]));
        } else
            frames = std::max(1, std::atoi(argv[i]));
    }
    QVX::InitSineTable();
    GLTestContext context(kWidth, kHeight);
    if (!context.IsReady()) {
        std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", context.GetError().c_str());
        return 1;
    }
    const QVX::Vector canvas(float(kWidth), float(kHeight), 0.0f);
    QVX::SEngineServices services;
    services.canvasSize = &canvas;
    QVX::SEngineServices::Install(&services);

    auto device = std::make_shared<QVX::platform::CGLRenderDevice>();
    QVX::CRender render;
    const QVX::SRenderViewport viewport{kWidth, kHeight, 1, 1, kHeight};
    if (!render.Create(device, viewport)) return 1;
    QVX::CRenderState state(&render);
    const std::vector<uint8_t> pixels = rawbench::RawAtlasPixels();
    QVX::CTexture atlas;
    atlas.SetPixels(kAtlasSide, kAtlasSide, pixels);
    QVX::CTextureResource atlasResource;
    atlasResource.texture = &atlas;
    atlasResource.width = atlasResource.height = kAtlasSide;
    // The raw program's sprites move on their own copy, as the widgets' do.
    std::vector<SRawSprite> rawSprites;
    auto rawFrame = [&rawSprites](rawbench::CRawSpriteProgram& program) {
        rawbench::MoveRawSprites(rawSprites);
        program.DrawFrame(rawSprites);
        return 1;
    };
    auto makeRaw = [&](rawbench::CRawSpriteProgram& program, int n) {
        std::string error;
        if (!program.Init(n, kWidth, kHeight, error)) {
            std::fprintf(stderr, "raw program: %s\n", error.c_str());
            std::exit(1);
        }
        rawSprites = rawbench::MakeRawSprites(n);
    };
    CScenesManager::GetInstance().Init();

    if (memoryCount > 0) {
        // Both sides start from the same warmed-up driver: one frame of each drawn with a few sprites.
        {
            const std::vector<SRawSprite> few = rawbench::MakeRawSprites(16);
            rawbench::CRawSpriteProgram program;
            makeRaw(program, 16);
            rawFrame(program);
            render.CreateDevice(viewport);
            CWidgetScene scene(few, &atlasResource);
            scene.Frame(render, state);
            glFinish();
        }
        const std::vector<SRawSprite> sprites = rawbench::MakeRawSprites(memoryCount);
        const double r0 = ResidentBytes();
        double r1 = r0;
        if (memorySide == "raw") {
            rawbench::CRawSpriteProgram program;
            makeRaw(program, memoryCount);
            for (int f = 0; f < 3; ++f) rawFrame(program);
            glFinish();
            r1 = ResidentBytes();
        } else {
            render.CreateDevice(viewport);
            CWidgetScene scene(sprites, &atlasResource);
            for (int f = 0; f < 3; ++f) scene.Frame(render, state);
            glFinish();
            r1 = ResidentBytes();
        }
        std::printf("bytes per item %.1f\n", (r1 - r0) / memoryCount);
        QVX::SEngineServices::Install(nullptr);
        return 0;
    }

    if (profile > 0) {
        CWidgetScene scene(rawbench::MakeRawSprites(profile), &atlasResource);
        const double t0 = rawbench::WallMs(), c0 = rawbench::ThreadCpuMs();
        for (int f = 0; f < frames; ++f) {
            scene.Frame(render, state);
            glFinish();
        }
        std::printf("%d widgets: %.3f ms a frame, %.3f ms main-thread CPU\n", profile,
                    (rawbench::WallMs() - t0) / frames, (rawbench::ThreadCpuMs() - c0) / frames);
        QVX::SEngineServices::Install(nullptr);
        return 0;
    }

    if (profileRaw > 0) {
        rawbench::CRawSpriteProgram program;
        makeRaw(program, profileRaw);
        const double t0 = rawbench::WallMs(), c0 = rawbench::ThreadCpuMs();
        for (int f = 0; f < frames; ++f) {
            rawFrame(program);
            glFinish();
        }
        std::printf("%d raw sprites: %.3f ms a frame, %.3f ms main-thread CPU\n", profileRaw,
                    (rawbench::WallMs() - t0) / frames, (rawbench::ThreadCpuMs() - c0) / frames);
        QVX::SEngineServices::Install(nullptr);
        return 0;
    }

    std::printf("GL renderer: %s, %s; %d x %d, %d frames after %d of warm-up, frames alternate with the raw program\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), kWidth, kHeight, frames, kWarmup);
    std::printf("sizeof CBaseWidget %zu, CImageWidget %zu bytes\n", sizeof(CBaseWidget), sizeof(CImageWidget));
    std::printf("%8s %20s %20s %8s %16s %8s %14s %14s %10s\n", "widgets", "widgets med/p90 ms", "raw med/p90 ms",
                "ratio", "cpu ms wid/raw", "cpu +ms", "B/widget", "B/raw sprite", "beyond B");
    for (int n : {10000, 50000}) {
        const std::vector<SRawSprite> sprites = rawbench::MakeRawSprites(n);
        const double perWidget = MemoryPerItem("widgets", n), perSprite = MemoryPerItem("raw", n);
        rawbench::CRawSpriteProgram program;
        makeRaw(program, n);
        render.CreateDevice(viewport);
        CWidgetScene scene(sprites, &atlasResource);

        auto widgets = [&] {
            // The raw program leaves its own program and buffers bound; the device puts its state back.
            render.CreateDevice(viewport);
            return scene.Frame(render, state);
        };
        auto raw = [&] { return rawFrame(program); };
        std::vector<double> wallW, wallR;
        double cpuW = 0, cpuR = 0, drawsW = 0, drawsR = 0;
        for (int f = 0; f < kWarmup + frames; ++f) {
            OneFrame(widgets, wallW, cpuW, drawsW, f >= kWarmup);
            OneFrame(raw, wallR, cpuR, drawsR, f >= kWarmup);
        }
        SResult w, r;
        w.Finish(wallW, cpuW, drawsW, frames);
        r.Finish(wallR, cpuR, drawsR, frames);
        std::printf("%8d %9.3f / %8.3f %9.3f / %8.3f %7.3fx %7.2f / %6.2f %8.2f %14.0f %14.0f %10.0f\n", n, w.median,
                    w.p90, r.median, r.p90, w.median / r.median, w.cpu, r.cpu, w.cpu - r.cpu, perWidget, perSprite,
                    perWidget - perSprite);
        context.Swap();
    }
    QVX::SEngineServices::Install(nullptr);
    return 0;
}
