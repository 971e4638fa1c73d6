#include "editor/EditorResourceSelectorWindow.h"

CEditorResourceSelectorWindow* CEditorResourceSelectorWindow::Create() {
    return CreateWidget<CEditorResourceSelectorWindow>();
}

void CEditorResourceSelectorWindow::Setup(bool) {}
