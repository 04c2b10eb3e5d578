/*
 * Keeps the tutorial panel and exit event in one per-engine record; both accessors return
 * references into it, so callers change it in place.
 */
#include "scoring/race/TutorialPrompt.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Panel.h"

namespace {
struct Shared {
    Platform::Ref<Platform::UI::Panel> panel;
    Platform::Event<> exit;
};
} // namespace

Platform::Ref<Platform::UI::Panel>& TutorialPrompt::ActiveTutorialPanel() { return Platform::PerEngine<Shared>().panel; }

Platform::Event<>& TutorialPrompt::OnTutorialExit() { return Platform::PerEngine<Shared>().exit; }
