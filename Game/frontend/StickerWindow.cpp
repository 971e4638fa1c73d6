/*
 * Keeps one shared window, made on first use and given up by ReleaseShared, and fills it with a
 * sticker's picture and count.
 */
#include "frontend/StickerWindow.h"

#include <utility>

#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

CStickerWindow* CStickerWindow::Create() { return CreateWidget<CStickerWindow>(); }

CStickerWindow* CStickerWindow::s_instance = nullptr;

CStickerWindow* CStickerWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CStickerWindow::ReleaseShared() {
    if (CStickerWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CStickerWindow::~CStickerWindow() {
    // Another instance may be the shared one; its pointer must survive.
    if (s_instance == this) s_instance = nullptr;
}

void CStickerWindow::SetSticker(const std::string& id, int found, int total) {
    if (GetMessage()) GetMessage()->SetText(CountText(kTextId, found, total));
    // An id "owl" loads "owl.png" from kImageFolder.
    if (GetImage()) GetImage()->SetTexture(kImageFolder + id + ".png");
}
