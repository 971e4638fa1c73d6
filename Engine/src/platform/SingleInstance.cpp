/*
 * Keeps one running copy per name and lets a later start ask the first to show its window. The
 * lock and the socket both sit in RuntimeFolder, as name.lock and name.sock. The first copy must
 * acquire the lock before it calls Listen, since Listen deletes any socket file already there. A
 * copy that finds the lock held calls AskRunningInstanceToRaise, whose line PollRaiseRequest picks
 * up in the first one.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Folders.h"

namespace QVX::platform {

namespace {

// sizeof counts the closing zero as well, so both sides use sizeof - 1, which is 6 bytes.
constexpr char kRaiseMessage[] = "raise\n";

bool SocketAddress(const std::string& name, sockaddr_un& address, std::string& path) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return false;
    path = folder + "/" + name + ".sock";
    // The path must fit with its closing zero: where sun_path has 108 bytes, 107 characters pass
    // and 108 are refused rather than cut short.
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

CSingleInstanceLock::~CSingleInstanceLock() { Release(); }

CSingleInstanceLock::Result CSingleInstanceLock::Acquire(const std::string& name) {
    // flock belongs to the open file, so a lock still held here would refuse a second open of the
    // same name, even from this process.
    Release();
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return Result::Unavailable;
    // Close-on-exec: a program we start (the link opener) must not keep the lock alive.
    const int fd = ::open((folder + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Acquired;
}

// Closing the descriptor drops the lock. The file itself stays: were it deleted, two copies could
// hold locks on two different files of the same name.
void CSingleInstanceLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CRaiseListener::~CRaiseListener() {
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

bool CRaiseListener::Listen(const std::string& name) {
    sockaddr_un address {};
    std::string path;
    if (m_fd >= 0 || !SocketAddress(name, address, path)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The caller holds the instance lock, so a socket file left here is from a crashed run.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

bool CRaiseListener::PollRaiseRequest() {
    if (m_fd < 0) return false;
    bool raise = false;
    for (;;) {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        ucred peer {};
        socklen_t length = sizeof(peer);
        // The kernel supplies the peer's user id, so a client cannot make it up; other users'
        // requests are closed unread.
        const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
                              peer.uid == ::getuid();
        // The asking side writes its line right after connecting; wait for it only briefly.
        pollfd p {client, POLLIN, 0};
        // Zeroed and filled to at most 15 bytes, so strncmp meets a closing zero.
        char buffer[16] = {};
        if (sameUser && ::poll(&p, 1, 100) == 1) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer) - 1, MSG_DONTWAIT);
            if (n > 0 && std::strncmp(buffer, kRaiseMessage, sizeof(kRaiseMessage) - 1) == 0) raise = true;
        }
        ::close(client);
    }
    return raise;
}

// Tries at least once, even with a wait of 0. With 120 it tries at 0, 50, 100 and 150 ms, then
// gives up because 150 >= 120.
bool AskRunningInstanceToRaise(const std::string& name, int waitMilliseconds) {
    sockaddr_un address {};
    std::string path;
    if (!SocketAddress(name, address, path)) return false;
    constexpr int kRetryMilliseconds = 50;
    for (int waited = 0;; waited += kRetryMilliseconds) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        bool sent = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a
            // SIGPIPE that would end the process.
            const ssize_t length = sizeof(kRaiseMessage) - 1;
            sent = ::send(fd, kRaiseMessage, length, MSG_NOSIGNAL) == length;
        }
        ::close(fd);
        if (sent) return true;
        if (waited >= waitMilliseconds) return false;
        ::usleep(kRetryMilliseconds * 1000);
    }
}

}  // namespace QVX::platform
