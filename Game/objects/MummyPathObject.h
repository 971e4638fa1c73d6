#pragma once
#include "objects/GuardPathObject.h"

// A mummy's post: as a guard's, for the record "mummy" and the mummy post order; its end leaves
// the selection alone.
class CMummyPathObject : public CGuardPathObject {
public:
    static constexpr const char* kResource = "mummy";
    static constexpr int kOrderKind = 16;
    static constexpr const char* kFightSound = "level_34_mummy";

    static CMummyPathObject* Create();

    void OnWorkStarted() override;
    void OnWorkDone() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMummyPathObject() : CGuardPathObject(kResource, kOrderKind) {}
};
