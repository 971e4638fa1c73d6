#pragma once
#include "objects/BasePathObject.h"

// A place the hero searches: hidden in the game until a script shows it.
class CSearchPlaceObject : public CBasePathObject {
public:
    static CSearchPlaceObject* Create();

    // Touchable again; at once, or fading in and growing.
    void Show(bool instant);
    // Untouchable and taken without work; fades and shrinks away.
    void Hide();

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSearchPlaceObject() = default;
};
