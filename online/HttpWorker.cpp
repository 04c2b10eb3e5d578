/*
 * Runs HTTP requests in order of arrival on one background thread. Submit queues a job under the
 * mutex and wakes Run, which performs it on a reused curl handle and hands the response to the
 * job's callback. The mutex guards the queue and the running count; the atomic stop flag is also
 * read during a transfer, so destruction can cut off a slow reply.
 */
#include "online/HttpWorker.h"

#include <curl/curl.h>

namespace {

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLong = false;
    const std::atomic<bool>* stop = nullptr;
};

// libcurl treats a return value other than the chunk's size as a failure and ends the transfer.
// With a limit of 10 and 8 bytes held, a chunk of 2 still fits, while a chunk of 3 makes 11 and
// sets tooLong, from which Perform picks its error text.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->tooLong = true;
        return 0; // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

HttpResponse Perform(CURL* curl, const HttpRequest& request, const std::atomic<bool>& stop)
{
    HttpResponse response;
    Transfer transfer;
    transfer.limit = request.maxReplyBytes;
    transfer.stop = &stop;
    // Clears the previous request's options, whose pointers are stale by now, but keeps the
    // handle's open connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only the web's two schemes, never a redirect to another (file:, ftp:, ...).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_slist* headers = nullptr;
    for (const auto& [k, v] : request.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    if (request.method == "POST") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so the request must outlive the perform call.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) {
        response.error = transfer.tooLong ? "reply too long" : stop ? "cancelled" : curl_easy_strerror(rc);
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(transfer.body);
    return response;
}

} // namespace

HttpWorker::HttpWorker()
{
    static const bool initialised = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)initialised;
    m_thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker()
{
    m_stop = true;
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void HttpWorker::Submit(HttpRequest request, std::function<void(HttpResponse)> done)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(request), std::move(done)});
    }
    m_wake.notify_one();
}

std::size_t HttpWorker::Pending() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + m_running;
}

void HttpWorker::Run()
{
    CURL* curl = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // The queue is empty here only when stopping. Jobs still queued then are taken one by
            // one and answered with "cancelled" before the thread ends.
            if (m_jobs.empty()) break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Counted under the same lock as the removal, so Pending does not miss a job between
            // the two.
            ++m_running;
        }
        HttpResponse response;
        if (m_stop) response.error = "cancelled";
        else if (!curl) response.error = "no HTTP client";
        else response = Perform(curl, job.request, m_stop);
        // Called without the mutex held, so the callback may Submit again.
        if (job.done) job.done(std::move(response));
        std::lock_guard lock(m_mutex);
        --m_running;
    }
    if (curl) curl_easy_cleanup(curl);
}
