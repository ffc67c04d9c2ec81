// A private X server for tests that open windows: Xvfb when one can be started (it tells its
// display number through a pipe once it takes connections), else the display there is.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace DesktopTests {

class VirtualDisplay {
public:
    static bool Ensure() {
        static VirtualDisplay display("1024x768x24");
        return display.usable_;
    }
    // A server of its own with a screen of that size ("1920x1080x24"), for measuring the program
    // at a given size; false when none could be started.
    static bool EnsureOfSize(const char* screen) {
        static VirtualDisplay display(screen, false);
        return display.usable_;
    }

private:
    explicit VirtualDisplay(const char* screen, bool orTheDisplayThere = true) : screen_(screen) {
        if (StartXvfb()) return;
        usable_ = orTheDisplayThere && std::getenv("DISPLAY") != nullptr;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool StartXvfb() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        int childFd = fcntl(fds[1], F_DUPFD, 10);  // without close-on-exec, for the server
        close(fds[1]);
        if (childFd < 0) {
            close(fds[0]);
            return false;
        }
        std::string fd = std::to_string(childFd);
        // -noreset: the server stays up between one window and the next.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_, "-nolisten", "tcp", "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(childFd);
        if (spawned != 0) {
            pid_ = -1;
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // The server writes its number and a newline when it is ready; ten seconds at most.
        while (poll(&p, 1, 10'000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty() || c != '\n') {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        usable_ = true;
        return true;
    }

    const char* screen_;
    pid_t pid_ = -1;
    bool usable_ = false;
};

}  // namespace DesktopTests
