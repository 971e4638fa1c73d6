#include "frontend/CollectionWindow.h"

#include "ui/TextWidget.h"

CCollectionWindow* CCollectionWindow::Create() { return CreateWidget<CCollectionWindow>(); }

CCollectionWindow* CCollectionWindow::s_instance = nullptr;

CCollectionWindow* CCollectionWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CCollectionWindow::ReleaseShared() {
    if (!s_instance) return;
    CCollectionWindow* window = s_instance;
    s_instance = nullptr;
    if (window->GetParent()) window->GetParent()->RemoveChild(window);
    window->SetPersistent(false);
    // A parent that went before only detached it, and the registry let it go then.
    RegisterWidget(window);
    window->Destroy();
}

CCollectionWindow::~CCollectionWindow() {
    if (s_instance == this) s_instance = nullptr;
}

void CCollectionWindow::SetCount(int found, int total) {
    if (GetMessage()) GetMessage()->SetText(CountText(kTextId, found, total));
}
