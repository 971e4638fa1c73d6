#pragma once
// A stand-in gsettings in a folder of its own, put first on PATH: it writes each argument it is
// given on a line of calls.txt beside it and exits with the code in exit_code (0 without one).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"

class FakeGsettings {
public:
    FakeGsettings() {
        const std::string script = m_dir.Write("gsettings",
                                               "#!/bin/sh\n"
                                               "dir=${0%/*}\n"
                                               "printf '%s\\n' \"$@\" >> \"$dir/calls.txt\"\n"
                                               "code=0\n"
                                               "[ -f \"$dir/exit_code\" ] && read code < \"$dir/exit_code\"\n"
                                               "exit $code\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* old = std::getenv("PATH");
        m_path = std::make_unique<ScopedEnv>("PATH", m_dir.Path().string() + (old ? std::string(":") + old : ""));
    }
    void SetExitCode(int code) const { m_dir.Write("exit_code", std::to_string(code) + "\n"); }
    // Every argument of every call so far, one a line.
    std::string Calls() const { return ReadWholeFile(m_dir.Path() / "calls.txt"); }
    const std::filesystem::path& Folder() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::unique_ptr<ScopedEnv> m_path;
};

// No gsettings at all: PATH names only an empty folder.
class NoGsettings {
public:
    NoGsettings() : m_path("PATH", m_dir.Path().string()) {}

private:
    TempDir m_dir;
    ScopedEnv m_path;
};
