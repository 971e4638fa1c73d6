/*
 * Presents a booster in one shared, persistent window. Init loads the layout and looks up its
 * parts once; ShowBooster then fills them from the booster's id and leaves showing the window to
 * the caller. Parts the layout lacks are reported together in Init and skipped afterwards.
 */
#include "gameplay/BoosterWindow.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {
CBoosterWindow* s_shared = nullptr;
}

CBoosterWindow* CBoosterWindow::Create() { return CreateWidget<CBoosterWindow>(); }

CBoosterWindow* CBoosterWindow::GetShared() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

CBoosterWindow::~CBoosterWindow() {
    if (s_shared == this) s_shared = nullptr;
}

void CBoosterWindow::Init() {
    CWindowWidget::Init();
    SetPersistent(true);
    // The layout has to be loaded before the tag searches, which look among the widgets it
    // creates.
    LoadFromXML(kLayoutPath);
    m_icon = GetChildByTag(kIconTag, true);
    m_title = GetChildByTag(kTitleTag, true);
    m_text = GetChildByTag(kTextTag, true);
    std::string missing;
    for (const auto& [part, tag] : {std::pair{m_icon, kIconTag}, {m_title, kTitleTag}, {m_text, kTextTag}})
        if (!part) missing += " " + std::to_string(tag);
    // A widget with this tag that is no button counts as missing too, since it could not close the
    // window.
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseButtonTag, true))) {
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    } else {
        missing += " " + std::to_string(kCloseButtonTag);
    }
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Booster window: '") + kLayoutPath + "' lacks the tags" + missing);
}

void CBoosterWindow::ShowBooster(const std::string& id) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) QVX::SEngineServices::ReportMissing("string table", "the booster window shows no texts");
    const auto put = [strings](ui::CBaseWidget* part, const std::string& key) {
        if (auto* text = dynamic_cast<ui::CTextWidget*>(part); text && strings) text->SetText(strings->GetText(key));
    };
    put(m_title, "booster_" + id + "_title");
    put(m_text, "booster_" + id + "_text");
    // The picture needs no string table, so it is set even when the texts cannot be.
    if (auto* icon = dynamic_cast<ui::CImageWidget*>(m_icon)) icon->SetTexture("images/hud/tools/booster_" + id + "_big.png");
}
