/*
 * Measures how fast plain GL can move and draw a set of sprites. MakeSprites and AtlasPixels
 * produce repeatable input, and the class copies the sprites into itself and puts the atlas into a
 * texture. After that each Frame advances the sprites with Move, turns them into four vertices
 * apiece on the CPU, then uploads and draws them together. A GL context has to be current from
 * construction through destruction.
 */
#pragma once
// A hand-written SDL2 + GL sprite program with its own minimal shader: one vertex array, one
// upload and one draw call a frame. The limit the engine's drawing is measured against.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/SineTable.h"
#include "core/UVRect.h"
#include "core/Vertex.h"

namespace raw {

constexpr int kWidth = 1366, kHeight = 768;
// The atlas is 8 by 8 cells of 32 pixels, so 256 pixels a side.
constexpr int kCells = 8, kCell = 32, kAtlas = kCells * kCell;

struct SSprite {
    float x, y, vx, vy, angle, spin;
    QVX::SUVRect uv;
    uint32_t color;
};

inline std::vector<SSprite> MakeSprites(int n) {
    // The fixed seed gives the same sprites on every run. Calls to rnd share it, so adding or
    // reordering a draw changes every value after it.
    std::vector<SSprite> s(static_cast<size_t>(n));
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and below 1.
        return float(seed >> 8) / float(1 << 24);
    };
    for (SSprite& p : s) {
        p.x = (rnd() - 0.5f) * kWidth;
        p.y = (rnd() - 0.5f) * kHeight;
        p.vx = (rnd() - 0.5f) * 8;
        p.vy = (rnd() - 0.5f) * 8;
        p.angle = rnd() * 6.28f;
        p.spin = (rnd() - 0.5f) * 0.2f;
        // The product stays below 64, giving cells 0 to 63. Cell 10 is column 2, row 1, so its
        // corner is u = 0.25, v = 0.125.
        const int cell = int(rnd() * kCells * kCells) % (kCells * kCells);
        const float u = float(cell % kCells) / kCells, v = float(cell / kCells) / kCells;
        p.uv = QVX::SUVRect{u, v, u + 1.0f / kCells, v + 1.0f / kCells};
        // The top byte is alpha: 0xC0 is 192 of 255, about 75% opaque, so overlapping sprites
        // really blend.
        p.color = 0xC0FFFFFFu;
    }
    return s;
}

inline void Move(std::vector<SSprite>& sprites) {
    for (SSprite& p : sprites) {
        p.x += p.vx;
        p.y += p.vy;
        // The bounce tests the centre, so half a sprite may hang over the edge. At x = 682 with vx
        // = 3 it reaches 685, turns, and is back at 682 a frame later.
        if (p.x < -kWidth / 2 || p.x > kWidth / 2) p.vx = -p.vx;
        if (p.y < -kHeight / 2 || p.y > kHeight / 2) p.vy = -p.vy;
        p.angle += p.spin;
        // One correction is enough because spin is at most 0.1 either way, and it keeps the angle
        // within about one turn.
        if (p.angle >= 6.2831853f) p.angle -= 6.2831853f;
        if (p.angle < 0.0f) p.angle += 6.2831853f;
    }
}

// Round sprites with a soft edge, one colour per cell (BGRA).
inline std::vector<uint8_t> AtlasPixels() {
    std::vector<uint8_t> bgra(size_t(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            const int cell = (y / kCell) * kCells + x / kCell;
            const float dx = float(x % kCell) - 15.5f, dy = float(y % kCell) - 15.5f;
            // Pixel centres run from 0 to 31, hence the middle at 15.5. Alpha is full up to 15
            // pixels out and falls to zero at 16; at 15.5 across and 0.5 down it is about 0.49,
            // stored as 125.
            const float a = std::clamp(16.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &bgra[(size_t(y) * kAtlas + x) * 4];
            // The casts wrap at 256: cell 10 gives blue 370 - 256 = 114. Red needs no wrap, as
            // cell 63 still leaves 66.
            p[0] = uint8_t(cell * 37);
            p[1] = uint8_t(cell * 91);
            p[2] = uint8_t(255 - cell * 3);
            p[3] = uint8_t(a * 255);
        }
    return bgra;
}

class CRawSpriteProgram {
public:
    // maxQuads sizes the index buffer and must be at least the number of sprites, since Frame
    // draws them all.
    CRawSpriteProgram(int maxQuads, const std::vector<uint8_t>& atlas, const std::vector<SSprite>& sprites)
        : m_sprites(sprites) {
        // Maps window-centred pixels, y downward, to clip space: x = 683 becomes 1 and y = 384
        // becomes -1, the bottom edge. The sizes are written out here, so they must change
        // together with kWidth and kHeight.
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
    gl_Position = vec4(aPosition.x * (2.0 / 1366.0), aPosition.y * (-2.0 / 768.0), 0.0, 1.0);
    vColor = aColor;
    vUV = aUV;
})";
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
        // An attached shader is only marked for deletion and goes when the program does.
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
        // GL_BGRA makes GL read the bytes as blue, green, red, alpha, and it requires normalised
        // unsigned bytes. The offsets 12 and 16 and the stride 24 must match the layout of
        // QVX::SVertex.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        std::vector<uint32_t> idx(size_t(maxQuads) * 6);
        for (int q = 0; q < maxQuads; ++q) {
            // Two triangles share the edge from corner 1 to corner 2. Quad 1 becomes 4, 5, 6, 7,
            // 6, 5.
            const uint32_t b = uint32_t(q) * 4, pattern[6] = {0, 1, 2, 3, 2, 1};
            for (int i = 0; i < 6; ++i) idx[size_t(q) * 6 + i] = b + pattern[i];
        }
        // The vertex array remembers this binding, so it must be bound here; Frame then gets the
        // indices by binding m_vao alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // The default minifying filter wants mipmaps, and only level 0 is uploaded, so the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_BGRA, GL_UNSIGNED_BYTE, atlas.data());
        glBindVertexArray(0);
    }
    ~CRawSpriteProgram() {
        glDeleteTextures(1, &m_texture);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
    }
    // A copy would delete the same GL objects a second time.
    CRawSpriteProgram(const CRawSpriteProgram&) = delete;
    CRawSpriteProgram& operator=(const CRawSpriteProgram&) = delete;

    // Moves the sprites and draws them; returns the draw calls made.
    int Frame() {
        Move(m_sprites);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_vertices.resize(m_sprites.size() * 4);
        QVX::SVertex* v = m_vertices.data();
        for (const SSprite& p : m_sprites) {
            float s, c;
            QVX::FastSinCos(p.angle, s, c);
            // The corner order, top left, top right, bottom left, bottom right, is the one the
            // index pattern expects; 16 is half a cell.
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
        glUseProgram(m_program);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The shader's sampler is never set and so keeps its default, unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // Respecifying the whole buffer lets the driver hand out new storage instead of waiting
        // for the previous frame's draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(QVX::SVertex)), m_vertices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(m_sprites.size() * 6), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        return 1;
    }

private:
    std::vector<SSprite> m_sprites;
    GLuint m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_texture = 0;
    std::vector<QVX::SVertex> m_vertices;
};

}  // namespace raw
