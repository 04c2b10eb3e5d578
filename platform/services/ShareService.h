#pragma once

#include <memory>
#include <string>

namespace Platform {

// What a share sheet is given.
struct ShareRequest {
    std::string body;
    std::string filePath;
    std::string url;
    std::string subject;
    std::string mimeType;
    bool chooser = true;
    std::string chooserTitle;
};

// How a share went: on the desktop the picture is kept in the data folder's "Pictures" and the
// place it went is reported.
struct ShareResult {
    bool succeeded = false;
    std::string savedPath; // where the shared file now is, when it was kept
    std::string error;     // why it failed
};

// The platform's share sheet. The default on this platform keeps the shared file under the
// data folder's "Pictures" with a time-stamped name, so nothing shared before is replaced.
class ShareService {
public:
    virtual ~ShareService() = default;
    virtual ShareResult Share(const ShareRequest& request) = 0;

    // The installed service, else the local one.
    static ShareService& Current();
    // Replaces the service (a device's, a test's); null puts the local one back.
    static void Install(std::shared_ptr<ShareService> service);
    // The folder for throwaway files ("<data folder>/Cache"), created on first use.
    static std::string TemporaryCachePath();
};

// The desktop's share: copies the file into "<data folder>/Pictures".
class LocalShareService final : public ShareService {
public:
    ShareResult Share(const ShareRequest& request) override;
};

} // namespace Platform
