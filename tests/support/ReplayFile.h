#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "helpers/ReplayEvent.h"

// Record files of the input replay: whole 24-byte records, each field little-endian
// (type, wait, button, x, y, z), nothing before or after them.
namespace replayfile {

// Reads records; false with a message (and the events untouched) for a length that is not
// whole records, an unknown type or a value that is not a finite number.
bool Parse(const uint8_t* data, size_t size, std::vector<QVX::stratum::helpers::SReplayEvent>& events,
           std::string& error);
std::vector<uint8_t> Encode(const std::vector<QVX::stratum::helpers::SReplayEvent>& events);

// The same on files; a failure is also said on the console and in the log.
bool Load(const std::string& path, std::vector<QVX::stratum::helpers::SReplayEvent>& events, std::string& error);
bool Save(const std::string& path, const std::vector<QVX::stratum::helpers::SReplayEvent>& events,
          std::string& error);

}  // namespace replayfile
