#pragma once

#include <memory>
#include <string>
#include <thread>

namespace Vevozer::Server {

class Backend;

// The backend over HTTP (cpp-httplib): every request goes to Backend::Handle with its body capped
// at 1 MB before it is read whole. Start binds and serves on a thread of its own; Stop ends it.
class HttpServer {
public:
    explicit HttpServer(Backend& backend);
    ~HttpServer();

    // port 0 picks a free one. False, with the reason, when the address cannot be bound.
    bool Start(const std::string& host, int port, std::string& error);
    void Stop();
    int Port() const { return m_port; }
    bool Running() const;
    // "http://host:port"
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Backend& m_backend;
    std::string m_host;
    int m_port = 0;
};

} // namespace Vevozer::Server
