#pragma once
#include <string>
#include <vector>

#include "core/SoundManager.h"

// A sound service that only writes down the names it is asked to play.
class RecordingSounds : public QVX::CSoundManager {
public:
    std::vector<std::string> played;

    void Play(const std::string& name) override { played.push_back(name); }
};
