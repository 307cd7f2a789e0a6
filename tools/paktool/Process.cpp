#include "Process.h"

#include <csignal>
#include <stdexcept>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int)
{
    g_interrupted = 1;
}

// The secret's descriptor in the child.
const int kSecretFd = 3;

} // namespace

void CatchInterruptions()
{
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
#ifndef _WIN32
    std::signal(SIGHUP, OnInterrupt);
#endif
}

void StopIfInterrupted()
{
    if (g_interrupted)
        throw std::runtime_error("interrupted: nothing was changed");
}

std::string SecretPath()
{
    return "/dev/fd/" + std::to_string(kSecretFd);
}

ProcessResult RunProcess(const std::vector<std::string>& arguments, const std::string* secret)
{
    ProcessResult result;
#ifdef _WIN32
    (void)arguments;
    (void)secret;
    return result;
#else
    if (arguments.empty())
        return result;
    // Every descriptor made here closes on exec but for the ones the child is handed.
    int output[2], execPipe[2], secretPipe[2] = {-1, -1};
    if (pipe2(output, O_CLOEXEC) != 0)
        return result;
    // A failed exec is told through a second pipe that closes on a successful one.
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return result;
    }
    auto closeAll = [&] {
        for (int fd :
             {output[0], output[1], execPipe[0], execPipe[1], secretPipe[0], secretPipe[1]})
            if (fd >= 0)
                close(fd);
    };
    // A pipe holds at least 4 KiB without a reader: the secret is written whole before the
    // child starts, and never waits on it.
    if (secret && (secret->size() > 4096 || pipe2(secretPipe, O_CLOEXEC) != 0 ||
                   write(secretPipe[1], secret->data(), secret->size()) !=
                       static_cast<ssize_t>(secret->size()))) {
        closeAll();
        throw std::runtime_error("cannot hand the password to " + arguments[0]);
    }
    if (secret) {
        close(secretPipe[1]);
        secretPipe[1] = -1;
    }
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        closeAll();
        return result;
    }
    if (child == 0) {
        // What the parent blocked or caught (the studio blocks Ctrl+C on every thread but
        // one) is not the child's: it must end on Ctrl+C like any program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            signal(s, SIG_DFL);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        if (secret)
            dup2(secretPipe[0], kSecretFd); // dup2 clears close-on-exec
        execvp(argv[0], argv.data());
        const int error = errno;
        if (write(execPipe[1], &error, sizeof(error)) < 0) {}
        _exit(127);
    }
    close(output[1]);
    close(execPipe[1]);
    if (secret)
        close(secretPipe[0]);
    int execError = 0;
    ssize_t told;
    while ((told = read(execPipe[0], &execError, sizeof(execError))) < 0 && errno == EINTR) {}
    const bool failed = told == sizeof(execError);
    close(execPipe[0]);
    char buffer[4096];
    bool ended = false;
    for (;;) {
        // Woken now and then to see whether the run was interrupted: the child is ended then.
        pollfd wait = {output[0], POLLIN, 0};
        const int ready = poll(&wait, 1, 200);
        if (g_interrupted && !ended) {
            kill(child, SIGTERM);
            ended = true;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = read(output[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (ended)
        throw std::runtime_error("interrupted: " + arguments[0] + " was ended");
    result.started = !failed;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
#endif
}
