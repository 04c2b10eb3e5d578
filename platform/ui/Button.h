#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/ObjectMessage.h"
#include "platform/ui/PointerHandler.h"

#include <optional>
#include <vector>

namespace Platform::UI {

class Widget;

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// A clickable object: tints a widget by state and raises its click and press lists. A click
// is a release over the button's own object that stayed within the event camera's click
// threshold; a press dragged off the button is no click. The button is enabled while the
// component is enabled and the object's click box is enabled.
class Button : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(Button)
    Button() = default;
    Button(const Button& other);

    // The object whose widget shows the state colours; the button's own object when none.
    Ref<SceneObject> tweenTarget;
    Color hoverColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Color pressedColor{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Color disabledColor = Color::Gray();
    float duration = 0.2f; // of the colour change, unscaled seconds

    // Click listeners in order: append with Subscribe, remove with Unsubscribe, Clear empties.
    Event<> onClick;
    std::vector<ObjectMessage> clickMessages; // the same as data, kept by template copies
    Event<bool> onPress;

    bool IsEnabled() const;
    // Enables or disables the click box and shows the state.
    void SetButtonEnabled(bool enabled);
    ButtonState State() const { return m_state; }
    void SetState(ButtonState state, bool immediate);
    // The colour the target had when the button first saw it.
    Color DefaultColor();
    void SetDefaultColor(const Color& color);

    // The button whose click listeners are running, else null.
    static Button* Current();

    void RemapReferences(const CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnHover(bool over) override;
    void OnDragOver(SceneObject* dragged) override;
    void OnDragOut(SceneObject* dragged) override;

private:
    Widget* TargetWidget() const;
    Color ColorFor(ButtonState state);

    ButtonState m_state = ButtonState::Normal;
    std::optional<Color> m_defaultColor;
    bool m_pressed = false;
};

} // namespace Platform::UI
