#include "server/HttpServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "server/Backend.h"
#include "server/Request.h"

namespace Vevozer::Server {

struct HttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int listening = -1; // the socket bound last
};

namespace {
// cpp-httplib listens with a backlog of 5: the sixth of many players connecting at once lost its
// SYN and came in a second later, on the kernel's retry.
constexpr int kListenBacklog = 128;
} // namespace

HttpServer::HttpServer(Backend& backend) : m_impl(std::make_unique<Impl>()), m_backend(backend)
{
    httplib::Server& s = m_impl->server;
    s.set_payload_max_length(kMaxBodyBytes);
    // Small replies go out at once (no wait for the client's delayed acknowledgement).
    s.set_tcp_nodelay(true);
    // A kept-alive connection holds a worker while it lasts: enough workers for many players.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    s.set_read_timeout(10, 0);
    s.set_write_timeout(10, 0);
    s.set_keep_alive_max_count(1000);
    // An idle kept-alive connection holds a worker: short, so Stop does not wait on one for long.
    s.set_keep_alive_timeout(1);
    s.set_socket_options([impl = m_impl.get()](socket_t sock) {
        httplib::default_socket_options(sock);
        impl->listening = sock;
    });
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        const Backend::Reply reply = m_backend.Handle(request.method, request.path, request.get_header_value("Authorization"), request.body);
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    };
    s.Get(R"(/.*)", handle);
    s.Post(R"(/.*)", handle);
    s.Put(R"(/.*)", handle);
    s.Delete(R"(/.*)", handle);
    // Bodies over the cap, bad request lines and the like end here with httplib's status.
    s.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const char* reason = response.status == 413 ? "request body over 1 MB" : response.status == 404 ? "no such route" : "bad request";
        response.set_content(std::string("{\"error\":\"") + reason + "\"}", "application/json");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("{\"error\":\"server fault\"}", "application/json");
    });
}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(const std::string& host, int port, std::string& error)
{
    httplib::Server& s = m_impl->server;
    m_host = host;
    if (port == 0) {
        m_port = s.bind_to_any_port(host.c_str());
        if (m_port <= 0) {
            error = "cannot bind " + host;
            return false;
        }
    } else if (!s.bind_to_port(host.c_str(), port)) {
        error = "cannot bind " + host + ":" + std::to_string(port);
        return false;
    } else {
        m_port = port;
    }
    // Listening again on the bound socket only widens its queue.
    if (::listen(m_impl->listening, kListenBacklog) != 0) {
        error = "cannot listen on " + host + ":" + std::to_string(m_port);
        return false;
    }
    m_impl->thread = std::thread([&s] { s.listen_after_bind(); });
    // A stop that comes before the loop has started would be lost and the join would hang.
    for (int i = 0; i < 2000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpServer::Stop()
{
    if (!m_impl) return;
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

bool HttpServer::Running() const { return m_impl && m_impl->server.is_running(); }

std::string HttpServer::Url() const { return "http://" + m_host + ":" + std::to_string(m_port); }

} // namespace Vevozer::Server
