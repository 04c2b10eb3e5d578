/*
 * Polls the backend for a list of videos, downloads their pictures and shows both on a panel of
 * tiles. While no list is cached, a countdown in the update step starts the fetch routine, which
 * stores the list, fills one picture place per video and then raises an event. The panel reads
 * list and pictures when it is enabled and pairs them by index, so both vectors must keep the same
 * order. A UI state shows and hides the panel.
 */
#include "online/Youtube.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/states/States.h"
#include "online/BackendClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureWidget.h"
#include "ui/back/AndroidBackButtonTracker.h"

using nlohmann::json;

// Fails only when the outer shape is wrong; an entry that is not an object is dropped, and a
// missing or non-string field becomes empty. An array holding {"title": "A"} and the number 5
// gives one video titled A with three empty fields. An empty array gives an empty list, not
// nullopt.
std::optional<YoutubeVideoList> YoutubeVideoList::Parse(const std::string& text)
{
    json j = Platform::JsonText::Parse(text);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_array()) return std::nullopt;
    YoutubeVideoList list;
    for (const json& v : j["values"]) {
        if (!v.is_object()) continue;
        auto text = [&](const char* key) { return v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : std::string(); };
        // The order must follow the members of YoutubeVideo: all four are strings, so a swap would
        // still compile.
        list.values.push_back({text("title"), text("publishedTime"), text("imageURL"), text("actionURL")});
    }
    return list;
}

bool IsSafeLinkUrl(const std::string& url)
{
    // https:// and a host: no other scheme, no spaces or control characters.
    if (!url.starts_with("https://") || url.size() <= 8 || url.size() > 2048) return false;
    // The cast keeps bytes of 0x80 and above, negative where char is signed, from counting as
    // control characters.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

bool IsSafeThumbnailUrl(const std::string& url, const std::string& ownServer)
{
    if (IsSafeLinkUrl(url)) return true;
    // The added slash ends the host part: with own server S, S/a.png passes, while an address that
    // merely begins with the same letters as S does not.
    return !ownServer.empty() && url.starts_with(ownServer + "/") &&
           std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

// Youtube --------------------------------------------------------------------------------------

Platform::Event<>& Youtube::OnNewVideoRecieved() { return Platform::PerEngineValue<struct NewVideoTag, Platform::Event<>>(); }

void Youtube::OnCreate()
{
    Singleton<Youtube>::OnCreate();
    if (IsInstance()) Platform::SceneObject::KeepAcrossLoads(&Object());
}

void Youtube::OnUpdate()
{
    // An empty list is still a cached one, so it ends the polling too; a failed fetch leaves the
    // cache unset and is tried again on a later poll.
    if (videoCache || !IsInstance()) return;
    timer -= Platform::Time::DeltaTime();
    if (timer >= 0.0f) return;
    BackendClient* backend = BackendClient::Instance();
    if (backend && backend->CurrentUser()) PullMostRecentVideos();
    timer = interval;
}

void Youtube::PullMostRecentVideos()
{
    // A fetch can outlast the interval, and a second routine would clear and refill thumbnails
    // under the first.
    if (!m_fetching) StartRoutine(Fetch());
}

Platform::Routine Youtube::Fetch()
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend || !backend->CurrentUser()) co_return;
    // Set after the early return and before the first wait; the exits below have to clear it, or
    // no later pull would start.
    m_fetching = true;
    auto task = backend->CallFunction("getVelkorYoutubeVideos");
    const std::function<bool()> done = [task] { return task->IsCompleted; };
    co_await Platform::Wait::Until(done);
    if (task->IsFaulted) {
        Platform::Log::Error("Failed to aquire youtube videos");
        for (const std::string& e : task->InnerErrors) Platform::Log::Error(e);
    } else {
        auto list = task->Result.is_string() ? YoutubeVideoList::Parse(task->Result.get<std::string>()) : std::nullopt;
        if (!list) Platform::Log::Error("Failed to aquire youtube videos");
        else {
            videoCache = list->values;
            if (videoCache->empty()) Platform::Log::Error("Could not get any videos.");
        }
    }
    // Tests the cache, not this call's outcome: when a pull fails with an older list present, the
    // routine goes on and downloads that list's pictures again.
    if (!videoCache) {
        m_fetching = false;
        co_return;
    }
    thumbnails.clear();
    const std::string own = backend->ServerUrl();
    // The loop keeps a reference into videoCache across its waits, so the cache must not be
    // replaced while m_fetching is set.
    for (const YoutubeVideo& video : *videoCache) {
        std::shared_ptr<Platform::Texture> texture;
        if (!IsSafeThumbnailUrl(video.imageURL, own)) {
            Platform::Log::Warning("[Youtube] a thumbnail address that is not https was ignored");
        } else {
            auto image = backend->Download(video.imageURL, 4u << 20);
            const std::function<bool()> got = [image] { return image->IsCompleted; };
            co_await Platform::Wait::Until(got);
            auto picture = std::make_shared<Platform::Texture2D>(2, 2);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(image->Body.data());
            if (!image->IsFaulted && picture->LoadImage(std::span<const std::uint8_t>(bytes, image->Body.size()))) texture = picture;
            else Platform::Log::Warning("[Youtube] a thumbnail could not be had: " + video.imageURL);
        }
        // A failed thumbnail keeps its place, so the list and the pictures stay in step.
        thumbnails.push_back(texture);
    }
    // Cleared before the event, so a handler may start a new pull.
    m_fetching = false;
    OnNewVideoRecieved().Raise();
}

