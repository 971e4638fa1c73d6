#pragma once
#include "persons/Person.h"

// A guard walking the road; the order queue holds back while one is in sight on it.
class CGuard : public CPerson {
public:
    static CGuard* Create();

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CGuard() = default;
};
