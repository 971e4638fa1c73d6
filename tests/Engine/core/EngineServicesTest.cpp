/*
 * Checks the record of engine services that code reaches through static calls. The fixture
 * installs its own record before a test and removes it afterwards, so the static side does not
 * point at a destroyed record when the next test starts. Reports are judged by capturing stdout
 * and counting a message, since a repeated line is as much a failure as a lost one.
 */
#include "core/EngineServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using QVX::SEngineServices;

std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The search resumes one character after a hit, so overlapping occurrences are counted too; an
// empty part would match at every position.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override { SEngineServices::Install(&services); }
    void TearDown() override { SEngineServices::Install(nullptr); }
    SEngineServices services;
};

TEST_F(EngineServicesTest, MissingServiceIsReportedOncePerTextUntilARecordIsInstalled) {
    const std::string first = CaptureStdout([] {
        SEngineServices::ReportMissing("sound service", "'button_click' not played");
        SEngineServices::ReportMissing("sound service", "'button_click' not played");
        SEngineServices::ReportMissing("sound service", "'door' not played");
    });
    EXPECT_EQ(Count(first, "ERROR: no sound service: 'button_click' not played\n"), 1u) << first;
    EXPECT_EQ(Count(first, "no sound service: 'door' not played"), 1u) << first;

    // A new record is a new start: what it lacks is told again.
    SEngineServices::Install(&services);
    const std::string again =
        CaptureStdout([] { SEngineServices::ReportMissing("sound service", "'button_click' not played"); });
    EXPECT_EQ(Count(again, "no sound service: 'button_click' not played"), 1u) << again;
}

TEST_F(EngineServicesTest, ReportsStopAfterAThousandTextsWithOneLineSayingSo) {
    const std::string out = CaptureStdout([] {
        // The texts all differ, so the once-per-text rule drops none of them: 1100 reports give
        // 1000 lines, one closing line, and then silence.
        for (int i = 0; i < 1100; ++i) SEngineServices::ReportMissing("renderer", "image " + std::to_string(i));
    });
    EXPECT_EQ(Count(out, "no renderer: image "), 1000u);
    EXPECT_EQ(Count(out, "further missing services are not reported"), 1u);
}

TEST_F(EngineServicesTest, CanvasSizeFollowsTheApplicationsSizeAndIsReportedWhenMissing) {
    std::string out = CaptureStdout([this] { EXPECT_EQ(services.GetCanvasSize("anchors at (0, 0)"), QVX::Vector()); });
    EXPECT_EQ(Count(out, "no canvas size: anchors at (0, 0)"), 1u) << out;

    QVX::Vector requested(1024.0f, 768.0f, 0.0f);
    services.canvasSize = &requested;
    // The record holds a pointer to the size, not a copy, so this later change must show: 1366
    // wide, not 1024.
    requested = QVX::Vector(1366.0f, 768.0f, 0.0f);
    EXPECT_EQ(SEngineServices::Get().GetCanvasSize("unused"), requested);
}

}  // namespace
