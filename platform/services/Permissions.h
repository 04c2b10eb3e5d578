#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// The device's runtime permissions (the storage permission the first scene asks for). On this
// platform every permission is granted; tests choose another answer. Answers come on the main
// loop at the next frame start (at once when no engine runs).
class Permissions {
public:
    enum class Result { Granted, Denied, DeniedNeverAsk };

    static constexpr const char* kWriteExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

    // Whether the permission is held; with prompt, the player is asked when it is not.
    static void Check(std::string_view permission, bool prompt, std::function<void(Result)> onResult);
    // Opens the app's page of the system settings (counted here).
    static void OpenAppSettings();

    // ---- Test controls ----
    // The answer of later checks; a prompt turns Denied into the answer set for prompts.
    static void SetAnswer(Result answer);
    static void SetPromptAnswer(Result answer);
    static int CheckCount();
    static int PromptCount();
    static int SettingsOpened();
    // Everything granted, counts at 0.
    static void Reset();
};

std::string_view ToString(Permissions::Result result);

} // namespace Platform
