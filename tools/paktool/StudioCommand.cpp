// studio: the web server of paktool studio, on the loopback address only. The requests' rules
// are Studio's (Studio.h); this file only carries them.
#include "Arguments.h"

#ifdef _WIN32

int RunStudio(const ParsedArguments&)
{
    throw std::runtime_error("studio is not in the Windows build of paktool: run the native "
                             "paktool, whose page any browser of the machine opens");
}

#else

#include "Studio.h"

// Headers and body leave in separate writes: without this, Nagle's wait for the browser's
// delayed acknowledgement adds 40 ms to every picture.
#define CPPHTTPLIB_TCP_NODELAY true
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <pthread.h>
#include <thread>

namespace {

// 128 bits from the system's random source, as hex: the token every request must carry.
std::string RandomToken()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[16] = {};
    if (!random.read(reinterpret_cast<char*>(bytes), sizeof(bytes)))
        throw std::runtime_error("the system's random source cannot be read");
    std::string token;
    for (const unsigned char b : bytes) {
        token += "0123456789abcdef"[b >> 4];
        token += "0123456789abcdef"[b & 15];
    }
    return token;
}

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
    if (parsed.Has("--port")) {
        const std::string text = parsed.Value("--port");
        if (text.empty() || text.size() > 5 ||
            text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1024 ||
            std::stoi(text) > 65535)
            throw UsageError("--port takes a port from 1024 to 65535");
        port = std::stoi(text);
    }
    // Ctrl+C and a stop from outside reach one thread only, which stops the server.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    httplib::Server server;
    server.set_payload_max_length(studio::kMaxBody);
    server.set_read_timeout(10, 0);
    server.set_keep_alive_max_count(100);
    const int bound = port ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                           : server.bind_to_any_port("127.0.0.1");
    if (bound <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1" +
                                 (port ? ":" + std::to_string(port) + " (in use?)" : ""));
    studio::Studio studio(source, RandomToken(), bound);
    const auto handler = [&](const httplib::Request& request, httplib::Response& response) {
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
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    });
    std::printf("paktool studio for %s\n  open %s\n  (Ctrl+C ends it)\n",
                fs::absolute(source).lexically_normal().string().c_str(), studio.Address().c_str());
    std::fflush(stdout);
    server.listen_after_bind();
    // Stopped by a signal: the stopper has ended. Stopped otherwise: end it with one.
    if (server.is_running() || stopper.joinable())
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("paktool studio ended\n");
    return 0;
}

#endif
