// studio: the web server of paktool studio, on the loopback address only. The requests' rules
// are Studio's (Studio.h); this file only carries them.
#include "Arguments.h"
#include "core/Settings.h"

namespace {

struct StudioArgs {
    std::string port;
    bool portGiven = false;
};

const std::vector<Bound<StudioArgs>>& StudioOptions()
{
    static const std::vector<Bound<StudioArgs>> options = {
        Text("--port", &StudioArgs::port, "PORT", false, &StudioArgs::portGiven)};
    return options;
}

} // namespace

// The command's row: its name, operands, options and help, beside its body.
const Command& StudioCommandRow()
{
    static const Command row = {
        "studio", RunStudio, "SOURCE", RowOptions(StudioOptions()),
        R"(Opens the menu of a source folder (the one disc takes) for editing in a browser: a
      web server on 127.0.0.1 only, on a free port unless --port gives one, prints the
      page's address and waits (Ctrl+C ends it). The page shows the menu as preview draws
      it, in each state, language, scale, high contrast and face; the buttons move by
      dragging or with the arrow keys; the settings in a form; check's findings beside.
      Save writes install.ini only, keeping its comments, order, unknown keys and encoding.
      Every request must carry the address's token and come from the page itself.
      Example: paktool studio mygame)"};
    return row;
}

#include "studio/Studio.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#endif

// Any local process can connect, token or not: a connection that sends its request slowly, or
// nothing, must not hold a worker for long. The HTTP library times out each read but not a
// whole request, so its reads and waits go through these two: a request has kRequestSeconds
// from its first byte to arrive whole, and a connection refused for want of room ends at once.
namespace studio_net {

constexpr int kRequestSeconds = 5;

struct Connection {
    long long sock = -1;   // a SOCKET on Windows
    bool arriving = false; // a request has begun and its handler has not run yet
    std::chrono::steady_clock::time_point since;
};
thread_local Connection t_connection;
thread_local bool t_refuse = false;

int MillisecondsLeft()
{
    const auto spent = std::chrono::steady_clock::now() - t_connection.since;
    return kRequestSeconds * 1000 -
           static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
}

#ifdef _WIN32
using PollFd = WSAPOLLFD;
using PollCount = ULONG;
using Socket = SOCKET;
using Length = int;
using Received = int;
using Buffer = char*;
#else
using PollFd = pollfd;
using PollCount = nfds_t;
using Socket = int;
using Length = size_t;
using Received = ssize_t;
using Buffer = void*;
#endif

int Poll(PollFd* fds, PollCount count, int timeout)
{
    if (t_refuse) {
        errno = ECONNABORTED;
        return -1;
    }
    if (count == 1 && (fds[0].events & POLLIN) && t_connection.arriving &&
        t_connection.sock == static_cast<long long>(fds[0].fd)) {
        const int left = MillisecondsLeft();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        timeout = timeout < 0 ? left : std::min(timeout, left);
    }
#ifdef _WIN32
    return ::WSAPoll(fds, count, timeout);
#else
    return ::poll(fds, count, timeout);
#endif
}

Received Recv(Socket sock, Buffer buffer, Length size, int flags)
{
    if (t_refuse)
        return 0;
    Connection& c = t_connection;
    if (c.sock != static_cast<long long>(sock)) {
        c.sock = static_cast<long long>(sock);
        c.arriving = false;
    }
    // A peek (is the peer still there?) is no request.
    if (!(flags & MSG_PEEK) && !c.arriving) {
        c.arriving = true;
        c.since = std::chrono::steady_clock::now();
    }
    if (c.arriving && MillisecondsLeft() <= 0)
        return 0; // as if the peer had closed: the library ends the connection
    return ::recv(sock, buffer, size, flags);
}

// The request has arrived whole: its handler runs on the thread that read it.
void Arrived()
{
    t_connection.arriving = false;
}

} // namespace studio_net

// Headers and body leave in separate writes: without this, Nagle's wait for the browser's
// delayed acknowledgement adds 40 ms to every picture.
#define CPPHTTPLIB_TCP_NODELAY true
#ifdef _WIN32
#define WSAPoll studio_net::Poll // the library's poll() is WSAPoll() on Windows
#else
#define poll studio_net::Poll
#endif
#define recv studio_net::Recv
#include <httplib.h>
#undef recv
#undef WSAPoll

