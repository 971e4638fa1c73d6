/*
 * Times a bare GL sprite loop in a hidden window. RunRawSprites creates the window and context,
 * has the program build its shaders, buffers and atlas in Init, then for each frame moves the
 * sprites, draws them with one call and records wall and thread CPU time. A failed setup step puts
 * a message in the error string and leaves the timings empty. GL calls need the context current,
 * so the program lives in a scope that closes before the context is deleted.
 */
#include "RawSpriteProgram.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace rawbench {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec4 vColor;
out vec2 vUV;
void main() { gl_Position = uTransform * vec4(aPosition, 0.0, 1.0); vColor = aColor; vUV = aUV; })";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUV); })";

// Returns 0 on failure with the driver's log in error. GL never uses 0 as a shader name, so
// callers can test the result directly.
GLuint CompileShader(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Takes a copy, so sorting leaves the recorded frame order alone. With an even count it returns
// the upper middle value: 1, 2, 3, 4 gives 3. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::vector<SRawSprite> MakeRawSprites(int count, uint32_t seed) {
    // A negative count would turn into a huge size_t, so it is raised to zero first.
    std::vector<SRawSprite> sprites(size_t(std::max(0, count)));
    auto rnd = [&seed] {
        // The seed is the function's own copy and wraps at 32 bits, so equal seeds give equal
        // sprites. The order of the draws below is part of that result.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the value never reaches 1.
        return float(seed >> 8) / float(1 << 24);
    };
    for (SRawSprite& p : sprites) {
        p.x = (rnd() - 0.5f) * kWidth;
        p.y = (rnd() - 0.5f) * kHeight;
        p.vx = (rnd() - 0.5f) * 8;
        p.vy = (rnd() - 0.5f) * 8;
        p.angle = rnd() * 6.28f;
        p.spin = (rnd() - 0.5f) * 0.2f;
        // Picks a cell, then splits it into column (remainder) and row (quotient) for the texture
        // corners.
        const int cell = int(rnd() * kAtlasCells * kAtlasCells) % (kAtlasCells * kAtlasCells);
        p.u0 = float(cell % kAtlasCells) / kAtlasCells;
        p.v0 = float(cell / kAtlasCells) / kAtlasCells;
        p.u1 = p.u0 + 1.0f / kAtlasCells;
        p.v1 = p.v0 + 1.0f / kAtlasCells;
        p.color = 0xC0FFFFFFu;
    }
    return sprites;
}

// A sprite turns back once its centre passes an edge. The angle is left to grow, since std::sin
// and std::cos in DrawFrame take any angle.
void MoveRawSprites(std::vector<SRawSprite>& sprites) {
    for (SRawSprite& p : sprites) {
        p.x += p.vx;
        p.y += p.vy;
        if (p.x < -kWidth / 2 || p.x > kWidth / 2) p.vx = -p.vx;
        if (p.y < -kHeight / 2 || p.y > kHeight / 2) p.vy = -p.vy;
        p.angle += p.spin;
    }
}

