/*
 * Builds the alert templates in code and registers a builder for each under the folder path. A
 * builder receives an empty root, lets BuildFrame add the common widget, content, label, clip
 * player and alert component, then hangs its own parts under the content object and stores
 * references to them in the alert. Whatever an alert's SetProperties later fills in must be wired
 * here, since the alerts skip a missing label or icon instead of creating it. AddAlertLabel and
 * AddMoveIcons are public so that other templates can use the same parts.
 */
#include "ui/alerts/UIAlertTemplates.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertLevelUp.h"
#include "ui/alerts/UIAlertNumber.h"
#include "ui/alerts/UIAlertRewardInfo.h"
#include "ui/alerts/UIAlertSpriteManager.h"
#include "ui/alerts/UIAlertUnlock.h"
#include "ui/alerts/UIAlertWorkComplete.h"

#include <memory>

using namespace Platform;

namespace {

// Matches the default of UIAlertManager::alertTemplateResources; if the two differ, the manager
// looks for templates under another path. Names are appended directly, so the trailing slash is
// needed.
constexpr const char* kFolder = "UI/UIAlert/";

// What BuildFrame hands back to a builder beside the alert itself. These plain pointers own
// nothing and are meant for use while the builder runs; the lasting links are the Ref members of
// the alert.
struct Parts {
    UI::Widget* root = nullptr;
    SceneObject* content = nullptr;
    UI::Label* label = nullptr;
};

// The shared frame: an inactive root widget, a "Content" child the clips animate, the main
// label and a clip player that does not start by itself.
template <class Alert>
Alert* BuildFrame(SceneObject& root, Parts& parts, int width, int height, const char* enterClip = "AlertEnter")
{
    // Comes first, so that the parts are added to a root that is already inactive.
    root.SetActive(false);
    parts.root = root.AddComponent<UI::Widget>().get();
    parts.root->SetDimensions(width, height);
    parts.content = SceneObject::Create("Content", &root).get();
    // The label is 20 units narrower than the frame: a 350 wide alert gets a 330 wide label, 28
    // high for font size 24.
    parts.label = AddAlertLabel(*parts.content, "Label", Vec3::Zero(), width - 20, 24);
    ClipPlayer* player = root.AddComponent<ClipPlayer>().get();
    // The alert holds the player and both clips, so starting a clip is left to it; automatic play
    // would not wait for the alert's turn in the queue.
    player->playAutomatically = false;
    Alert* alert = root.AddComponent<Alert>().get();
    alert->animation = Ref<ClipPlayer>(player);
    alert->label = Ref<UI::Label>(parts.label);
    alert->uIWidget = Ref<UI::Widget>(parts.root);
    // Kept as floats beside the widget's integer size, and both must describe the same frame.
    alert->width = static_cast<float>(width);
    alert->height = static_cast<float>(height);
    // The enter clip can be chosen per template, while the exit clip is shared by all frames built
    // here. The default resolves to "UI/UIAlert/AlertEnter".
    alert->enterAnimation = AnimationClip::Load(std::string(kFolder) + enterClip);
    alert->exitAnimation = AnimationClip::Load(std::string(kFolder) + "AlertExit");
    return alert;
}

// Places the columns as fractions of the width, so one builder serves both row sizes. At width 600
// the info, reputation and score labels sit at x 90, 180 and 252 and the icons at -270; at width
// 400 they sit at 60, 120, 168 and -180. The label sizes do not scale. The row height doubles as
// the icon size, 40 or 28.
void BuildRewardInfo(SceneObject& root, int width, int height)
{
    Parts parts;
    auto* alert = BuildFrame<UIAlertRewardInfo>(root, parts, width, height);
    SceneObject& content = *parts.content;
    alert->infoLabel = Ref<UI::Label>(AddAlertLabel(content, "Info", Vec3(width * 0.15f, 0, 0), 80, 20));
    alert->reputationLabel = Ref<UI::Label>(AddAlertLabel(content, "Reputation", Vec3(width * 0.3f, 0, 0), 60, 20));
    alert->scoreLabel = Ref<UI::Label>(AddAlertLabel(content, "Score", Vec3(width * 0.42f, 0, 0), 80, 20));
    alert->uIAlertSpriteManager = Ref<UIAlertSpriteManager>(AddMoveIcons(content, -width * 0.45f, height));
}

} // namespace

