/*
 * Runs each download on its own detached thread and hands the caller a shared record to poll. Get
 * returns at once; the worker fills the record through Fetch, with Append collecting the body, and
 * raises done at the end. Failures are reported as text in the record, not thrown. Current picks
 * the installed downloader, or the built-in libcurl one when none is set.
 */
#include "catalogue/bundles/BundleDownloader.h"

#include <curl/curl.h>

#include <thread>

namespace {

BundleDownloader* s_current = nullptr;

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* into = static_cast<BundleDownload*>(user);
    const size_t n = size * count;
    // Checked before appending, so a body of exactly 64 MiB passes and one byte more fails the
    // transfer.
    if (into->bytes.size() + n > CurlBundleDownloader::kMaxBytes) return 0; // aborts the transfer
    into->bytes.append(data, n);
    return n;
}

} // namespace

BundleDownloader& BundleDownloader::Current() {
    static CurlBundleDownloader curl;
    return s_current ? *s_current : curl;
}

void BundleDownloader::SetCurrent(BundleDownloader* downloader) { s_current = downloader; }

void CurlBundleDownloader::Fetch(const std::string& address, BundleSource source, BundleDownload& into) {
    // A static local is initialised once even when several workers arrive together, so the global
    // setup runs a single time.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* curl = initialised ? curl_easy_init() : nullptr;
    if (!curl) {
        into.error = "libcurl could not start";
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, source == BundleSource::Configured ? "http,https,file" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Stops libcurl using signals for its timeouts, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns HTTP replies of 400 and above into errors; otherwise an error page would arrive as the
    // bundle's bytes.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &into);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        into.error = message[0] ? message : curl_easy_strerror(result);
        // Drops the part received before the failure, so a failed record holds no half bundle.
        into.bytes.clear();
    }
    curl_easy_cleanup(curl);
}

std::shared_ptr<BundleDownload> CurlBundleDownloader::Get(const std::string& address, BundleSource source) {
    auto download = std::make_shared<BundleDownload>();
    // Captured by value: the thread outlives this call, and its share keeps the record alive even
    // if the caller lets go.
    std::thread([address, source, download] {
        Fetch(address, source, *download);
        download->done = true;
    }).detach();
    return download;
}
