#include "platform/GLRenderDevice.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/Console.h"


namespace QVX::platform {

namespace {

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uTransform;
out vec4 vColor;
out vec2 vUV;
void main() {
    gl_Position = uTransform * vec4(aPosition, 1.0);
    vColor = aColor;
    vUV = aUV;
}
)";

// The sprite programs, one per state, so none branches per fragment: textured or vertex colour
// only, and with the alpha test (fragments of alpha 0 leave colour and stencil untouched) or without.
// The common sprite path, textured without the test, has no discard.
const char* kSpriteFragmentHead = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
)";

const char* const kSpriteFragmentBody[4] = {
    "    oColor = vColor;\n}\n",
    "    oColor = vColor * texture(uTexture, vUV);\n}\n",
    "    if (vColor.a <= 0.0) discard;\n    oColor = vColor;\n}\n",
    "    vec4 c = vColor * texture(uTexture, vUV);\n    if (c.a <= 0.0) discard;\n    oColor = c;\n}\n",
};

GLenum ToGL(BlendFactor f) {
    switch (f) {
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestColor: return GL_DST_COLOR;
        case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

CGLRenderDevice::CGLRenderDevice(int maxVertices, int maxIndices) : m_maxVertices(maxVertices), m_maxIndices(maxIndices) {
    for (int i = 0; i < 16; i += 5) m_transform[i] = 1.0f;
}

CGLRenderDevice::~CGLRenderDevice() { Release(); }

void CGLRenderDevice::Release() {
    if (!m_vao) return;
    DrainDeadTextures();
    for (SProgram& p : m_programs)
        if (p.name) glDeleteProgram(p.name);
    m_programs.clear();
    for (SProgram& p : m_sprites) {
        if (p.name) glDeleteProgram(p.name);
        p = {};
    }
    for (bool& failed : m_spriteFailed) failed = false;
    m_effect = 0;
    m_boundProgram = 0;
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
    m_vao = m_vbo = m_ibo = 0;
    m_ready = false;
}

bool CGLRenderDevice::BuildProgram(const char* vs, const char* fs, SProgram& out, std::string& error) {
    const std::string key = m_programCache.IsEnabled() ? CProgramBinaryCache::Key(vs, fs) : std::string();
    GLuint p = glCreateProgram();
    if (!m_programCache.Load(key, p)) {
        // A refused binary may leave the program in any state: start from a fresh one.
        glDeleteProgram(p);
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
        if (!v || !f) {
            if (v) glDeleteShader(v);
            return false;
        }
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glBindAttribLocation(p, 0, "aPosition");
        glBindAttribLocation(p, 1, "aColor");
        glBindAttribLocation(p, 2, "aUV");
        if (m_programCache.IsEnabled()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(p);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
            error = std::string("shader link failed: ") + log;
            glDeleteProgram(p);
            return false;
        }
        m_programCache.Store(key, p);
    }
    out.name = p;
    out.transform = glGetUniformLocation(p, "uTransform");
    out.useTexture = glGetUniformLocation(p, "uUseTexture");
    out.alphaTest = glGetUniformLocation(p, "uAlphaTest");
    out.sampler = glGetUniformLocation(p, "uTexture");
    glUseProgram(p);
    if (out.sampler >= 0) glUniform1i(out.sampler, 0);
    m_boundProgram = p;
    return true;
}

bool CGLRenderDevice::Create(int backBufferWidth, int backBufferHeight, std::string& error) {
    m_owner = std::this_thread::get_id();
    m_width = backBufferWidth;
    m_height = backBufferHeight;
    if (!m_vao) {
        if (epoxy_gl_version() < 33) {
            error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
            return false;
        }
        // The textured program proves the device; the untextured one is built by the warm-up, the
        // alpha-tested ones at their first draw, as a screen may never use them.
        if (!BuildSprite(kTexturedSprite, error)) {
            m_boundProgram = 0;
            return false;
        }
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_maxVertices) * kVertexStride, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_maxIndices) * 2, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
        // GL_BGRA as the size reads the packed 0xAARRGGBB bytes (B, G, R, A) as red, green, blue, alpha.
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                              reinterpret_cast<const void*>(intptr_t(kVertexColorOffset)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              reinterpret_cast<const void*>(intptr_t(kVertexUVOffset)));
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    m_maxTextureSide = maxSide > 0 ? int(maxSide) : 0;
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Whoever drew in this context before may have bound another program.
    m_boundProgram = 0;
    m_ready = true;
    if (!std::exchange(m_warmedUp, true)) WarmUp();
    return true;
}

void CGLRenderDevice::WarmUp() {
    // A driver sets itself up and builds its code for a state at the first draw, which costs a
    // software driver tens of milliseconds: done here, before the first scene is set up, with one
    // untextured triangle of no area (nothing drawn) in the default blending. A textured one as
    // well would spare the first frame a little more, but left later textured frames slower on
    // llvmpipe.
    const uint8_t vertices[3 * kVertexStride] = {};
    const uint16_t indices[3] = {0, 0, 0};
    DrawIndexed(0, vertices, 3, indices, 3);
}

void CGLRenderDevice::SetTransform(const float matrix[16]) {
    if (std::memcmp(m_transform, matrix, sizeof(m_transform)) == 0) return;
    std::memcpy(m_transform, matrix, sizeof(m_transform));
    ++m_transformVersion;
}

void CGLRenderDevice::Clear(uint32_t argb, int stencil) {
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                 float(argb >> 24) / 255.0f);
    glClearStencil(stencil);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CGLRenderDevice::BeginScene() { DrainDeadTextures(); }

void CGLRenderDevice::Present() {
    if (m_present) m_present();
}

TextureHandle CGLRenderDevice::CreateTexture(int width, int height, const uint8_t* bgra) {
    if (width <= 0 || height <= 0) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Unsized, so the driver may keep the bytes in their own B, G, R, A order: a sized RGBA8 made
    // the software driver reorder every texel of every upload.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    return t;
}

void CGLRenderDevice::UpdateTexture(TextureHandle texture, int width, int height, const uint8_t* bgra) {
    if (!texture || !bgra) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
}

void CGLRenderDevice::DestroyTexture(TextureHandle texture) {
    if (!texture) return;
    if (std::this_thread::get_id() == m_owner && m_ready) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
        return;
    }
    // Another thread holds no context; the name is freed at the next frame.
    std::lock_guard<std::mutex> lock(m_deadMutex);
    m_deadTextures.push_back(texture);
}

