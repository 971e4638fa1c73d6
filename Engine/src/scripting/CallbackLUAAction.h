#pragma once
#include "helpers/BaseAction.h"

struct lua_State;

namespace QVX::stratum::helpers {

// Calls a script function when the queue reaches it. Scripts know it as CCallbackAction.
class CCallbackLUAAction : public CBaseAction {
public:
    // Takes a registry reference to the value on top of the script state's stack and pops it.
    CCallbackLUAAction();
    // Gives the reference back.
    ~CCallbackLUAAction() override;

    // Calls the function protected; an error is printed and the action still ends.
    void Start() override;
    bool IsEnded() override { return true; }

private:
    lua_State* m_state = nullptr;
    int m_reference = -2;
};

}  // namespace QVX::stratum::helpers
