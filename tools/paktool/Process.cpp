/*
 * Forks a child, gathers what it prints through one pipe and learns through a second whether exec
 * worked, then reaps it. On Windows the result comes back with its defaults, so started stays
 * false there.
 */
#include "Process.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

ProcessResult RunProcess(const std::vector<std::string>& arguments)
{
    ProcessResult result;
#ifdef _WIN32
    (void)arguments;
    return result;
#else
    int pipeEnds[2];
    if (arguments.empty() || pipe(pipeEnds) != 0)
        return result;
    // A failed exec is told through a second pipe that closes on a successful one.
    int execPipe[2];
    if (pipe(execPipe) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    fcntl(execPipe[1], F_SETFD, FD_CLOEXEC);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        for (int fd : {pipeEnds[0], pipeEnds[1], execPipe[0], execPipe[1]})
            close(fd);
        return result;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        close(execPipe[0]);
        execvp(argv[0], argv.data());
        const int error = errno;
        if (write(execPipe[1], &error, sizeof(error)) < 0) {}
        _exit(127);
    }
    // Both write ends have to go here: a read meets the end of a pipe once no writer is left, and
    // the parent's own copies would keep the two reads below waiting.
    close(pipeEnds[1]);
    close(execPipe[1]);
    int execError = 0;
    // No bytes mean that exec closed the pipe; a whole int is the child's errno.
    const bool failed = read(execPipe[0], &execError, sizeof(execError)) == sizeof(execError);
    close(execPipe[0]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof(buffer))) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    result.started = !failed;
    // A child killed by signal 9 gives 137, the way a shell reports it.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
#endif
}