void CGLRenderDevice::DrainDeadTextures() {
    std::vector<uint32_t> dead;
    {
        std::lock_guard<std::mutex> lock(m_deadMutex);
        dead.swap(m_deadTextures);
    }
    if (!dead.empty()) glDeleteTextures(GLsizei(dead.size()), dead.data());
}

ProgramHandle CGLRenderDevice::CreateProgram(const char* vertexSource, const char* fragmentSource,
                                             std::string& error) {
    if (!m_ready || !vertexSource || !fragmentSource) return 0;
    SProgram p;
    if (!BuildProgram(vertexSource, fragmentSource, p, error)) return 0;
    m_programs.push_back(p);
    return ProgramHandle(m_programs.size());
}

void CGLRenderDevice::DestroyProgram(ProgramHandle program) {
    if (program == 0 || program > m_programs.size() || !m_programs[program - 1].name) return;
    if (m_effect == program) m_effect = 0;
    if (m_boundProgram == m_programs[program - 1].name) m_boundProgram = 0;
    glDeleteProgram(m_programs[program - 1].name);
    m_programs[program - 1] = {};
}

void CGLRenderDevice::UseProgram(ProgramHandle program) {
    m_effect = program != 0 && program <= m_programs.size() && m_programs[program - 1].name ? program : 0;
}

bool CGLRenderDevice::BuildSprite(int state, std::string& error) {
    const std::string fragment = std::string(kSpriteFragmentHead) + kSpriteFragmentBody[state];
    return BuildProgram(kSpriteVertex, fragment.c_str(), m_sprites[state], error);
}

CGLRenderDevice::SProgram& CGLRenderDevice::ProgramFor(bool textured) {
    if (m_effect) return m_programs[m_effect - 1];
    const int state = (textured ? 1 : 0) | (m_alphaTest ? 2 : 0);
    if (!m_sprites[state].name && !m_spriteFailed[state]) {
        std::string error;
        if (!BuildSprite(state, error)) {
            // Said once; the state's draws then use the textured program.
            m_spriteFailed[state] = true;
            ConsolePrint(ConsoleKind::Error, "ERROR: sprite program " + std::to_string(state) + ": " + error);
        }
    }
    return m_sprites[state].name ? m_sprites[state] : m_sprites[kTexturedSprite];
}

void CGLRenderDevice::BindProgram(SProgram& p, bool textured) {
    if (p.name != m_boundProgram) {
        glUseProgram(p.name);
        m_boundProgram = p.name;
    }
    if (p.transformVersion != m_transformVersion) {
        if (p.transform >= 0) glUniformMatrix4fv(p.transform, 1, GL_FALSE, m_transform);
        p.transformVersion = m_transformVersion;
    }
    // Effects may still read the state as uniforms; the sprite programs have none.
    const int alphaTest = m_alphaTest ? 1 : 0, useTexture = textured ? 1 : 0;
    if (p.alphaTest >= 0 && p.alphaTestValue != alphaTest) {
        glUniform1i(p.alphaTest, alphaTest);
        p.alphaTestValue = alphaTest;
    }
    if (p.useTexture >= 0 && p.useTextureValue != useTexture) {
        glUniform1i(p.useTexture, useTexture);
        p.useTextureValue = useTexture;
    }
}

void CGLRenderDevice::SetBlend(BlendFactor source, BlendFactor dest) { glBlendFunc(ToGL(source), ToGL(dest)); }

void CGLRenderDevice::SetAlphaTest(bool enabled) { m_alphaTest = enabled; }

void CGLRenderDevice::SetStencil(StencilMode mode) {
    switch (mode) {
        case StencilMode::Off:
            glDisable(GL_STENCIL_TEST);
            break;
        case StencilMode::WriteMask:
            // The mask geometry writes 2 and shows nothing.
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glStencilFunc(GL_NEVER, 2, 0xFF);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
            break;
        case StencilMode::TestMask:
            // Passes where 1 < stored value, that is inside the mask.
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_LESS, 1, 0xFF);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
            break;
    }
}

void CGLRenderDevice::DrawIndexed(TextureHandle texture, const void* vertices, int vertexCount, const uint16_t* indices,
                                  int indexCount) {
    if (!m_ready || vertexCount <= 0 || indexCount <= 0 || vertexCount > m_maxVertices || indexCount > m_maxIndices)
        return;
    BindProgram(ProgramFor(texture != 0), texture != 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (texture) {
        // Addressing belongs to the draw, not the texture: a shared atlas may be drawn both ways.
        const GLint mode = m_wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    }
    glBindVertexArray(m_vao);
    // Fresh storage of the batch's size each time: the driver need not wait for the previous draw
    // still reading the old one, and allocation and copy are one call.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * kVertexStride, vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount) * 2, indices, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
}

bool CGLRenderDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!m_ready || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top.
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace QVX::platform
