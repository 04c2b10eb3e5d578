#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <atomic>

// One HTTP request as the online layer makes it.
struct HttpRequest {
    std::string method = "GET"; // GET or POST
    std::string url;
    std::map<std::string, std::string> headers;
    std::string body;
    long timeoutMs = 10000;
    long connectTimeoutMs = 3000;
    std::size_t maxReplyBytes = 8u << 20; // longer replies fail
};

struct HttpResponse {
    int status = 0;     // 0: no reply (could not connect, timed out, cut off)
    std::string body;
    std::string error;  // the transport's reason when status is 0
};

// A thread of its own that runs requests one after another through libcurl, each with its time
// limits; `done` runs on that thread. Destroying the worker aborts what is running and drops
// what waits (their `done` gets status 0, "cancelled"). Nothing here blocks its caller.
class HttpWorker {
public:
    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(HttpRequest request, std::function<void(HttpResponse)> done);
    // Requests waiting or running.
    std::size_t Pending() const;

private:
    void Run();
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::size_t m_running = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
