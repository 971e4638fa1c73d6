#pragma once
#include <string>

// A hidden window with a current OpenGL 3.3 core context, for pixel tests and benchmarks.
// Under SDL_VIDEODRIVER=offscreen it needs no display server.
class GLTestContext {
public:
    GLTestContext(int width, int height);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool IsReady() const { return m_context != nullptr; }
    const std::string& GetError() const { return m_error; }
    void Swap();

private:
    void* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_error;
};
