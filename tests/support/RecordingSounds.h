#pragma once
#include <string>
#include <vector>

#include "core/SoundManager.h"

// A sound service that only writes down the names it is asked to play and to stop.
class RecordingSounds : public QVX::CSoundManager {
public:
    std::vector<std::string> played;
    std::vector<std::string> stopped;

    void Play(const std::string& name) override { played.push_back(name); }
    void Stop(const std::string& name) override { stopped.push_back(name); }
};
