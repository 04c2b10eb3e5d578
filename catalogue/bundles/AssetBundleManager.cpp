/*
 * Downloads a bundle from the configured address and turns the version-control asset in it into a
 * component holding the package table. DownloadVersionControl starts the routine, which hands the
 * transfer to the current downloader, polls its done flag, then parses the bytes, checks the
 * entries and attaches the table to a new scene object. The availability flag drops when a fetch
 * starts and rises after the table reference is set, so a fetch that stops early leaves it false.
 * The intro flag is separate and lives in the encrypted settings.
 */
#include "catalogue/bundles/AssetBundleManager.h"

#include <nlohmann/json.hpp>

#include "catalogue/bundles/AssetVersionControl.h"
#include "catalogue/bundles/BundleDownloader.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/save/PlayerPrefsEncrypted.h"

namespace {

constexpr const char* kTag = "[AssetBundleManager] ";

// The table from its asset; none (logged) for an entry that is not a package.
std::optional<AssetVersionControl> ReadTable(const nlohmann::json& asset) {
    if (!asset.is_object() || !asset.contains("packages") || !asset["packages"].is_array()) return std::nullopt;
    AssetVersionControl table;
    for (const auto& p : asset["packages"]) {
        const auto name = Platform::JsonText::String(p, "name");
        const auto address = Platform::JsonText::String(p, "address");
        const auto version = Platform::JsonText::Int(p, "version");
        const auto priority = Platform::JsonText::Int(p, "priority");
        // One bad entry drops the whole table: nine good packages and one without a version give
        // none. The four arrays therefore grow together and stay the same length.
        if (!name || !address || !version || !priority) {
            // The replace handler swaps invalid UTF-8 for a substitute character; the default
            // handler would throw while the error is being logged.
            Platform::Log::Error(std::string(kTag) + "package entry refused: " +
                                 p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            return std::nullopt;
        }
        table._strPackageName.push_back(*name);
        table._strPackageAddress.push_back(*address);
        table._intPackageVersion.push_back(*version);
        table._iPackagePriority.push_back(*priority);
    }
    return table;
}

} // namespace

bool AssetBundleManager::IsIntroDownloaded() {
    if (PlayerPrefsEncrypted::HasKey(kIntroKey)) return PlayerPrefsEncrypted::GetBool(kIntroKey, false);
    PlayerPrefsEncrypted::SetBool(kIntroKey, false);
    return false;
}

void AssetBundleManager::DownloadVersionControl() { StartRoutine(AssetVersionFetch()); }

Platform::Routine AssetBundleManager::AssetVersionFetch() {
    _bIsVersionControlAvailable = false;
    auto download = BundleDownloader::Current().Get(_strAssetServerAddress, BundleSource::Configured);
    // The worker raises done last, so error and bytes may be read only after this wait.
    const std::function<bool()> finished = [download] { return download->done.load(); };
    co_await Platform::Wait::Until(finished);
    if (!download->error.empty()) {
        Platform::Log::Warning(std::string(kTag) + "bundle download failed: " + download->error);
        co_return;
    }
    auto bundle = Platform::JsonText::Parse(download->bytes);
    if (!bundle.is_object() || !bundle.contains(_strVarsionControlName)) {
        Platform::Log::Warning(std::string(kTag) + "the bundle holds no " + _strVarsionControlName);
        co_return;
    }
    auto table = ReadTable(bundle[_strVarsionControlName]);
    if (!table) co_return;
    auto object = Platform::SceneObject::Create(_strVarsionControlName, &Object());
    auto control = object->AddComponent<AssetVersionControl>(*table);
    _avcVersionControl = control;
    _bIsVersionControlAvailable = true;
}
