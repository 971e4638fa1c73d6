#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "GLDrawing.h"
#include "core/ImageCodec.h"
#include "core/Vector.h"
#include "managers/EngineWidgetTypes.h"

// A pixel test on top of a fixture that has a services record and a canvas: a hidden w x h
// context with its renderer; a failing test leaves the frame it read in `frameFile`.
template <class Base>
class GLDrawFixture : public Base {
protected:
    GLDrawFixture(int width, int height, const char* frameFile) : m_width(width), m_height(height), m_frameFile(frameFile) {}

    void SetUp() override {
        Base::SetUp();
        if (!gl.OpenContext(m_width, m_height)) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.ContextError();
        ASSERT_TRUE(gl.CreateRender());
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        this->canvas = QVX::Vector(float(m_width), float(m_height), 0);
        gl.Fill(this->services);
    }
    void TearDown() override {
        if (this->HasFailure() && !pixels.empty()) {
            QVX::WritePngFile(m_frameFile, m_width, m_height, pixels.data());
            std::printf("frame written to %s\n", m_frameFile);
        }
        Base::TearDown();
    }

    GLDrawing<> gl;
    std::vector<uint8_t> pixels;

private:
    int m_width;
    int m_height;
    const char* m_frameFile;
};
