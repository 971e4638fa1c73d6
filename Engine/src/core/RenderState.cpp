/*
 * Works the matrix stack as a fixed array and a depth index, so pushing copies one entry and
 * popping only moves the index.
 */
#include "core/RenderState.h"

#include "core/Logger.h"

namespace QVX {

CRenderState::CRenderState(CRender* render) : m_render(render) { m_stack[1] = Matrix3::Identity(); }

bool CRenderState::PushMatrix() {
    // The highest usable index is 127, so a push at that depth is refused and the top stays
    // unchanged.
    if (m_depth + 1 >= kMaxDepth) {
        GetLog().WriteError("render state: matrix stack full, the tree is nested too deep");
        return false;
    }
    m_stack[m_depth + 1] = m_stack[m_depth];
    ++m_depth;
    return true;
}

void CRenderState::MultMatrix(const Matrix3& local) {
    Matrix3 r = local;
    r.Multiply(m_stack[m_depth]);
    m_stack[m_depth] = r;
}

void CRenderState::SetDepth(int depth) {
    if (depth < 0) depth = 0;
    if (depth >= kMaxDepth) depth = kMaxDepth - 1;
    m_depth = depth;
}

}  // namespace QVX
