// Sprite benchmark: N textured, rotated, alpha-blended 32-pixel quads from one atlas, moving and
// bouncing every frame, drawn through CRender into a hidden 1366 x 768 GL 3.3 window with vsync
// off, against a baseline that draws the same quads with one hand-written upload and one draw
// call. Then the CPU cost of batch building on the recording device.
//   bench_spritebench [frames] [--cpu-only]   (SDL_VIDEODRIVER=offscreen needs no display server)
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "core/Mesh.h"
#include "core/Random.h"
#include "core/Render.h"
#include "core/SineTable.h"
#include "core/Texture.h"
#include "platform/GLRenderDevice.h"
#include "platform/RecordingRenderDevice.h"

namespace {

constexpr int kWidth = 1366, kHeight = 768, kWarmup = 30;
constexpr int kCells = 8, kCell = 32, kAtlas = kCells * kCell;

struct SSprite {
    float x, y, vx, vy, angle, spin;
    QVX::SUVRect uv;
    uint32_t color;
};

std::vector<SSprite> MakeSprites(int n) {
    std::vector<SSprite> s(static_cast<size_t>(n));
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (SSprite& p : s) {
        p.x = (rnd() - 0.5f) * kWidth;
        p.y = (rnd() - 0.5f) * kHeight;
        p.vx = (rnd() - 0.5f) * 8;
        p.vy = (rnd() - 0.5f) * 8;
        p.angle = rnd() * 6.28f;
        p.spin = (rnd() - 0.5f) * 0.2f;
        const int cell = int(rnd() * kCells * kCells) % (kCells * kCells);
        const float u = float(cell % kCells) / kCells, v = float(cell / kCells) / kCells;
        p.uv = QVX::SUVRect{u, v, u + 1.0f / kCells, v + 1.0f / kCells};
        p.color = 0xC0FFFFFFu;
    }
    return s;
}

void Move(std::vector<SSprite>& sprites) {
    for (SSprite& p : sprites) {
        p.x += p.vx;
        p.y += p.vy;
        if (p.x < -kWidth / 2 || p.x > kWidth / 2) p.vx = -p.vx;
        if (p.y < -kHeight / 2 || p.y > kHeight / 2) p.vy = -p.vy;
        p.angle += p.spin;
    }
}

// Round sprites with a soft edge, one colour per cell.
std::vector<uint8_t> AtlasPixels() {
    std::vector<uint8_t> bgra(size_t(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            const int cell = (y / kCell) * kCells + x / kCell;
            const float dx = float(x % kCell) - 15.5f, dy = float(y % kCell) - 15.5f;
            const float a = std::clamp(16.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &bgra[(size_t(y) * kAtlas + x) * 4];
            p[0] = uint8_t(cell * 37);
            p[1] = uint8_t(cell * 91);
            p[2] = uint8_t(255 - cell * 3);
            p[3] = uint8_t(a * 255);
        }
    return bgra;
}

double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct SResult {
    double median = 0, p90 = 0, cpu = 0, draws = 0;
};

// Alternates frames of the two modes, so a machine whose load changes during the run weighs on both alike.
template <typename DrawA, typename DrawB>
void Time(int frames, const std::vector<SSprite>& start, DrawA drawA, DrawB drawB, SResult& a, SResult& b) {
    std::vector<SSprite> spritesA = start, spritesB = start;
    std::vector<double> wallA, wallB;
    double cpuA = 0, cpuB = 0, drawsA = 0, drawsB = 0;
    auto one = [](std::vector<SSprite>& sprites, auto& draw, std::vector<double>& wall, double& cpu, double& draws,
                  bool keep) {
        const double t0 = NowMs(), c0 = ThreadCpuMs();
        Move(sprites);
        const int calls = draw(sprites);
        glFinish();
        const double t1 = NowMs(), c1 = ThreadCpuMs();
        if (keep) {
            wall.push_back(t1 - t0);
            cpu += c1 - c0;
            draws += calls;
        }
    };
    for (int f = 0; f < kWarmup + frames; ++f) {
        one(spritesA, drawA, wallA, cpuA, drawsA, f >= kWarmup);
        one(spritesB, drawB, wallB, cpuB, drawsB, f >= kWarmup);
    }
    auto finish = [frames](std::vector<double>& wall, double cpu, double draws, SResult& r) {
        std::sort(wall.begin(), wall.end());
        r.median = wall[wall.size() / 2];
        r.p90 = wall[std::min(wall.size() - 1, wall.size() * 9 / 10)];
        r.cpu = cpu / frames;
        r.draws = draws / frames;
    };
    finish(wallA, cpuA, drawsA, a);
    finish(wallB, cpuB, drawsB, b);
}

// The same vertices CMesh::SetQuadFromTransform makes, written straight into one array.
void BuildVertices(const std::vector<SSprite>& sprites, std::vector<QVX::SVertex>& out) {
    out.resize(sprites.size() * 4);
    QVX::SVertex* v = out.data();
    for (const SSprite& p : sprites) {
        float s, c;
        QVX::FastSinCos(p.angle, s, c);
        const float cx[4] = {-16, 16, -16, 16}, cy[4] = {-16, -16, 16, 16};
        const float u[4] = {p.uv.left, p.uv.right, p.uv.left, p.uv.right};
        const float w[4] = {p.uv.top, p.uv.top, p.uv.bottom, p.uv.bottom};
        for (int i = 0; i < 4; ++i, ++v) {
            v->x = c * cx[i] - s * cy[i] + p.x;
            v->y = s * cx[i] + c * cy[i] + p.y;
            v->z = 0;
            v->color = p.color;
            v->u = u[i];
            v->v = w[i];
        }
    }
}

class CBaseline {
public:
    CBaseline(int maxQuads, const std::vector<uint8_t>& atlas) {
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uTransform;
out vec4 vColor;
out vec2 vUV;
void main() { gl_Position = uTransform * vec4(aPosition, 1.0); vColor = aColor; vUV = aUV; })";
        const char* fs = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUV); })";
        GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(v);
        glCompileShader(f);
        m_program = glCreateProgram();
        glAttachShader(m_program, v);
        glAttachShader(m_program, f);
        glLinkProgram(m_program);
        glDeleteShader(v);
        glDeleteShader(f);
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        std::vector<uint32_t> idx(size_t(maxQuads) * 6);
        for (int q = 0; q < maxQuads; ++q) {
            const uint32_t b = uint32_t(q) * 4, pattern[6] = {0, 1, 2, 3, 2, 1};
            for (int i = 0; i < 6; ++i) idx[size_t(q) * 6 + i] = b + pattern[i];
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_BGRA, GL_UNSIGNED_BYTE, atlas.data());
        glBindVertexArray(0);
    }
    ~CBaseline() {
        glDeleteTextures(1, &m_texture);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
    }
    int Draw(const std::vector<SSprite>& sprites, const float* transform) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        BuildVertices(sprites, m_vertices);
        glUseProgram(m_program);
        glUniformMatrix4fv(glGetUniformLocation(m_program, "uTransform"), 1, GL_FALSE, transform);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        const GLsizeiptr bytes = GLsizeiptr(m_vertices.size() * sizeof(QVX::SVertex));
        glBufferData(GL_ARRAY_BUFFER, bytes, m_vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(sprites.size() * 6), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        return 1;
    }

