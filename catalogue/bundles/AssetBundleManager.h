#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class AssetVersionControl;

// Fetches the version-control table from the bundle server and remembers whether the intro
// content was downloaded. A bundle is a JSON object of named assets; the table's asset is
// {"packages": [{"name", "address", "version", "priority"}, ...]}.
class AssetBundleManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AssetBundleManager)
    AssetBundleManager() = default;
    AssetBundleManager(const AssetBundleManager& other)
        : Platform::Component(other), _strAssetServerAddress(other._strAssetServerAddress),
          _strVarsionControlName(other._strVarsionControlName) {}

    static constexpr const char* kIntroKey = "IsIntroDownloaded";

    // The configured bundle server; a file:// address names a local folder.
    std::string _strAssetServerAddress;
    std::string _strVarsionControlName = "AssetVersionControl";
    bool _bIsVersionControlAvailable = false;
    Platform::Ref<AssetVersionControl> _avcVersionControl;

    // The stored flag; stores false on its first read.
    bool IsIntroDownloaded();
    void DownloadVersionControl();
    bool IsVersionControlAvailable() const { return _bIsVersionControlAvailable; }
    void DownloadIntro() {}
    Platform::Routine AssetVersionFetch();
};
