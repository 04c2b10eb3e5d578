/*
 * Keeps bundle records in memory and mirrors them in the encrypted settings under one
 * comma-separated index of names plus three keys per name. Loading walks the index and builds a
 * record for each name that has stored details; saving merges each record's name into the index
 * and writes its keys. The setters change memory only, so a new version or download state is lost
 * unless SaveBundleDetails follows. The loaded state is not stored and starts false in each record
 * read back.
 */
#include "catalogue/bundles/AssetBundleTracker.h"

#include "profile/save/PlayerPrefsEncrypted.h"

namespace {

std::vector<std::string> ReadIndex() {
    if (!PlayerPrefsEncrypted::HasKey(TrackedBundle::kIndexKey)) PlayerPrefsEncrypted::SetString(TrackedBundle::kIndexKey, "");
    const std::string index = PlayerPrefsEncrypted::GetString(TrackedBundle::kIndexKey, "");
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma; (comma = index.find(',', start)) != std::string::npos; start = comma + 1)
        pieces.push_back(index.substr(start, comma - start));
    // The text after the last comma has no comma to end it, so it is added here. "A,B" gives A and
    // B, and an index without commas gives one piece, so the list always has an element.
    pieces.push_back(index.substr(start));
    return pieces;
}

} // namespace

bool TrackedBundle::RetrieveDetails(std::string_view name) {
    // Reset before either branch, because a stored record says nothing about what is in memory
    // now.
    _bIsLoaded = false;
    // The name key alone decides whether a record exists; a version missing beside it reads as -1.
    if (PlayerPrefsEncrypted::HasKey(NameKey(name))) {
        _strName = PlayerPrefsEncrypted::GetString(NameKey(name), name);
        _iVersion = PlayerPrefsEncrypted::GetInt(VersionKey(name), -1);
        _bIsDownloaded = PlayerPrefsEncrypted::GetBool(DownloadedKey(name), false);
        return true;
    }
    _strName = std::string(name);
    _iVersion = -1;
    _bIsDownloaded = false;
    return false;
}

void TrackedBundle::SaveDetails() const {
    auto pieces = ReadIndex();
    bool listed = false;
    // Saving again must not repeat the name in the index. Names already there from other records
    // are kept, and a name must hold no comma, since ReadIndex would split it.
    for (const auto& piece : pieces) listed = listed || piece == _strName;
    if (!listed) pieces.push_back(_strName);
    std::string index;
    for (size_t i = 0; i < pieces.size(); ++i) index += (i ? "," : "") + pieces[i];
    PlayerPrefsEncrypted::SetString(kIndexKey, index);
    PlayerPrefsEncrypted::SetString(NameKey(_strName), _strName);
    PlayerPrefsEncrypted::SetInt(VersionKey(_strName), _iVersion);
    PlayerPrefsEncrypted::SetBool(DownloadedKey(_strName), _bIsDownloaded);
}

TrackedBundle* AssetBundleTracker::Find(std::string_view name) {
    // The pointer goes into the vector, so it must not be kept across a call that adds a bundle.
    for (auto& bundle : _trbBundleState)
        if (bundle._strName == name) return &bundle;
    return nullptr;
}

const TrackedBundle* AssetBundleTracker::Find(std::string_view name) const {
    return const_cast<AssetBundleTracker*>(this)->Find(name);
}

void AssetBundleTracker::TrackNewBundle(std::string_view name) {
    // The new record reads its stored details as it is built, so tracking a name saved earlier
    // brings back its version and download state.
    if (!Find(name)) _trbBundleState.emplace_back(name);
}

void AssetBundleTracker::LoadBundleDetails() {
    for (const auto& piece : ReadIndex()) LoadBundleDetails(piece);
}

void AssetBundleTracker::LoadBundleDetails(std::string_view name) {
    // Unlike TrackNewBundle, a name with nothing stored adds no record. One already in the list is
    // left as it is, not reread.
    if (!Find(name) && PlayerPrefsEncrypted::HasKey(TrackedBundle::NameKey(name))) _trbBundleState.emplace_back(name);
}

void AssetBundleTracker::SaveBundleDetails() const {
    for (const auto& bundle : _trbBundleState) bundle.SaveDetails();
}

void AssetBundleTracker::SetBundleLoadedState(std::string_view name, bool value) {
    if (auto* bundle = Find(name)) bundle->SetLoadedState(value);
}
void AssetBundleTracker::SetBundleDownloadState(std::string_view name, bool value) {
    if (auto* bundle = Find(name)) bundle->SetDownloadState(value);
}
void AssetBundleTracker::SetVersionNumber(std::string_view name, int value) {
    if (auto* bundle = Find(name)) bundle->SetVersion(value);
}
bool AssetBundleTracker::GetBundleLoadedState(std::string_view name) const {
    const auto* bundle = Find(name);
    return bundle && bundle->GetLoadedState();
}
bool AssetBundleTracker::GetBundleDownloadState(std::string_view name) const {
    const auto* bundle = Find(name);
    return bundle && bundle->GetDownloadState();
}
int AssetBundleTracker::GetVersionNumber(std::string_view name) const {
    const auto* bundle = Find(name);
    // An untracked name gives 0, while a tracked bundle of unknown version gives -1.
    return bundle ? bundle->GetVersion() : 0;
}