UI::Label* AddAlertLabel(SceneObject& parent, const std::string& name, const Vec3& position, int width, int fontSize)
{
    auto object = SceneObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(position);
    UI::Label* label = object->AddComponent<UI::Label>().get();
    // The height leaves 4 units beyond the font size: size 20 gives a label 24 high.
    label->SetDimensions(width, fontSize + 4);
    label->SetFontSize(fontSize);
    return label;
}

UIAlertSpriteManager* AddMoveIcons(SceneObject& parent, float x, int size)
{
    auto icons = SceneObject::Create("Icons", &parent);
    icons->GetTransform().SetLocalPosition(Vec3(x, 0, 0));
    UIAlertSpriteManager* sprites = icons->AddComponent<UIAlertSpriteManager>().get();
    // Relies on the RewardType values running from 0 to kRewardTypeCount - 1 without gaps; a type
    // beyond that range would get no icon.
    for (int t = 0; t < kRewardTypeCount; ++t) {
        auto type = static_cast<RewardType>(t);
        // Object names come from ToString, for example "Icon_Drift", so renaming a type there
        // renames its icon object too.
        auto icon = SceneObject::Create(std::string("Icon_") + ToString(type), icons.get());
        icon->AddComponent<UI::Sprite>()->SetDimensions(size, size);
        // All icons start hidden because SetMoveSprite only activates the chosen one and never
        // hides the others.
        icon->SetActive(false);
        sprites->SetIcon(type, icon.get());
    }
    return sprites;
}

