#pragma once
#include <string>

#include "frontend/NoticeWindow.h"

// Shows a newly found sticker and how many of them were found out of how many.
class CStickerWindow : public CNoticeWindow {
public:
    static constexpr const char* kLayout = "xml/screens/common/sticker.xml";
    static constexpr const char* kTextId = "lux_stickers_title";
    static constexpr const char* kImageFolder = "images/lux/stickers/";

    static CStickerWindow* Create();
    // The one window of the run, created on first use.
    static CStickerWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    // The message as the collection window's; the image is the sticker's picture.
    void SetSticker(const std::string& id, int found, int total);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CStickerWindow() : CNoticeWindow(kLayout) {}
    ~CStickerWindow() override;

private:
    static CStickerWindow* s_instance;
};
