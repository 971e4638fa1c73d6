#pragma once

namespace QVX::stratum::ui {
class CBaseWidget;
class CClipWidget;
class CImageWidget;
class CSpriteAnimationWidget;
class CVideoWidget;
}  // namespace QVX::stratum::ui
namespace QVX::stratum::particles {
class CEmmiterWidget;
}

namespace QVX::stratum::helpers {

// How scripts reach a widget's own class. Each cast checks the real class: a widget of another
// class gives null, never a pointer to memory that is not there.
class CCastHelper {
public:
    ui::CVideoWidget* ToVideo(ui::CBaseWidget* widget);
    ui::CClipWidget* ToClip(ui::CBaseWidget* widget);
    ui::CSpriteAnimationWidget* ToSpriteAnimation(ui::CBaseWidget* widget);
    ui::CImageWidget* ToImage(ui::CBaseWidget* widget);
    particles::CEmmiterWidget* ToEmmiter(ui::CBaseWidget* widget);
};

}  // namespace QVX::stratum::helpers