void RegisterUIAlertTemplates()
{
    // Used just to form the paths. The builders capture nothing, so they do not depend on this
    // local string after the function returns.
    std::string folder = kFolder;
    Resources::RegisterTemplate(folder + "UIAlertBasic", [](SceneObject& root) {
        Parts parts;
        BuildFrame<UIAlert>(root, parts, 350, 35);
    });
    Resources::RegisterTemplate(folder + "UIAlertAchievement", [](SceneObject& root) {
        Parts parts;
        BuildFrame<UIAlertAchievement>(root, parts, 420, 60);
    });
    Resources::RegisterTemplate(folder + "UIAlertRewardInfo", [](SceneObject& root) { BuildRewardInfo(root, 600, 40); });
    // The small row uses the same alert type and parts, which is why the manager can fill either
    // one with the same request.
    Resources::RegisterTemplate(folder + "UIAlertRewardInfoSmall", [](SceneObject& root) { BuildRewardInfo(root, 400, 28); });
    Resources::RegisterTemplate(folder + "UIAlertNumber", [](SceneObject& root) {
        Parts parts;
        BuildFrame<UIAlertNumber>(root, parts, 200, 40);
    });
    Resources::RegisterTemplate(folder + "UIAlertNumberSocial", [](SceneObject& root) {
        Parts parts;
        auto* alert = BuildFrame<UIAlertNumberSocial>(root, parts, 300, 48);
        // The main label carries the score here, so it moves right to x 90 and leaves room for the
        // name at -20 and the picture at -125.
        parts.label->GetTransform().SetLocalPosition(Vec3(90, 0, 0));
        alert->PlayerNameUILabel = Ref<UI::Label>(AddAlertLabel(*parts.content, "Name", Vec3(-20, 0, 0), 140, 20));
        auto picture = SceneObject::Create("Picture", parts.content);
        picture->GetTransform().SetLocalPosition(Vec3(-125, 0, 0));
        UI::TextureWidget* texture = picture->AddComponent<UI::TextureWidget>().get();
        texture->SetDimensions(44, 44);
        // Invisible until UIAlertNumberSocial::UpdateInfo sets a picture and raises the alpha to
        // 1; without a profile no blank square appears.
        texture->SetAlpha(0.0f);
        alert->PlayerPictureUITexture = Ref<UI::TextureWidget>(texture);
    });
    Resources::RegisterTemplate(folder + "UIAlertUnlock", [](SceneObject& root) {
        Parts parts;
        auto* alert = BuildFrame<UIAlertUnlock>(root, parts, 400, 96);
        parts.label->GetTransform().SetLocalPosition(Vec3(0, 30, 0));
        auto row = SceneObject::Create("Icons", parts.content);
        row->GetTransform().SetLocalPosition(Vec3(0, -12, 0));
        UI::Widget* rowWidget = row->AddComponent<UI::Widget>().get();
        // A starting size only: UIAlertUnlock::SetProperties sets the row width again from the
        // icons it lays out.
        rowWidget->SetDimensions(64, 64);
        // One sprite is enough, because the alert copies it under this same row for further names.
        // Its height of 64 becomes the height of all icons in the row.
        auto icon = SceneObject::Create("Icon", row.get());
        UI::Sprite* sprite = icon->AddComponent<UI::Sprite>().get();
        sprite->SetDimensions(64, 64);
        alert->uISpriteParentWidget = Ref<UI::Widget>(rowWidget);
        alert->uISprite = Ref<UI::Sprite>(sprite);
    });
    Resources::RegisterTemplate(folder + "UIAlertWorkComplete", [](SceneObject& root) {
        Parts parts;
        // The one template here with its own enter clip; it still leaves with the shared
        // "AlertExit".
        auto* alert = BuildFrame<UIAlertWorkComplete>(root, parts, 420, 80, "AlertWorkCompleteEnter");
        parts.label->GetTransform().SetLocalPosition(Vec3(60, 0, 0));
        auto row = SceneObject::Create("Icons", parts.content);
        row->GetTransform().SetLocalPosition(Vec3(-140, 0, 0));
        UI::Widget* rowWidget = row->AddComponent<UI::Widget>().get();
        rowWidget->SetDimensions(220, 64);
        // Car and item are separate sprites at x -60 and 60 within the row, each with its own
        // reference in the alert.
        auto car = SceneObject::Create("Car", row.get());
        car->GetTransform().SetLocalPosition(Vec3(-60, 0, 0));
        UI::Sprite* carSprite = car->AddComponent<UI::Sprite>().get();
        carSprite->SetDimensions(96, 64);
        auto item = SceneObject::Create("Item", row.get());
        item->GetTransform().SetLocalPosition(Vec3(60, 0, 0));
        UI::Sprite* itemSprite = item->AddComponent<UI::Sprite>().get();
        itemSprite->SetDimensions(96, 64);
        alert->uISpriteParentWidget = Ref<UI::Widget>(rowWidget);
        alert->carUISprite = Ref<UI::Sprite>(carSprite);
        alert->itemUISprite = Ref<UI::Sprite>(itemSprite);
        // Only the keys are stored, one per kind of order; no text is looked up while the template
        // is built.
        alert->orderCarKey = "WorkComplete_Car";
        alert->orderEngineKey = "WorkComplete_Engine";
        alert->orderSkinKey = "WorkComplete_Skin";
        alert->orderAlloyKey = "WorkComplete_Alloy";
        alert->orderEngineUpgradeKey = "WorkComplete_EngineUpgrade";
        alert->orderEngineRepairKey = "WorkComplete_EngineRepair";
    });
    Resources::RegisterTemplate(folder + "UIAlertLevelUp", [](SceneObject& root) {
        Parts parts;
        auto* alert = BuildFrame<UIAlertLevelUp>(root, parts, 380, 80);
        // The level number and the icon below share x -120, so they overlap, with the 60 wide
        // label inside the 72 wide icon's span.
        alert->levelUILabel = Ref<UI::Label>(AddAlertLabel(*parts.content, "Level", Vec3(-120, 0, 0), 60, 36));
        auto icon = SceneObject::Create("Icon", parts.content);
        icon->GetTransform().SetLocalPosition(Vec3(-120, 0, 0));
        UI::Sprite* sprite = icon->AddComponent<UI::Sprite>().get();
        sprite->SetDimensions(72, 72);
        alert->iconUISprite = Ref<UI::Sprite>(sprite);
        // Both names are stored, for the player and for the car, and the sprite itself gets none
        // here.
        alert->playerUISpriteName = "Icon_PlayerReputation";
        alert->carUISpriteName = "Icon_CarReputation";
    });
}
