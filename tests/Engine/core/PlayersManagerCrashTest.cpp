// Profiles saved by a child process that is killed with SIGKILL at random moments: every
// load after a kill must find one of the two profiles the child was saving, never a
// corrupted one. MORVANE_CRASH_KILLS sets the number of kills (1,000 by default).
#include "core/PlayersManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/StringUtils.h"

extern char** environ;

using QVX::CBasePlayer;
using QVX::CPlayersManager;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildSwitch = "MORVANE_PLAYERS_CRASH_CHILD";
// The child's "I am saving in a loop now" byte arrives on this descriptor.
constexpr int kReadyFd = 3;
// Different lengths, so that a companion of one never matches the other profile.
const std::u16string kProfileA = u"Anna";
const std::u16string kProfileB = u"Бартоломей Длинноимённый the Second";

std::unique_ptr<CPlayersManager> OneSlot() {
    auto m = std::make_unique<CPlayersManager>();
    std::vector<std::unique_ptr<CBasePlayer>> list;
    list.push_back(std::make_unique<CBasePlayer>());
    auto defaultPlayer = std::make_unique<CBasePlayer>();
    defaultPlayer->Reset();
    m->SetPlayers(std::move(list), std::move(defaultPlayer));
    m->SetSaveFolder("Co", "Prod", "");
    return m;
}

int KillCount() {
    const char* text = std::getenv("MORVANE_CRASH_KILLS");
    const int n = text ? std::atoi(text) : 1000;
    return n > 0 ? n : 1000;
}

// One child saving in its own data folder.
struct Lane {
    std::string data;
    pid_t pid = -1;
    int ready = -1;  // the read end of the child's ready pipe
};

bool Spawn(Lane& lane, std::string& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + lane.data);
    env.push_back(std::string(kChildSwitch) + "=1");
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PlayersCrashChild.SavesTwoProfilesInTurn";
    char* argv[] = {self.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReadyFd);
    // A thousand test banners would bury the parent's output; errors still go to stderr.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&lane.pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        error = std::string("posix_spawn: ") + std::strerror(rc);
        return false;
    }
    lane.ready = fds[0];
    return true;
}

bool WaitReady(Lane& lane) {
    pollfd p {lane.ready, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 20000) == 1 && ::read(lane.ready, &byte, 1) == 1;
}

void Kill(Lane& lane) {
    if (lane.pid > 0) {
        ::kill(lane.pid, SIGKILL);
        int status = 0;
        while (::waitpid(lane.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (lane.ready >= 0) ::close(lane.ready);
    lane.pid = -1;
    lane.ready = -1;
}

// Kills whatever children are left, also when an assertion ends the test early.
struct LanesGuard {
    std::vector<Lane>& lanes;
    ~LanesGuard() {
        for (Lane& lane : lanes) Kill(lane);
    }
};

}  // namespace

// The child's side; skipped unless the crash test started this process.
TEST(PlayersCrashChild, SavesTwoProfilesInTurn) {
    if (!std::getenv(kChildSwitch)) GTEST_SKIP() << "runs only as the crash test's child";
    const pid_t parent = ::getppid();
    auto m = OneSlot();
    CBasePlayer& p = *m->GetPlayer(0);
    p.Reset();
    m->SetCurrentIndex(0);
    p.SetName(kProfileA);
    m->SaveCurrentPlayer();
    const char byte = 1;
    if (::write(kReadyFd, &byte, 1) != 1) return;
    for (bool a = false;; a = !a) {
        // Orphaned when the parent died before killing it: nothing waits for these saves.
        if (::getppid() != parent) std::_Exit(0);
        p.SetName(a ? kProfileA : kProfileB);
        m->SaveCurrentPlayer();
    }
}

TEST(PlayersCrash, LoadAfterAKillAtAnyMomentFindsOneOfTheTwoProfiles) {
    if (std::getenv(kChildSwitch)) GTEST_SKIP();
    TempDir dir;
    // Children boot in parallel so that the kills, one lane at a time, need not wait for them.
    constexpr int kLanes = 4;
    std::vector<Lane> lanes(kLanes);
    LanesGuard guard {lanes};
    std::string error;
    for (int i = 0; i < kLanes; ++i) {
        lanes[static_cast<size_t>(i)].data = (dir.Path() / ("lane" + std::to_string(i))).string();
        ASSERT_TRUE(Spawn(lanes[static_cast<size_t>(i)], error)) << error;
    }
    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<int> delayUs(0, 5000);
    const int kills = KillCount();
    int seenA = 0, seenB = 0;
    for (int k = 0; k < kills; ++k) {
        Lane& lane = lanes[static_cast<size_t>(k % kLanes)];
        ASSERT_TRUE(WaitReady(lane)) << "the child did not start saving (kill " << k << ")";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        Kill(lane);

        testing::internal::CaptureStdout();
        std::unique_ptr<CPlayersManager> m;
        {
            ScopedEnv data("XDG_DATA_HOME", lane.data);
            m = OneSlot();
        }
        m->LoadAll();
        const std::string out = testing::internal::GetCapturedStdout();
        const CBasePlayer& p = *m->GetPlayer(0);
        ASSERT_EQ(out.find("File is corrupted!"), std::string::npos) << "kill " << k << "\n" << out;
        ASSERT_FALSE(p.IsCorrupted()) << "kill " << k;
        ASSERT_TRUE(p.GetName() == kProfileA || p.GetName() == kProfileB)
            << "kill " << k << ": " << QVX::Utf16ToUtf8(p.GetName());
        (p.GetName() == kProfileA ? seenA : seenB)++;
        ASSERT_TRUE(Spawn(lane, error)) << error;
    }
    // Both profiles were caught on disk, so the kills did land inside the loop.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
}
