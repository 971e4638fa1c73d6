#pragma once
#include <string>
#include <vector>

#include "core/Vector.h"

namespace QVX::stratum::ui {

class CBaseWidget;
class CImageWidget;

// The image faces of a button-like widget: children of their owner, one shown at a time, and
// forgotten when someone else ends them. The owner keeps the face slots; this keeps their list.
class CWidgetFaces {
public:
    explicit CWidgetFaces(CBaseWidget& owner) : m_owner(owner) {}
    // Unhooks the faces that are still alive from the slots.
    ~CWidgetFaces();
    CWidgetFaces(const CWidgetFaces&) = delete;
    CWidgetFaces& operator=(const CWidgetFaces&) = delete;

    // Makes a face into the slot and attaches it to the owner.
    void Add(CImageWidget*& slot);
    // Null until a face is shown.
    CImageWidget* Current() const { return m_current; }
    // Hides the current face and shows this one, unless it is current already.
    void Show(CImageWidget* face);
    // Hides every other face and shows this one.
    void ShowOnly(CImageWidget* face);
    // The current face's alpha mask decides; call only with a current face.
    bool HitTestCurrent(const Vector& point);
    void SetSize(const Vector& size);
    void SetScale9(bool scale9);
    // The path when such a file (or, with atlases, such an atlas image) exists, else the fallback.
    static std::string ExistingOr(const std::string& path, const std::string& fallback, bool atlases);

private:
    CBaseWidget& m_owner;
    std::vector<CImageWidget**> m_slots;
    CImageWidget* m_current = nullptr;
};

}  // namespace QVX::stratum::ui