namespace studio_net {

// A fixed number of workers and a bounded queue; a connection beyond both is ended at once.
class Pool : public httplib::TaskQueue {
public:
    Pool(size_t workers, size_t queued) : queued(queued)
    {
        for (size_t i = 0; i < workers; ++i)
            threads.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (jobs.size() < queued) {
                jobs.push_back(std::move(job));
                wake.notify_one();
                return;
            }
        }
        t_refuse = true; // every wait and read of it fails: closed without waiting
        job();
        t_refuse = false;
    }
    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads)
            t.join();
    }

private:
    void Work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> guard(lock);
                wake.wait(guard, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            t_connection = Connection(); // a new connection, whatever its number
            job();
        }
    }
    size_t queued;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
};

} // namespace studio_net

namespace {

#ifdef _WIN32
httplib::Server* g_server = nullptr;

// Ctrl+C, Ctrl+Break and a closed console window stop the server.
BOOL WINAPI OnConsoleStop(DWORD)
{
    if (g_server)
        g_server->stop();
    return TRUE;
}
#endif

} // namespace

int RunStudio(const ParsedArguments& parsed)
{
    if (parsed.positional.size() != 1)
        throw UsageError("studio needs the source folder that disc takes");
    const fs::path source = parsed.positional[0];
    if (!fs::is_regular_file(source / "install.ini"))
        throw std::runtime_error((source / "install.ini").string() +
                                 " is missing: studio edits the source folder of paktool disc");
    int port = 0;
    StudioArgs args;
    BindTo(args, parsed, StudioOptions());
    if (args.portGiven) {
        if (!settings::ReadNumber(args.port, port, 1024, 65535))
            throw UsageError("--port takes a port from 1024 to 65535");
    }
#ifndef _WIN32
    // Ctrl+C and a stop from outside reach one thread only, which stops the server.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
#endif

    httplib::Server server;
    server.set_payload_max_length(studio::kMaxBody);
    server.set_read_timeout(studio_net::kRequestSeconds, 0);
    server.set_keep_alive_max_count(100);
    // An idle connection is let go soon: the browser opens another on loopback at no cost.
    server.set_keep_alive_timeout(1);
    server.new_task_queue = [] { return new studio_net::Pool(32, 128); };
#ifndef _WIN32
    server.set_socket_options([](int sock) {
        httplib::default_socket_options(sock);
        // A connection that sends nothing is not handed to a worker until it does.
        const int seconds = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof(seconds));
    });
#endif
    const int bound = port ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                           : server.bind_to_any_port("127.0.0.1");
    if (bound <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1" +
                                 (port ? ":" + std::to_string(port) + " (in use?)" : ""));
    studio::Studio studio(source, RandomHex(16), bound);
    const auto handler = [&](const httplib::Request& request, httplib::Response& response) {
        studio_net::Arrived();
        studio::Request r;
        r.method = request.method;
        r.path = request.path;
        for (const auto& [name, value] : request.params)
            r.params.emplace(name, value); // the first of a name counts
        r.host = request.get_header_value("Host");
        r.origin = request.get_header_value("Origin");
        const studio::Response out = studio.Handle(r);
        response.status = out.status;
        for (const auto& [name, value] : out.headers)
            response.set_header(name, value);
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(out.body, out.type.c_str());
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
#ifdef _WIN32
    g_server = &server;
    SetConsoleCtrlHandler(OnConsoleStop, TRUE);
#else
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    });
#endif
    std::printf("paktool studio for %s\n  open %s\n  (Ctrl+C ends it)\n",
                fs::absolute(source).lexically_normal().string().c_str(), studio.Address().c_str());
    std::fflush(stdout);
    server.listen_after_bind();
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleStop, FALSE);
    g_server = nullptr;
#else
    // Stopped by a signal: the stopper has ended. Stopped otherwise: end it with one.
    if (server.is_running() || stopper.joinable())
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
#endif
    std::printf("paktool studio ended\n");
    return 0;
}
