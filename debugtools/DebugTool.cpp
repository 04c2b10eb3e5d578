/*
 * Keeps debug tools idle outside debug builds and confines their file addresses to the data
 * folder. OnCreate switches a tool off once, while MayAct asks again on each use, so enabling it
 * later does not get round the build test.
 */
#include "debugtools/DebugTool.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

void DebugTool::OnCreate()
{
    if (Allowed())
        return;
    Platform::Log::Warning("[DebugTools] " + TypeName() + " on " + Object().Name() +
                               " is a debug tool and stays off outside debug runs",
                           &Object());
    SetEnabled(false);
}

bool DebugTool::Allowed() { return Platform::Application::IsDebugBuild(); }

bool DebugTool::MayAct() const { return Enabled() && Allowed(); }

std::optional<std::string> DebugTool::InsideDataFolder(std::string_view relative, std::string_view extension)
{
    namespace fs = std::filesystem;
    const fs::path path(relative);
    bool escapes = relative.empty() || path.has_root_path() || path.has_root_name();
    // Whole path parts are compared: "a..b" passes, while "a/../b" is refused although it would
    // end up inside the folder.
    for (const fs::path& part : path)
        escapes = escapes || part == "..";
    if (escapes) {
        Platform::Log::Error("[DebugTools] \"" + std::string(relative) + "\" is not a place inside the data folder");
        return std::nullopt;
    }
    return Platform::DataDirectory::Path() + "/" + std::string(relative) + std::string(extension);
}
