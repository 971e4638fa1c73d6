/*
 * Tracks an owner's image faces by the addresses of the owner's slot pointers, so a face that gets
 * destroyed nulls its slot and later loops skip it. Add creates and hooks a face, and Show and
 * ShowOnly move the current one. The destructor reads through the stored addresses, so the slots
 * must stay in place and outlive this object.
 */
#include "ui/WidgetFaces.h"

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/TextureManager.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

CWidgetFaces::~CWidgetFaces() {
    for (CImageWidget** slot : m_slots)
        if (*slot) (*slot)->SetDestroyCallback(nullptr);
}

void CWidgetFaces::Add(CImageWidget*& slot) {
    slot = CImageWidget::Create();
    CImageWidget** where = &slot;
    // DestroyChildren may end a face; the owner must not use it afterwards.
    slot->SetDestroyCallback([this, where] {
        // Compared before the slot is cleared: afterwards the face's address is gone and m_current
        // would keep pointing at it.
        if (m_current == *where) m_current = nullptr;
        *where = nullptr;
    });
    m_slots.push_back(where);
    m_owner.AddChild(slot);
}

void CWidgetFaces::Show(CImageWidget* face) {
    if (face == m_current) return;
    if (m_current) m_current->SetVisible(false);
    m_current = face;
    if (m_current) m_current->SetVisible(true);
}

// Goes through all slots rather than just m_current, so faces made visible by other means are
// hidden too.
void CWidgetFaces::ShowOnly(CImageWidget* face) {
    for (CImageWidget** slot : m_slots)
        if (*slot && *slot != face) (*slot)->SetVisible(false);
    m_current = face;
    if (face) face->SetVisible(true);
}

bool CWidgetFaces::HitTestCurrent(const Vector& point) {
    if (!m_current->IsUseAlphaMask()) m_current->SetUseAlphaMask(true);
    return m_current->HitTest(point);
}

void CWidgetFaces::SetSize(const Vector& size) {
    for (CImageWidget** slot : m_slots)
        if (*slot) (*slot)->SetSize(size);
}

void CWidgetFaces::SetScale9(bool scale9) {
    for (CImageWidget** slot : m_slots)
        if (*slot) (*slot)->SetScale9(scale9);
}

std::string CWidgetFaces::ExistingOr(const std::string& path, const std::string& fallback, bool atlases) {
    const SEngineServices& services = SEngineServices::Get();
    if (services.files) {
        if (services.files->FileExists(path)) return path;
    } else {
        SEngineServices::ReportMissing("file system", "'" + path + (atlases ? "' looked up in the atlases only" : "' not looked for"));
    }
    // The remapped path serves only this lookup; the caller gets the path as it was given.
    if (atlases && services.textures && services.textures->GetAtlasImage(services.GetRealPath(path))) return path;
    return fallback;
}

}  // namespace QVX::stratum::ui
