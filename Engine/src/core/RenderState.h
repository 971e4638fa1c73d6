#pragma once

#include "core/Matrix3.h"

namespace QVX {

class CRender;

// The matrix stack of the draw walk and the renderer it draws with. Entry 0 is never the
// top while drawing.
class CRenderState {
public:
    static constexpr int kMaxDepth = 128;

    // Not owned; without a renderer the walk runs and widgets report that they drew nothing.
    explicit CRenderState(CRender* render = nullptr);

    CRender* GetRender() const { return m_render; }
    void SetRender(CRender* render) { m_render = render; }

    // Copies the top one level up; refused with an error (returns false) when the stack is full.
    bool PushMatrix();
    // top := local x top, so the local matrix applies before those below it.
    void MultMatrix(const Matrix3& local);
    void LoadMatrix(const Matrix3& matrix) { m_stack[m_depth] = matrix; }
    // Drops the top; the bottom entry is kept.
    void PopMatrix() { if (m_depth > 0) --m_depth; }

    const Matrix3& Top() const { return m_stack[m_depth]; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth);

private:
    Matrix3 m_stack[kMaxDepth];
    int m_depth = 1;
    CRender* m_render = nullptr;
};

}  // namespace QVX
