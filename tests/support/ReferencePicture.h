#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture a pixel test compares its frame with: a PNG kept in the tests' data. With
// MORVANE_UPDATE_REFERENCE set the test writes its frame there instead (and skips).
class ReferencePicture {
public:
    ReferencePicture(std::string path, int width, int height);

    static bool IsUpdating();
    // Writes the RGBA frame (rows as the device reads them) as the new reference.
    ::testing::AssertionResult Write(const std::vector<uint8_t>& rgba) const;
    // At most `allowed` pixels may have a channel that differs by more than `tolerance` (drivers
    // filter and round blended edges differently). On a mismatch the frame goes to actualFile
    // (relative to the test's working folder) unless that is empty.
    ::testing::AssertionResult Matches(const std::vector<uint8_t>& rgba, int tolerance, size_t allowed,
                                       const std::string& actualFile) const;

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    int m_width;
    int m_height;
};
