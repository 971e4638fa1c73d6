#pragma once
#include "frontend/TrophyState.h"

// The window that shows a completed trophy. It counts as busy from Present until its hide
// has ended, when it calls CRunnerPlayer::OnTrophyWindowHidden; trophies completed in
// between wait in the profile's queue.
class ITrophyDisplay {
public:
    virtual ~ITrophyDisplay() = default;
    // Fills the window with the trophy, raises it over everything and shows it.
    virtual void Present(const STrophyState& state) = 0;
};
