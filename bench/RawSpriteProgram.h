#pragma once
// The raw limit the engine's sprite drawing is measured against: a hand-written SDL2 + OpenGL 3.3
// program with its own minimal shader that draws N rotated, alpha-blended 32-pixel sprites from
// one atlas with one vertex buffer upload and one draw call a frame. It shares no code with the
// engine, so whatever the engine adds on top shows in the ratio.
//
// Two ways to use it:
//  - CRawSpriteProgram in a context that is already current, one frame at a time, so a benchmark
//    can alternate its frames with the engine's in the same run;
//  - RunRawSprites, the whole program on its own hidden window: N sprites for F frames.
#include <cstdint>
#include <string>
#include <vector>

namespace rawbench {

constexpr int kWidth = 1366, kHeight = 768;
constexpr int kSpriteSide = 32;
constexpr int kAtlasCells = 8, kAtlasSide = kAtlasCells * kSpriteSide;

// A sprite of the workload; positions are measured from the middle of the window, y downward.
struct SRawSprite {
    float x, y, vx, vy, angle, spin;
    float u0, v0, u1, v1;
    uint32_t color;  // 0xAARRGGBB
};

// The same sprites for the same seed every run: positions, speeds, turns and atlas cells.
std::vector<SRawSprite> MakeRawSprites(int count, uint32_t seed = 12345);
// One step: move, bounce off the window's edges, turn.
void MoveRawSprites(std::vector<SRawSprite>& sprites);
// The atlas: 8 x 8 cells of round sprites with a soft edge, B, G, R, A bytes, rows top to bottom.
std::vector<uint8_t> RawAtlasPixels();

// Milliseconds of the calling thread's CPU time and of the steady clock.
double ThreadCpuMs();
double WallMs();

// Per-frame figures of a run (wall time includes glFinish, so the GPU's work is in it).
struct SRawTimings {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    double MedianWall() const;
    double MedianCpu() const;
    double P90Wall() const;
};

// Needs a current OpenGL 3.3 core context on the calling thread for its whole life.
class CRawSpriteProgram {
public:
    CRawSpriteProgram() = default;
    ~CRawSpriteProgram();
    CRawSpriteProgram(const CRawSpriteProgram&) = delete;
    CRawSpriteProgram& operator=(const CRawSpriteProgram&) = delete;

    // Compiles the shader, uploads the atlas and the index pattern for up to maxSprites.
    bool Init(int maxSprites, int width, int height, std::string& error);
    // Clears, builds every sprite's four corners, uploads them and draws them in one call.
    // Binds its own program, buffers, texture and blending each frame, so it may share a context.
    void DrawFrame(const std::vector<SRawSprite>& sprites);

private:
    struct SVertex {
        float x, y, u, v;
        uint32_t color;
    };
    uint32_t m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_texture = 0;
    int m_transform = -1;
    int m_maxSprites = 0;
    float m_matrix[16] = {};
    std::vector<SVertex> m_vertices;
};

// The whole program: opens a hidden width x height window with a GL 3.3 core context (vsync off),
// draws `count` moving sprites for warmup + frames frames and returns the last `frames` timings.
// An empty result and the reason in error when no context can be made.
SRawTimings RunRawSprites(int count, int frames, int warmup, std::string& error);

}  // namespace rawbench