private:
    GLuint m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_texture = 0;
    std::vector<QVX::SVertex> m_vertices;
};

int DrawThroughRender(QVX::CRender& render, QVX::CTexture* atlas, QVX::CMesh& mesh, const std::vector<SSprite>& sprites) {
    render.BeginFrame();
    QVX::STransform t;
    for (const SSprite& p : sprites) {
        t.position = QVX::Vector(p.x, p.y);
        t.angle = p.angle;
        mesh.SetQuadFromTransform(p.uv, t, 32, 32, QVX::Color(p.color), -16, -16);
        render.AddMesh(atlas, mesh);
    }
    render.EndFrame();
    return render.GetBatchesDrawn();
}

void CpuOnly(int n) {
    auto device = std::make_shared<QVX::platform::CRecordingRenderDevice>(false);
    QVX::CRender render;
    render.Create(device, QVX::SRenderViewport{kWidth, kHeight, 1, 1, kHeight});
    QVX::CTexture atlas;
    atlas.SetPixels(1, 1, std::vector<uint8_t>(4, 255));
    std::vector<SSprite> sprites = MakeSprites(n);
    std::vector<std::unique_ptr<QVX::CMesh>> meshes;
    for (const SSprite& p : sprites) {
        meshes.push_back(std::make_unique<QVX::CMesh>());
        QVX::STransform t;
        t.position = QVX::Vector(p.x, p.y);
        t.angle = p.angle;
        meshes.back()->SetQuadFromTransform(p.uv, t, 32, 32, QVX::Color(p.color), -16, -16);
    }
    const int frames = 200;
    double addOnly = 1e30, withQuads = 1e30, hot = 1e30;
    QVX::CMesh scratch;
    for (int round = 0; round < 5; ++round) {
        device->ResetRecords();
        const double h0 = NowMs();
        for (int f = 0; f < frames; ++f) {
            render.BeginFrame();
            for (int i = 0; i < n; ++i) render.AddMesh(&atlas, *meshes[0]);
            render.EndFrame();
        }
        hot = std::min(hot, (NowMs() - h0) * 1e6 / (double(frames) * n));
        device->ResetRecords();
        double t0 = NowMs();
        for (int f = 0; f < frames; ++f) {
            render.BeginFrame();
            for (const auto& m : meshes) render.AddMesh(&atlas, *m);
            render.EndFrame();
        }
        addOnly = std::min(addOnly, (NowMs() - t0) * 1e6 / (double(frames) * n));
        device->ResetRecords();
        t0 = NowMs();
        for (int f = 0; f < frames; ++f) DrawThroughRender(render, &atlas, scratch, sprites);
        withQuads = std::min(withQuads, (NowMs() - t0) * 1e6 / (double(frames) * n));
    }
    std::printf("cpu-only %6d quads: batch building %.2f ns/quad (AddMesh of a mesh in cache), %.2f ns/quad (AddMesh of "
                "%d separate meshes), %.2f ns/quad (SetQuadFromTransform + AddMesh)\n",
                n, hot, addOnly, n, withQuads);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool cpuOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cpu-only")
            cpuOnly = true;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    QVX::InitSineTable();
    if (!cpuOnly) {
        GLTestContext context(kWidth, kHeight);
        if (!context.IsReady()) {
            std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", context.GetError().c_str());
            return 1;
        }
        std::printf("GL renderer: %s, %s; %d x %d, %d frames after %d of warm-up\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), kWidth, kHeight, frames, kWarmup);
        auto device = std::make_shared<QVX::platform::CGLRenderDevice>();
        QVX::CRender render;
        if (!render.Create(device, QVX::SRenderViewport{kWidth, kHeight, 1, 1, kHeight})) return 1;
        const std::vector<uint8_t> pixels = AtlasPixels();
        QVX::CTexture atlas;
        atlas.SetPixels(kAtlas, kAtlas, pixels);
        CBaseline baseline(50000, pixels);
        QVX::CMesh mesh;
        std::printf("%8s %22s %22s %10s %8s %8s\n", "quads", "CRender median/p90 ms", "baseline median/p90 ms",
                    "cpu ms", "draws", "ratio");
        for (int n : {1000, 10000, 50000}) {
            const std::vector<SSprite> sprites = MakeSprites(n);
            SResult ours, base;
            Time(
                frames, sprites,
                [&](const std::vector<SSprite>& s) {
                    // The baseline leaves its own program and buffers bound; the device puts its state back.
                    render.CreateDevice(QVX::SRenderViewport{kWidth, kHeight, 1, 1, kHeight});
                    return DrawThroughRender(render, &atlas, mesh, s);
                },
                [&](const std::vector<SSprite>& s) { return baseline.Draw(s, render.GetTransform()); }, ours, base);
            std::printf("%8d %10.3f / %9.3f %10.3f / %9.3f %10.3f %8.1f %7.3fx\n", n, ours.median, ours.p90, base.median,
                        base.p90, ours.cpu, ours.draws, ours.median / base.median);
            std::printf("%8s %22s %22s %10.3f %8.1f   (baseline)\n", "", "", "", base.cpu, base.draws);
        }
        context.Swap();
    }
    for (int n : {10000, 50000}) CpuOnly(n);
    return 0;
}