std::vector<uint8_t> RawAtlasPixels() {
    std::vector<uint8_t> bgra(size_t(kAtlasSide) * kAtlasSide * 4);
    for (int y = 0; y < kAtlasSide; ++y)
        for (int x = 0; x < kAtlasSide; ++x) {
            const int cell = (y / kSpriteSide) * kAtlasCells + x / kSpriteSide;
            const float dx = float(x % kSpriteSide) - 15.5f, dy = float(y % kSpriteSide) - 15.5f;
            // Distance from the cell's middle gives a solid disc of radius 15 with a one-pixel
            // fade: 15.25 pixels out yields 0.75, and anything past 16 yields 0.
            const float a = std::clamp(16.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &bgra[(size_t(y) * kAtlasSide + x) * 4];
            // Colours vary by cell through wrapping at 256; cell 7 gives blue 259 - 256 = 3.
            p[0] = uint8_t(cell * 37);
            p[1] = uint8_t(cell * 91);
            p[2] = uint8_t(255 - cell * 3);
            p[3] = uint8_t(a * 255);
        }
    return bgra;
}

// Counts only the processor time of the calling thread, so time spent asleep or in a driver's own
// threads is left out.
double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A steady clock can't jump backward, but its starting point is arbitrary, so only differences
// between two calls mean anything.
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SRawTimings::MedianWall() const { return Median(wallMs); }
double SRawTimings::MedianCpu() const { return Median(cpuMs); }
double SRawTimings::P90Wall() const {
    if (wallMs.empty()) return 0;
    std::vector<double> v = wallMs;
    std::sort(v.begin(), v.end());
    // With 100 samples this is index 90, the 91st smallest.
    return v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

CRawSpriteProgram::~CRawSpriteProgram() {
    // Init creates m_program before the other lasting GL objects, so zero means there is nothing
    // to delete.
    if (!m_program) return;
    glDeleteTextures(1, &m_texture);
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteProgram(m_program);
}

bool CRawSpriteProgram::Init(int maxSprites, int width, int height, std::string& error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is tried only if the vertex shader compiled, so the first error message
    // is kept.
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "raw sprite program does not link";
        return false;
    }
    m_transform = glGetUniformLocation(m_program, "uTransform");
    // glUniform1i acts on the program in use, so this has to come first. Unit 0 matches the
    // GL_TEXTURE0 that DrawFrame selects.
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);
    // Window-centred pixels, y downward, to clip space.
    m_matrix[0] = 2.0f / float(width);
    // The matrix is column-major, so 0 and 5 are the x and y scales. For a height of 768, y = 384
    // becomes -1, the bottom edge. The origin is already the window's centre, so no shift is
    // needed.
    m_matrix[5] = -2.0f / float(height);
    m_matrix[10] = 1.0f;
    m_matrix[15] = 1.0f;

    // DrawFrame caps its sprite count by this, because the index buffer below covers no more
    // quads.
    m_maxSprites = maxSprites;
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, u)));
    glEnableVertexAttribArray(2);
    // With GL_BGRA the colour's bytes are read blue first and alpha last, and GL accepts it only
    // for normalised data.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                          reinterpret_cast<void*>(offsetof(SVertex, color)));
    std::vector<uint32_t> indices(size_t(maxSprites) * 6);
    for (int q = 0; q < maxSprites; ++q) {
        // Corners 1 and 2 are the diagonal shared by both triangles. Quad 2 starts at vertex 8 and
        // gives 8, 9, 10, 11, 10, 9.
        const uint32_t b = uint32_t(q) * 4, pattern[6] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 6; ++i) indices[size_t(q) * 6 + size_t(i)] = b + pattern[i];
    }
    // Bound while m_vao is bound, so the vertex array keeps it and DrawFrame need not bind it
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    const std::vector<uint8_t> atlas = RawAtlasPixels();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Tells GL that level 0 is the only one, so the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSide, kAtlasSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, atlas.data());
    // Room for the largest frame, so the resize in DrawFrame doesn't allocate inside the timed
    // part.
    m_vertices.reserve(size_t(maxSprites) * 4);
    return true;
}

void CRawSpriteProgram::DrawFrame(const std::vector<SRawSprite>& sprites) {
    // Sprites past the limit given to Init are not drawn.
    const size_t n = std::min(sprites.size(), size_t(m_maxSprites));
    m_vertices.resize(n * 4);
    SVertex* v = m_vertices.data();
    constexpr float h = kSpriteSide / 2.0f;
    for (size_t i = 0; i < n; ++i, v += 4) {
        const SRawSprite& p = sprites[i];
        const float s = std::sin(p.angle), c = std::cos(p.angle);
        // Corners (-h, -h), (h, -h), (-h, h), (h, h) turned about the sprite's centre.
        const float ax = c * h, ay = s * h, bx = -s * h, by = c * h;
        // (ax, ay) is the turned half-width and (bx, by) the turned half-height. At angle 0 they
        // are (h, 0) and (0, h), so v[0] is the top left; after a quarter turn v[0] lies at (x +
        // h, y - h), the top right.
        v[0] = {p.x - ax - bx, p.y - ay - by, p.u0, p.v0, p.color};
        v[1] = {p.x + ax - bx, p.y + ay - by, p.u1, p.v0, p.color};
        v[2] = {p.x - ax + bx, p.y - ay + by, p.u0, p.v1, p.color};
        v[3] = {p.x + ax + bx, p.y + ay + by, p.u1, p.v1, p.color};
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_transform, 1, GL_FALSE, m_matrix);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Blending depends on order: later sprites in the vector cover earlier ones.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // New storage each frame spares the driver from waiting until the last draw has finished
    // reading the old data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(SVertex)), m_vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

SRawTimings RunRawSprites(int count, int frames, int warmup, std::string& error) {
    SRawTimings result;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return result;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("raw sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        // The message is fetched before the cleanup calls, which could replace it.
        error = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_GL_MakeCurrent(window, context);
    // No waiting for the display's refresh, which would otherwise set the pace of the frames.
    SDL_GL_SetSwapInterval(0);
    {
        CRawSpriteProgram program;
        if (program.Init(count, kWidth, kHeight, error)) {
            std::vector<SRawSprite> sprites = MakeRawSprites(count);
            // Warm-up frames do the same work but are not recorded, so first-use costs stay out of
            // the results.
            for (int f = 0; f < warmup + frames; ++f) {
                const double t0 = WallMs(), c0 = ThreadCpuMs();
                MoveRawSprites(sprites);
                program.DrawFrame(sprites);
                // Blocks until the GPU is done, so wall time covers the drawing and not just the
                // queuing of commands.
                glFinish();
                if (f >= warmup) {
                    result.wallMs.push_back(WallMs() - t0);
                    result.cpuMs.push_back(ThreadCpuMs() - c0);
                }
                // Both clocks have been read by now, so the swap is not part of the sample.
                SDL_GL_SwapWindow(window);
            }
        }
    }
    // The context goes before its window, and the video subsystem last.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace rawbench
