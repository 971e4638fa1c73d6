#include "frontend/StickerWindow.h"

#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

CStickerWindow* CStickerWindow::Create() { return CreateWidget<CStickerWindow>(); }

CStickerWindow* CStickerWindow::s_instance = nullptr;

CStickerWindow* CStickerWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CStickerWindow::ReleaseShared() {
    if (!s_instance) return;
    CStickerWindow* window = s_instance;
    s_instance = nullptr;
    if (window->GetParent()) window->GetParent()->RemoveChild(window);
    window->SetPersistent(false);
    // A parent that went before only detached it, and the registry let it go then.
    RegisterWidget(window);
    window->Destroy();
}

CStickerWindow::~CStickerWindow() {
    if (s_instance == this) s_instance = nullptr;
}

void CStickerWindow::SetSticker(const std::string& id, int found, int total) {
    if (GetMessage()) GetMessage()->SetText(CountText(kTextId, found, total));
    if (GetImage()) GetImage()->SetTexture(kImageFolder + id + ".png");
}
