#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

// One bundle download in flight; polled once per frame until done.
struct BundleDownload {
    std::atomic<bool> done{false};
    std::string error; // set when the download failed; read once done
    std::string bytes;
};

// Where an address came from: the game's configuration may name a local folder (file://);
// an address read from a downloaded table may not, or a table served over http could have the
// game read local files.
enum class BundleSource { Configured, Table };

// Fetches bundles by address. The game's one goes through libcurl on a worker thread; tests may
// install another.
class BundleDownloader {
public:
    virtual ~BundleDownloader() = default;
    virtual std::shared_ptr<BundleDownload> Get(const std::string& address, BundleSource source) = 0;

    // libcurl's; never none.
    static BundleDownloader& Current();
    // Not owned; nullptr restores libcurl's.
    static void SetCurrent(BundleDownloader* downloader);
};

// HTTP and HTTPS addresses only (and file addresses for a configured source), redirects kept
// to HTTP and HTTPS, at most kMaxBytes, and a time limit, so an address from deployment data
// cannot reach other protocols or fill memory.
class CurlBundleDownloader : public BundleDownloader {
public:
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr long kTimeoutSeconds = 60;
    std::shared_ptr<BundleDownload> Get(const std::string& address, BundleSource source) override;
    // The same, on the calling thread.
    static void Fetch(const std::string& address, BundleSource source, BundleDownload& into);
};
