#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"

#include <queue>
#include <string>
#include <vector>

// A pool of short-lived label copies that "punch" out of a number: each shows a text and
// plays its animation's default clip, then goes back to the pool. Texts beyond the pool wait
// in a queue, or grow the pool when it may grow.
class UILabelPunch : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILabelPunch)
    UILabelPunch() = default;
    UILabelPunch(const UILabelPunch& other);

    // The object copied into the pool: a label and a clip player whose default clip punches.
    Platform::Ref<Platform::SceneObject> templateObject;
    int poolSize = 5;
    bool dynamicPoolSize = false;
    int poolSizeIncrement = 5;
    std::vector<Platform::Ref<Platform::SceneObject>> pool;
    std::queue<std::string> queue;
    std::queue<Platform::Color> colorQueue;
    int currentIndex = -1;
    int activeCount = 0;
    bool debug = false;

    void Punch(const std::string& text) { Punch(text, Platform::Color::White()); }
    void Punch(const std::string& text, const Platform::Color& textColor);
    // Hides every pooled label at once; queued texts stay and show from the next frame.
    void ResetUILabelPunch();

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void AddToPool(int count);
    void Show(const std::string& text, const Platform::Color& color);
    Platform::Routine WatchAnimation(Platform::Ref<Platform::SceneObject> object);
    void Inform(const std::string& text) const;
};
