// Runs the quendle program as a child process, the way a terminal does: headless, on the
// checkout's sample content, with a data folder and a secret store of the caller's, against a
// back-end address, playing a script. What it printed is kept for the caller to read.
// A target that includes this defines QUENDLE_PROGRAM (the program's path) and
// QUENDLE_SOURCE_DIR_FALLBACK.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "_PROJECT/tests/TestFiles.h"

extern char** environ;

namespace QuendleTest {

struct ProgramRun {
    fs::path script;          // the script to play
    fs::path data;            // the program's data folder
    fs::path state;           // XDG_STATE_HOME: where its secret store lives
    std::string backend;      // the back-end's base address
    double seconds = 900;     // the bound of virtual time
    fs::path output;          // where standard output goes (standard error beside it, ".err")
};

struct ProgramResult {
    int status = -1;          // the exit status; -1 when it could not run or was killed
    std::string out;          // what it printed
    std::string err;          // what it wrote to standard error
    double wallSeconds = 0;   // from the start of the process to its end
};

inline ProgramResult RunProgram(const ProgramRun& run) {
    std::vector<std::string> args = {QUENDLE_PROGRAM,
                                     "--headless",
                                     "--content",
                                     ContentRoot(),
                                     "--data",
                                     run.data.string(),
                                     "--backend",
                                     run.backend,
                                     "--script",
                                     run.script.string(),
                                     "--seconds",
                                     std::to_string(run.seconds)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // The program's secret store is the run's own, and no desktop's Secret Service is reached
    // from a test: the remembered password stays in the program's memory.
    for (char** e = environ; *e; ++e) {
        std::string_view var(*e);
        if (var.rfind("XDG_STATE_HOME=", 0) != 0 && var.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 &&
            var.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.emplace_back(*e);
    }
    env.push_back("XDG_STATE_HOME=" + run.state.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path errPath = run.output.string() + ".err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    ProgramResult result;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = Slurp(run.output);
    result.err = Slurp(errPath);
    return result;
}

}  // namespace QuendleTest
