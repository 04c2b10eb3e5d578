/*
 * Answers permission checks from preset results and counts the checks, prompts and settings
 * visits. Check settles the result during the call, then delivers it by a post to the running
 * engine or, without one, directly. The state is one per process, so answers and counts carry over
 * from one engine to the next until Reset.
 */
#include "platform/services/Permissions.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

// A fact of the device, shared by every engine of the process.
struct Device {
    Permissions::Result answer = Permissions::Result::Granted;
    Permissions::Result promptAnswer = Permissions::Result::Granted;
    int checks = 0;
    int prompts = 0;
    int settings = 0;
};

Device& State()
{
    static Device device;
    return device;
}

} // namespace

void Permissions::Check(std::string_view permission, bool prompt, std::function<void(Result)> onResult)
{
    Device& d = State();
    ++d.checks;
    Result result = d.answer;
    // With answer Denied and promptAnswer Granted, a prompting check reports Granted but leaves
    // d.answer at Denied, so a later check without a prompt still reports Denied.
    if (prompt && result != Result::Granted) {
        ++d.prompts;
        result = d.promptAnswer;
    }
    Log::Info("[Permissions] " + std::string(permission) + ": " + std::string(ToString(result)));
    // A check without a callback has been counted and logged by now; only the delivery is skipped.
    if (!onResult) return;
    if (Engine* engine = Engine::Current())
        engine->Post([onResult = std::move(onResult), result] { onResult(result); });
    else
        onResult(result);
}

void Permissions::OpenAppSettings()
{
    ++State().settings;
    Log::Info("[Permissions] opening the app's settings");
}

void Permissions::SetAnswer(Result answer) { State().answer = answer; }
void Permissions::SetPromptAnswer(Result answer) { State().promptAnswer = answer; }
int Permissions::CheckCount() { return State().checks; }
int Permissions::PromptCount() { return State().prompts; }
int Permissions::SettingsOpened() { return State().settings; }
void Permissions::Reset() { State() = Device{}; }

std::string_view ToString(Permissions::Result result)
{
    switch (result) {
    case Permissions::Result::Granted: return "granted";
    case Permissions::Result::Denied: return "denied";
    case Permissions::Result::DeniedNeverAsk: return "denied, never ask again";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

} // namespace Platform
