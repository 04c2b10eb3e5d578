#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/states/UIBaseState.h"

namespace Platform {
class Texture;
namespace UI {
class Label;
class TextureWidget;
} // namespace UI
} // namespace Platform

// One entry of the feed (the JSON keys are the field names).
struct YoutubeVideo {
    std::string title, publishedTime, imageURL, actionURL;
};
struct YoutubeVideoList {
    std::vector<YoutubeVideo> values;
    // None when the text is not such a list.
    static std::optional<YoutubeVideoList> Parse(const std::string& text);
};

// Addresses from the feed that the game may use: https only, or the game's own server for
// thumbnails (the feed comes from it). Anything else is ignored.
bool IsSafeThumbnailUrl(const std::string& url, const std::string& ownServer);
bool IsSafeLinkUrl(const std::string& url);

// The maker's recent videos: polled every `interval` seconds while signed in and no list is
// cached, then each thumbnail downloaded in order.
class Youtube : public Singleton<Youtube> {
public:
    PLATFORM_CLONEABLE(Youtube)
    Youtube() = default;
    Youtube(const Youtube& other) : Singleton<Youtube>(other), timer(other.timer), interval(other.interval) {}
    std::optional<std::vector<YoutubeVideo>> videoCache;
    std::vector<std::shared_ptr<Platform::Texture>> thumbnails; // one per video (none where it could not be had)
    float timer = 10.0f;
    float interval = 10.0f;
    static Platform::Event<>& OnNewVideoRecieved();

    void OnCreate() override;
    void OnUpdate() override;
    void PullMostRecentVideos();

private:
    Platform::Routine Fetch();
    bool m_fetching = false;
};

// One tile of the panel.
class YoutubeItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(YoutubeItem)
    YoutubeItem() = default;
    YoutubeItem(const YoutubeItem&) = default;
    Platform::Ref<Platform::UI::Label> videoTitle;
    Platform::Ref<Platform::UI::TextureWidget> videoSprite;
    std::string publishTime, actionUrl;

    void Init(const YoutubeVideo& video, const std::shared_ptr<Platform::Texture>& thumbnail);
    // Opens the tile's link, only when it is https.
    void OnClick();
};

class YoutubePanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(YoutubePanel)
    YoutubePanel() = default;
    YoutubePanel(const YoutubePanel&) = default;
    std::vector<Platform::Ref<YoutubeItem>> videoContainerList;
    std::string channelUrl = "https://www.youtube.com/";

    void OnEnable() override;
    void Show();
    void Hide();
    void OkButton_OnClick();
    void Merrowin_OnClick();
};

class YoutubePanelState : public UIBaseState {
    VEVOZER_STATE(YoutubePanelState)
public:
    YoutubePanelState() = default;
    YoutubePanelState(const YoutubePanelState&) = default;
    void OnEnter() override;
    void OnExit() override;
    void OnBack();

private:
    Platform::Ref<YoutubePanel> m_panel;
};
