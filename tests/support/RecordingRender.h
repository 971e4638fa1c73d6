#pragma once
#include <cstdint>
#include <vector>

#include "core/Render.h"

// A renderer that also keeps every line it is asked to draw; with a device it draws them too.
class RecordingRender : public QVX::CRender {
public:
    struct Line {
        float width, x1, y1, x2, y2;
        uint32_t color;
    };
    std::vector<Line> lines;

    void DrawLine(float width, float x1, float y1, float x2, float y2, QVX::Color color) override {
        lines.push_back({width, x1, y1, x2, y2, color.GetPackedColor()});
        QVX::CRender::DrawLine(width, x1, y1, x2, y2, color);
    }
};
