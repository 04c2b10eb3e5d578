/*
 * Small developer components: a hot key base, a text line, a log list, a frame counter and a few
 * click or per-frame helpers. Widgets are held as Ref handles, resolved at each use and skipped
 * when empty; RemapReferences passes the handles through the clone map. The log list has the
 * longest path: enabling it registers a log listener, each line goes to Add, and Add copies the
 * template label, trims the list and may start a scroll routine. Disabling it removes the listener
 * and stops the routines.
 */
#include "core/debug/DebugPanels.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Markup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/canvas/CanvasGroup.h"

using Platform::SceneObject;

// ---- FunctionTester ---------------------------------------------------------------------

void FunctionTester::OnUpdate()
{
    if (Platform::Input::GetKeyDown(hotKey))
        Execute();
}

// ---- UIDebug ----------------------------------------------------------------------------

namespace {
Platform::Ref<UIDebug>& DebugInstance() { return Platform::PerEngineValue<UIDebug, Platform::Ref<UIDebug>>(); }
} // namespace

UIDebug::UIDebug(const UIDebug& other) : Component(other), label(other.label), m_text(other.m_text) {}

UIDebug* UIDebug::Instance() { return DebugInstance().Get(); }

void UIDebug::RemapReferences(const Platform::CloneMap& map) { label = map.Remap(label); }

void UIDebug::OnCreate()
{
    // Overwrites the slot, so the UIDebug created last is the one Instance returns.
    DebugInstance() = this;
    if (!label)
        label = Object().GetComponent<Platform::UI::Label>();
}

void UIDebug::SetText(std::string text)
{
    // Stored even when there is no label, so Text() still returns it.
    m_text = std::move(text);
    if (auto* l = label.Get())
        l->SetText(m_text);
}

// ---- UILogs -----------------------------------------------------------------------------

UILogs::UILogs(const UILogs& other)
    : Component(other), MaxLogCount(other.MaxLogCount), ScrollRect(other.ScrollRect), TextRef(other.TextRef),
      ScrollLock(other.ScrollLock)
{
}

// The copy constructor leaves out Logs and m_listener, so a clone starts with an empty list and
// registers its own listener when enabled.
void UILogs::RemapReferences(const Platform::CloneMap& map)
{
    ScrollRect = map.Remap(ScrollRect);
    TextRef = map.Remap(TextRef);
}

void UILogs::OnEnable()
{
    // The callback holds a Ref instead of a bare this, and drops the line when the Ref no longer
    // resolves.
    Platform::Ref<UILogs> self(this);
    m_listener = Platform::Log::AddListener([self](const Platform::LogEntry& entry) {
        if (UILogs* logs = self.Get())
            logs->Add(entry.text, entry.stackTrace);
    });
}

void UILogs::OnDisable()
{
    // -1 stands for no listener, so a repeated call removes nothing.
    if (m_listener >= 0)
        Platform::Log::RemoveListener(m_listener);
    m_listener = -1;
    StopAllRoutines();
}

// Adds first and trims afterwards: with a limit of 50, the 51st entry pushes out the oldest. A
// limit of zero or less removes the new entry as well.
void UILogs::Add(const std::string& text, const std::string& stackTrace)
{
    Platform::UI::Label* reference = TextRef.Get();
    // Lines written while an entry is made (by the copy itself) are not listed again.
    if (reference == nullptr || m_adding)
        return;
    // Raised before the copy is made, because instantiating may itself log and lead back into this
    // method through the listener.
    m_adding = true;
    SceneObject& original = reference->Object();
    std::shared_ptr<SceneObject> entry = SceneObject::Instantiate(original, original.ParentObject());
    if (entry) {
        // Lets an inactive template still give a visible entry.
        entry->SetActive(true);
        if (auto* label = entry->GetComponent<Platform::UI::Label>()) {
            // Without a line break, find returns npos and the whole trace is taken.
            const std::string firstLine = stackTrace.substr(0, stackTrace.find('\n'));
            // Log text is outside text: shown as it is, never read as markup.
            label->SetText(Platform::UI::Markup::Escape(text + "\n" + firstLine));
        }
        Logs.emplace_back(entry.get());
    }
    const std::size_t keep = MaxLogCount > 0 ? static_cast<std::size_t>(MaxLogCount) : 0;
    while (Logs.size() > keep) {
        if (SceneObject* oldest = Logs.front().Get())
            SceneObject::Destroy(oldest);
        // Erased even when the object is already gone, otherwise the loop would not end.
        Logs.erase(Logs.begin());
    }
    if (ScrollLock && Object().ActiveInHierarchy())
        StartRoutine(ScrollToBottom());
    m_adding = false;
}

