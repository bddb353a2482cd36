// A private X server for headless runs (tests, offline rendering): started on
// demand when no display is set or the one set does not answer, stopped when
// the process exits.
#include "platform/platform.h"

#include <X11/Xlib.h>
#include <fcntl.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

pid_t serverPid = 0;

void stopServer() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}

// Xvfb writes the display number it picked to the -displayfd pipe once it
// accepts connections, so there is no race and no guessed number.
bool startServer(std::string* display, std::string* detail) {
    int fds[2];
    if (pipe(fds) != 0) {
        *detail = "pipe failed";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *detail = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The server must not outlive us even if we crash, nor hold our
        // output open (a test runner would wait on it); its probing of busy
        // display numbers is noise to our callers. Its own process group
        // keeps a Ctrl-C at the terminal for us alone, so an interrupted
        // capture can still finish its file.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setpgid(0, 0);
        if (const int null = open("/dev/null", O_RDWR); null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        *detail = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    serverPid = pid;
    std::atexit(stopServer);
    *display = ":" + number;
    return true;
}

// True when DISPLAY names an X server that accepts a connection.
bool displayAnswers() {
    const char* current = std::getenv("DISPLAY");
    if (!current || !*current) return false;
    Display* connection = XOpenDisplay(current);
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

}  // namespace

bool ensureDisplay(std::string* detail) {
    if (displayAnswers()) return true;
    std::string display, why;
    if (!startServer(&display, &why)) {
        if (detail) *detail = why;
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

}  // namespace platform
