#pragma once
#include <sstream>
#include <string>
#include <vector>

// The lines of captured console output, and those the log marked as errors.
inline std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(output))
        if (line.find("ERROR: ") != std::string::npos) errors.push_back(line);
    return errors;
}
