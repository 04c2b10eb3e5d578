#include "ui/numbers/UILabelPunch.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

using namespace Platform;

UILabelPunch::UILabelPunch(const UILabelPunch& other)
    : Component(other), templateObject(other.templateObject), poolSize(other.poolSize),
      dynamicPoolSize(other.dynamicPoolSize), poolSizeIncrement(other.poolSizeIncrement), debug(other.debug)
{
}

void UILabelPunch::Inform(const std::string& text) const { Log::Info("[UILabelPunch] " + text, &Object()); }

void UILabelPunch::OnStart()
{
    if (!templateObject) {
        Log::Warning("[UILabelPunch] No label template to fill the pool of '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    AddToPool(poolSize);
}

void UILabelPunch::AddToPool(int count)
{
    SceneObject* original = templateObject.Get();
    if (!original) return;
    for (int i = 0; i < count; ++i) {
        auto copy = SceneObject::Instantiate(*original, &Object());
        if (!copy) continue;
        copy->SetActive(false);
        pool.emplace_back(copy.get());
    }
}

void UILabelPunch::Punch(const std::string& text, const Color& textColor)
{
    if (activeCount >= poolSize) {
        if (!dynamicPoolSize) {
            if (debug) Inform("Pool is empty adding to queue.");
            queue.push(text);
            colorQueue.push(textColor);
            return;
        }
        poolSize += poolSizeIncrement;
        AddToPool(poolSizeIncrement);
        if (debug) Inform("Increased pool size to " + std::to_string(poolSize) + ".");
    }
    Show(text, textColor);
}

void UILabelPunch::OnUpdate()
{
    if (dynamicPoolSize || queue.empty() || activeCount >= poolSize) return;
    std::string text = std::move(queue.front());
    queue.pop();
    Color color = colorQueue.empty() ? Color::White() : colorQueue.front();
    if (!colorQueue.empty()) colorQueue.pop();
    Show(text, color);
}

void UILabelPunch::Show(const std::string& text, const Color& color)
{
    if (pool.empty() || poolSize <= 0) return;
    if (debug) Inform("Showing label.");
    currentIndex = currentIndex + 1 >= poolSize ? 0 : currentIndex + 1;
    if (currentIndex >= static_cast<int>(pool.size())) currentIndex = 0;
    SceneObject* object = pool[static_cast<std::size_t>(currentIndex)].Get();
    if (!object) return;
    if (auto* label = object->GetComponentInChildren<UI::Label>(true)) {
        label->SetText(text);
        label->SetColor(color);
    }
    object->SetActive(true);
    if (auto* player = object->GetComponent<ClipPlayer>()) player->Play();
    StartRoutine(WatchAnimation(Ref<SceneObject>(object)));
    ++activeCount;
}

Routine UILabelPunch::WatchAnimation(Ref<SceneObject> object)
{
    while (true) {
        co_await Wait::NextFrame();
        SceneObject* o = object.Get();
        ClipPlayer* player = o ? o->GetComponent<ClipPlayer>() : nullptr;
        if (!player || !player->IsPlaying()) break;
    }
    if (SceneObject* o = object.Get()) o->SetActive(false);
    --activeCount;
}

void UILabelPunch::ResetUILabelPunch()
{
    StopAllRoutines();
    for (const auto& entry : pool) {
        SceneObject* object = entry.Get();
        if (!object) continue;
        if (auto* player = object->GetComponent<ClipPlayer>()) player->Stop();
        if (auto* label = object->GetComponentInChildren<UI::Label>(true)) {
            label->SetText("");
            label->SetAlpha(0.0f);
        }
        object->SetActive(false);
    }
    activeCount = 0;
}

void UILabelPunch::RemapReferences(const CloneMap& map)
{
    templateObject = map.Remap(templateObject);
}
