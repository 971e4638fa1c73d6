/*
 * Implements the level marker as a composite of three child widgets that follow one another's
 * state. Init creates the children and has to run before ParseXMLAttributes, OnDisabledChanged or
 * the star methods, which use them without a null check. The layout then supplies level, look and
 * star images, and the map switches the marker through its disabled state and SetStars.
 */
#include "frontend/MapMarker.h"

#include <pugixml.hpp>

#include "core/Color.h"
#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace ui = QVX::stratum::ui;

CMapMarker* CMapMarker::Create() { return CreateWidget<CMapMarker>(); }

void CMapMarker::RegisterType() {
    ui::CWidgetTypeFactory::GetInstance().Register(kTypeName, [] { return Create(); });
}

void CMapMarker::Init() {
    // A repeated Init replaces the three children instead of adding a second set.
    DestroyChildren();
    m_button = ui::CButtonWidget::Create();
    m_number = ui::CTextWidget::Create();
    m_stars = ui::CImageWidget::Create();
    AddChild(m_button);
    AddChild(m_number);
    AddChild(m_stars);
    SetCatchTouch(true);
}

void CMapMarker::ParseXMLAttributes(const pugi::xml_node& node) {
    // One attribute serves twice: "12" gives level 12 and is also the text drawn. A missing or
    // non-numeric value gives level 0.
    const pugi::xml_attribute text = node.attribute("text");
    m_level = text.as_int();
    if (const pugi::xml_attribute a = node.attribute("texture")) m_button->SetTextures(a.value());
    m_button->SetUseAlpha(true);

    const std::string fontName = node.attribute("font").value();
    // The number's present font is the fallback when no name is given, the name is unknown or the
    // font service is absent.
    const QVX::CFont* font = m_number->GetFont();
    if (!fontName.empty()) {
        QVX::CFontManager* fonts = QVX::SEngineServices::Get().fonts;
        if (!fonts) QVX::SEngineServices::ReportMissing("font service", "font '" + fontName + "' not looked up");
        // A lookup only: a name not in the table adds nothing to it.
        const QVX::CFont* named = fonts ? fonts->GetFont(fontName) : nullptr;
        if (named)
            font = named;
        else if (fonts)
            QVX::GetLog().WriteError("Map marker " + GetName() + ": no font \"" + fontName +
                                     "\" in the font table - the number keeps its font");
    }
    m_number->SetFont(font, QVX::Utf8ToUtf16(text.value()));

    if (const pugi::xml_attribute a = node.attribute("font_color")) {
        QVX::Color color;
        color.Parse(a.value());
        m_number->SetColor(color, true);
    }
    // No scale given is scale 0: such a number does not show.
    m_number->SetScaleOne(node.attribute("font_scale").as_float());
    m_number->OnScaleChanged();

    if (const pugi::xml_attribute a = node.attribute("stars_xml")) m_stars->LoadFromXML(a.value());
    m_markerLayer = node.attribute("_layer").as_int();
}

void CMapMarker::OnDisabledChanged() {
    const bool disabled = IsDisabled();
    m_button->SetDisabled(disabled);
    m_number->SetVisible(!disabled);
    m_stars->SetVisible(!disabled);
}

ui::CBaseWidget* CMapMarker::FindStar(int tag) { return m_stars->GetChildByTag(tag, false); }

// A count of 2 shows tags 0 and 1 and hides 2; a count above 3 shows all three. A tag the star
// layout lacks is skipped.
void CMapMarker::SetStars(int count) {
    for (int i = 0; i < kStarCount; ++i)
        if (ui::CBaseWidget* star = FindStar(i)) star->SetVisible(i < count);
}

int CMapMarker::GetShownStars() {
    int shown = 0;
    for (int i = 0; i < kStarCount; ++i) {
        ui::CBaseWidget* star = FindStar(i);
        // The condition adds 1 for a visible star and 0 for a hidden or absent one.
        shown += star && star->IsVisible();
    }
    return shown;
}
