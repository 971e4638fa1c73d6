#pragma once
#include <cstddef>

namespace QVX {

// A mesh's vertex or index storage: up to N elements (a quad's) live inside the mesh itself, so
// the commonest mesh costs no allocation and its data sits beside the widget that draws it;
// larger counts go to the heap. Neither copied nor moved: it may point into itself.
template <class T, size_t N>
class CMeshArray {
public:
    CMeshArray() = default;
    CMeshArray(const CMeshArray&) = delete;
    CMeshArray& operator=(const CMeshArray&) = delete;
    ~CMeshArray() { Free(); }

    // Count value-initialised elements in place of the old ones; none for zero.
    void Allocate(size_t count) {
        Free();
        if (count == 0) return;
        if (count <= N) {
            for (size_t i = 0; i < count; ++i) m_inline[i] = T();
            m_data = m_inline;
        } else {
            m_data = new T[count]();
        }
    }

    T* get() { return m_data; }
    const T* get() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    void Free() {
        if (m_data != m_inline) delete[] m_data;
        m_data = nullptr;
    }

    T* m_data = nullptr;
    T m_inline[N];
};

}  // namespace QVX
