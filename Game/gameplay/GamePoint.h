#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector.h"

// One point of the road. Links are stored on the point they leave, one distance a neighbour.
struct SGamePoint {
    // Point types the level script sets.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kLadder = 2;
    static constexpr int32_t kLadderUp = 3;
    static constexpr int32_t kJump = 4;
    static constexpr int32_t kFinish = 5;

    // The point's index in the field's point list; -1 until whoever makes the point sets it.
    int32_t id = -1;
    QVX::Vector position;
    std::vector<SGamePoint*> neighbours;
    std::vector<float> distances;
    int32_t type = kPlain;
    // Lua run each time a person moves on from this point.
    std::string stepScript;

    // Deletes a point the field made; whoever handed it out (the script bindings) hears first,
    // so a script that kept it finds it gone instead of reading freed memory.
    using DeleteHook = void (*)(const SGamePoint* point);
    static void SetDeleteHook(DeleteHook hook) { s_deleteHook = hook; }
    static void Delete(SGamePoint* point) {
        if (point && s_deleteHook) s_deleteHook(point);
        delete point;
    }

private:
    static inline DeleteHook s_deleteHook = nullptr;
};
