/*
 * Compares a rendered frame with a stored PNG, or stores the frame as that PNG. Both ways first
 * check that the buffer holds width x height x 4 bytes, because the pixels are then read without
 * further bounds checks. The caller asks IsUpdating and picks Write or Matches; neither of them
 * looks at the environment itself.
 */
#include "ReferencePicture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/ImageCodec.h"

ReferencePicture::ReferencePicture(std::string path, int width, int height)
    : m_path(std::move(path)), m_width(width), m_height(height) {}

// Only the presence of the variable counts, so an empty value or 0 switches updating on as well.
bool ReferencePicture::IsUpdating() { return std::getenv("MORVANE_UPDATE_REFERENCE") != nullptr; }

::testing::AssertionResult ReferencePicture::Write(const std::vector<uint8_t>& rgba) const {
    if (rgba.size() < size_t(m_width) * m_height * 4) return ::testing::AssertionFailure() << "the frame is too small";
    if (!QVX::WritePngFile(m_path, m_width, m_height, rgba.data()))
        return ::testing::AssertionFailure() << "cannot write " << m_path;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReferencePicture::Matches(const std::vector<uint8_t>& rgba, int tolerance, size_t allowed,
                                                     const std::string& actualFile) const {
    // The cast comes first so that the product is computed in size_t and not in int.
    const size_t pixels = size_t(m_width) * m_height;
    if (rgba.size() < pixels * 4) return ::testing::AssertionFailure() << "the frame is too small";
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no reference picture " << m_path;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QVX::SDecodedImage expected;
    std::string error;
    if (!QVX::DecodePng(bytes.data(), bytes.size(), expected, error))
        return ::testing::AssertionFailure() << m_path << ": " << error;
    // The loop below uses one index for both pictures, so their sizes must agree before it starts.
    if (expected.width != m_width || expected.height != m_height)
        return ::testing::AssertionFailure() << m_path << " is " << expected.width << " x " << expected.height
                                             << ", the frame " << m_width << " x " << m_height;

    // The reference decodes as BGRA, the frame is RGBA.
    size_t different = 0;
    int largest = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* a = &rgba[i * 4];
        const uint8_t* b = &expected.bgra[i * 4];
        // The worst of the three colour channels stands for the pixel, and alpha is not compared.
        // Differences of 2, 0 and 5 give 5, which passes a tolerance of 5 but counts as different
        // at 4.
        const int diff = std::max({std::abs(a[0] - b[2]), std::abs(a[1] - b[1]), std::abs(a[2] - b[0])});
        largest = std::max(largest, diff);
        if (diff > tolerance) ++different;
    }
    if (different <= allowed) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << different << " pixels differ by more than " << tolerance << " (at most " << allowed
            << " may); largest difference " << largest;
    // The message names the file only when it was really written; a failed write does not hide the
    // mismatch.
    if (!actualFile.empty() && QVX::WritePngFile(actualFile, m_width, m_height, rgba.data()))
        failure << "; the frame is in " << actualFile;
    return failure;
}
