/*
 * Binds the parts of a notice layout by tag and gives derived windows their localised texts. Init
 * must run before the title, message and image are used, and each of them may stay null. The close
 * button hides the window, and OnHidden then takes it off its parent.
 */
#include "frontend/NoticeWindow.h"

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "frontend/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

void CNoticeWindow::Init() {
    InitPersistentLayout(m_layout);
    // The cast gives null for an absent tag and also for a widget of another type, so both end up
    // in the one log line below.
    m_title = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kTitleTag, true));
    m_message = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kMessageTag, true));
    m_image = dynamic_cast<ui::CImageWidget*>(GetChildByTag(kImageTag, true));
    std::string missing;
    if (!m_title) missing += " 400 (text)";
    if (!m_message) missing += " 401 (text)";
    if (!m_image) missing += " 200 (image)";
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseTag, true)))
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            // Other button events reach the callback too and are ignored.
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    else
        missing += " 100 (button)";
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("'") + m_layout + "' lacks the tags" + missing +
                                 "; the window goes without them");
    SetOpenSound(kOpenSound);
}

void CNoticeWindow::OnHidden() {
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
}

// Without a string table the result is empty text, so callers need no check of their own.
std::u16string CNoticeWindow::LocalText(const std::string& id) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "text '" + id + "' not shown");
        return {};
    }
    return strings->GetText(id);
}

// With the text "%s of %v", found 3 and total 8, the result reads "3 of 8".
std::u16string CNoticeWindow::CountText(const std::string& id, int found, int total) {
    return CRunnerPlayer::FillCountAndNeed(LocalText(id), found, total);
}
