/*
 * Checks the lock that lets one copy of the program run, the request that asks that copy to come
 * to the front, and the filter for links passed to an opener. The fixture points XDG_RUNTIME_DIR
 * at a fresh temporary folder, so locks and sockets never meet those of a real session. A raise
 * request travels from AskRunningInstanceToRaise to a listener, which holds it until polled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempDir.h"
#include "platform/Processes.h"
#include "platform/SingleInstance.h"

namespace {

using QVX::platform::CSingleInstanceLock;

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? old : "";
        // An unset variable and one set to an empty string are told apart, so TearDown can restore
        // either.
        m_hadOld = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld) setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }

    TempDir m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(SingleInstance, SecondLockIsRefusedUntilTheFirstIsReleased) {
    CSingleInstanceLock first, second;
    EXPECT_EQ(first.Acquire("QVX_TEST_LOCK"), CSingleInstanceLock::Result::Acquired);
    // Both locks live in one process, so the lock must belong to the object and not to the
    // process.
    EXPECT_EQ(second.Acquire("QVX_TEST_LOCK"), CSingleInstanceLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.Acquire("QVX_TEST_LOCK"), CSingleInstanceLock::Result::Acquired);
}

TEST_F(SingleInstance, RaiseRequestReachesTheListener) {
    EXPECT_FALSE(QVX::platform::AskRunningInstanceToRaise("QvxTestClass"));
    QVX::platform::CRaiseListener listener;
    ASSERT_TRUE(listener.Listen("QvxTestClass"));
    EXPECT_FALSE(listener.PollRaiseRequest());
    EXPECT_TRUE(QVX::platform::AskRunningInstanceToRaise("QvxTestClass"));
    EXPECT_TRUE(listener.PollRaiseRequest());
    // Polling consumes the request, so one request raises the window once.
    EXPECT_FALSE(listener.PollRaiseRequest());
}

// Two copies started in the same instant: the second finds the lock held before the first listens.
TEST_F(SingleInstance, RaiseRequestWaitsForACopyThatListensLate) {
    QVX::platform::CRaiseListener listener;
    std::atomic<bool> listening = false;
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        listening = listener.Listen("QvxTestClass");
    });
    // The 5000 ms allowance outlasts the 300 ms before the listener starts, so the call has to
    // keep trying.
    const bool asked = QVX::platform::AskRunningInstanceToRaise("QvxTestClass", 5000);
    // The thread writes the flag and uses the listener, so it must end before either is checked.
    late.join();
    ASSERT_TRUE(listening);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(listener.PollRaiseRequest());
    // Nobody ever listening: it gives up.
    EXPECT_FALSE(QVX::platform::AskRunningInstanceToRaise("QvxNobody", 200));
}

TEST_F(SingleInstance, StaleSocketOfACrashedRunIsReplaced) {
    // The leftover is an ordinary file at the socket's path, and Listen must take its place.
    m_dir.Write("QvxTestClass.sock", "left over");
    QVX::platform::CRaiseListener listener;
    ASSERT_TRUE(listener.Listen("QvxTestClass"));
    EXPECT_TRUE(QVX::platform::AskRunningInstanceToRaise("QvxTestClass"));
    EXPECT_TRUE(listener.PollRaiseRequest());
}

TEST(OpenLink, OnlyWebLinksAreHandedToTheOpener) {
    EXPECT_TRUE(QVX::platform::IsOpenableLink("https://example.com/survey?id=3"));
    EXPECT_TRUE(QVX::platform::IsOpenableLink("HTTP://example.com"));
    // Besides foreign schemes, the list has a scheme without a host, an option, a bare path, and
    // web links containing a space or line break.
    for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "--help",
                            "/usr/bin/xterm", "https://x.com/ a", "https://x.com/\n-a", "ftp://x.com"})
        EXPECT_FALSE(QVX::platform::IsOpenableLink(bad)) << bad;
    EXPECT_FALSE(QVX::platform::OpenLink("file:///etc/passwd"));
}

}  // namespace