Platform::Routine UILogs::ScrollToBottom()
{
    // The view is looked up after the wait, since it may disappear in between.
    co_await Platform::Wait::NextFrame();
    if (auto* view = ScrollRect.Get())
        view->SetDragAmount(0.0f, 1.0f);
}

void UILogs::ClearLogs()
{
    for (const auto& entry : Logs)
        if (SceneObject* object = entry.Get())
            SceneObject::Destroy(object);
    Logs.clear();
}

// ---- UIFramesPerSecond ------------------------------------------------------------------

UIFramesPerSecond::UIFramesPerSecond(const UIFramesPerSecond& other)
    : Component(other), label(other.label), updateEveryNthFrame(other.updateEveryNthFrame)
{
}

void UIFramesPerSecond::RemapReferences(const Platform::CloneMap& map) { label = map.Remap(label); }

void UIFramesPerSecond::OnCreate()
{
    if (!label)
        label = Object().GetComponent<Platform::UI::Label>();
    if (!label)
        Platform::Log::Warning("[UIFramesPerSecond] no label found on " + Object().Name(), &Object());
}

void UIFramesPerSecond::OnUpdate()
{
    // Unscaled: a paused game still shows how fast it draws.
    const float dt = Platform::Time::UnscaledDeltaTime();
    // Averages the rates of single frames, not frames over total time: frames of 0.01 and 0.03
    // seconds give 100 and 33.3, shown as 67, where the other way gives 50. A frame with zero time
    // adds nothing to the sum but is still counted.
    if (dt > 0.0f)
        m_sum += 1.0f / dt;
    // Incremented before the test, so the division below is by at least 1 even if the interval is
    // zero or negative.
    if (++m_frames < updateEveryNthFrame)
        return;
    if (auto* l = label.Get())
        l->SetText("FPS: " + std::to_string(Platform::CeilToInt(m_sum / static_cast<float>(m_frames))));
    // Clamped only after a round ends, so an interval set out of range applies to one round first.
    updateEveryNthFrame = Platform::Clamp(updateEveryNthFrame, 1, 999);
    m_sum = 0.0f;
    m_frames = 0;
}

// ---- ToggleLogs, LookAt, TargetFPS, LevelChangeButton -----------------------------------

ToggleLogs::ToggleLogs(const ToggleLogs& other) : Component(other), PointerHandler(other), CanvasGroup(other.CanvasGroup)
{
}

void ToggleLogs::RemapReferences(const Platform::CloneMap& map) { CanvasGroup = map.Remap(CanvasGroup); }

void ToggleLogs::OnClick()
{
    // Alpha is the only state kept: 0.3 counts as hidden and goes to 1, while 0.5 counts as shown
    // and goes to 0.
    if (auto* group = CanvasGroup.Get())
        group->alpha = group->alpha < 0.5f ? 1.0f : 0.0f;
}

LookAt::LookAt(const LookAt& other) : Component(other), target(other.target) {}

void LookAt::RemapReferences(const Platform::CloneMap& map) { target = map.Remap(target); }

void LookAt::OnUpdate()
{
    // Without a target the transform is left as it is.
    if (SceneObject* t = target.Get())
        GetTransform().LookAt(t->GetTransform().Position());
}

// Set again on each update, so a cap set elsewhere does not last.
void TargetFPS::OnUpdate() { Platform::Application::SetTargetFrameRate(20000); }

void LevelChangeButton::OnClick()
{
    // Nothing here clears the flag, and the default copy carries it along, so a clone of a clicked
    // button ignores clicks too.
    if (bSpamProtect)
        return;
    bSpamProtect = true;
    Platform::Scenes::Load(strTargetLevel);
}
