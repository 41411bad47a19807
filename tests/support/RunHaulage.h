#pragma once
// Runs the game's executable as a player's shell would and keeps what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace haulage::test {

struct RunResult {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// A shell command line, with its stderr kept beside its stdout.
inline RunResult RunCommand(const std::string& commandLine) {
    const std::string cmd = commandLine + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `env` goes before the command ("NAME=value ...").
inline RunResult RunHaulage(const std::string& args, const std::string& env = "") {
    return RunCommand(env + " " + std::string(HAULAGE_BINARY_DIR) + "/bin/haulage " + args);
}

}  // namespace haulage::test