// YoutubeItem, YoutubePanel ----------------------------------------------------------------------

void YoutubeItem::Init(const YoutubeVideo& video, const std::shared_ptr<Platform::Texture>& thumbnail)
{
    if (!videoTitle) videoTitle = Platform::Ref<Platform::UI::Label>(Object().GetComponentInChildren<Platform::UI::Label>(true));
    if (videoTitle) videoTitle->SetText(video.title);
    publishTime = video.publishedTime;
    actionUrl = video.actionURL;
    // Without a thumbnail the tile keeps the picture it had.
    if (videoSprite && thumbnail) videoSprite->SetMainTexture(thumbnail);
}

void YoutubeItem::OnClick()
{
    if (actionUrl.empty()) return;
    if (!IsSafeLinkUrl(actionUrl)) {
        Platform::Log::Warning("[YoutubeItem] a link that is not https was not opened");
        return;
    }
    Platform::Application::OpenURL(actionUrl);
}

void YoutubePanel::OnEnable()
{
    Youtube* feed = Youtube::Instance();
    if (!feed || !feed->videoCache) return;
    const auto& videos = *feed->videoCache;
    // Up to the number of tiles; tiles past the videos keep what they show.
    const std::size_t n = std::min(videos.size(), videoContainerList.size());
    // There can be fewer thumbnails than videos while the fetch runs: with five videos and two
    // pictures ready, tiles 2 to 4 get null.
    for (std::size_t i = 0; i < n; ++i)
        if (YoutubeItem* tile = videoContainerList[i].Get())
            tile->Init(videos[i], i < feed->thumbnails.size() ? feed->thumbnails[i] : nullptr);
}

void YoutubePanel::Show() { Object().SetActive(true); }
void YoutubePanel::Hide() { Object().SetActive(false); }
void YoutubePanel::OkButton_OnClick() { States::BackState(); }
void YoutubePanel::Merrowin_OnClick()
{
    if (IsSafeLinkUrl(channelUrl)) Platform::Application::OpenURL(channelUrl);
}

void YoutubePanelState::OnEnter()
{
    UIBaseState::OnEnter();
    AndroidBackButtonTracker::Register(this, &YoutubePanelState::OnBack);
    if (!m_panel && _objUIPanel) m_panel = Platform::Ref<YoutubePanel>(_objUIPanel->GetComponentInChildren<YoutubePanel>(true));
    if (m_panel) m_panel->Show();
}

void YoutubePanelState::OnExit()
{
    UIBaseState::OnExit();
    AndroidBackButtonTracker::Unregister(this, &YoutubePanelState::OnBack);
    if (m_panel) m_panel->Hide();
}

void YoutubePanelState::OnBack() { States::BackState(); }
