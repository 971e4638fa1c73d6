/*
 * Keeps the run's one collection notice, made on demand and destroyed by ReleaseShared, and writes
 * the found and total counts into its message.
 */
#include "frontend/CollectionWindow.h"

#include <utility>

#include "ui/TextWidget.h"

CCollectionWindow* CCollectionWindow::Create() { return CreateWidget<CCollectionWindow>(); }

CCollectionWindow* CCollectionWindow::s_instance = nullptr;

CCollectionWindow* CCollectionWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CCollectionWindow::ReleaseShared() {
    // Emptied first, so the destructor finds the shared pointer already reset.
    if (CCollectionWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CCollectionWindow::~CCollectionWindow() {
    if (s_instance == this) s_instance = nullptr;
}

void CCollectionWindow::SetCount(int found, int total) {
    if (GetMessage()) GetMessage()->SetText(CountText(kTextId, found, total));
}
