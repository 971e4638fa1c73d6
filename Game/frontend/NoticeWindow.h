#pragma once
#include <string>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The base of the windows that tell the player of a find (collection, sticker, trophy): a title,
// a message, an image and a close button from one layout, opened with the find sound. Kept for
// the whole run; hiding detaches it.
class CNoticeWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kImageTag = 200;
    static constexpr int kTitleTag = 400;
    static constexpr int kMessageTag = 401;
    static constexpr const char* kOpenSound = "game_build_complete";

    void Init() override;

    QVX::stratum::ui::CTextWidget* GetTitle() const { return m_title; }
    QVX::stratum::ui::CTextWidget* GetMessage() const { return m_message; }
    QVX::stratum::ui::CImageWidget* GetImage() const { return m_image; }

protected:
    explicit CNoticeWindow(const char* layout) : m_layout(layout) {}
    ~CNoticeWindow() override = default;

    void OnHidden() override;

    // The localised text of the id with its first "%s" replaced by found and its first "%v" by total.
    static std::u16string CountText(const std::string& id, int found, int total);
    static std::u16string LocalText(const std::string& id);

private:
    const char* m_layout;
    QVX::stratum::ui::CTextWidget* m_title = nullptr;
    QVX::stratum::ui::CTextWidget* m_message = nullptr;
    QVX::stratum::ui::CImageWidget* m_image = nullptr;
};
