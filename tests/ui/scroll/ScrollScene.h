#pragma once

#include "../widgets/UiTestScene.h"
#include "platform/engine/Log.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"
#include "platform/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

// The UI test scene (an 800 x 600 screen, a pixel to a world unit) with a list: a 400 x 100
// window at the screen centre over ten 100-wide items (item i at x = -150 + 100 i in the view),
// each draggable. Frames are 0.1 s.
class ScrollScene : public UiTestScene {
protected:
    // The list along x (or y when vertical); returns the view object.
    Platform::SceneObject* BuildList(bool vertical = false, int count = 10)
    {
        view = Platform::SceneObject::Create("List", root.get());
        view->SetActive(false);
        view->GetTransform().SetLocalPosition({400, 300, 0});
        clip = view->AddComponent<Platform::UI::Panel>().get();
        clip->clipping = Platform::UI::Clipping::SoftClip;
        clip->SetBaseClipRegion(vertical ? Platform::Vec4{0, 0, 100, 400} : Platform::Vec4{0, 0, 400, 100});
        scroll = view->AddComponent<Platform::UI::ScrollView>().get();
        scroll->movement = vertical ? Platform::UI::ScrollMovement::Vertical : Platform::UI::ScrollMovement::Horizontal;
        items.clear();
        for (int i = 0; i < count; ++i) {
            auto item = Platform::SceneObject::Create("Item" + std::to_string(i), view.get());
            float along = -150.0f + 100.0f * static_cast<float>(i);
            item->GetTransform().SetLocalPosition(vertical ? Platform::Vec3(0, -along, 0) : Platform::Vec3(along, 0, 0));
            item->AddComponent<Platform::UI::Widget>()->SetDimensions(100, 100);
            item->AddComponent<Platform::UI::BoxCollider2D>()->size = Platform::Vec2(100, 100);
            item->AddComponent<Platform::UI::DragScrollView>();
            items.push_back(item.get());
        }
        target = Platform::SceneObject::Create("Target", root.get());
        target->GetTransform().SetPosition({400, 300, 0});
        return view.get();
    }

    float WorldX(int item) const { return items[static_cast<std::size_t>(item)]->GetTransform().Position().x; }
    float WorldY(int item) const { return items[static_cast<std::size_t>(item)]->GetTransform().Position().y; }

    // A swipe in four moves unless told otherwise.
    void Swipe(const Platform::Vec2& from, const Platform::Vec2& to, int steps = 4)
    {
        UiTestScene::Swipe(from, to, steps);
    }

    std::shared_ptr<Platform::SceneObject> view;
    std::shared_ptr<Platform::SceneObject> target;
    Platform::UI::Panel* clip = nullptr;
    Platform::UI::ScrollView* scroll = nullptr;
    std::vector<Platform::SceneObject*> items;
};
