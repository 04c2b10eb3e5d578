#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// The developer tools of the test scenes that need the game's cars, stores and cameras. The
// folder is built only where the debug tools are wanted (VEVOZER_DEBUG_TOOL_SCENES), and even
// there a tool acts only while the application runs as a debug build: one left in a scene
// switches itself off. None of the game's flow reaches them.
class DebugTool : public Platform::Component {
public:
    void OnCreate() override;

    // Whether this run lets the tools act.
    static bool Allowed();
    // DataDirectory + "/" + relative + extension, or none (logged) for an address that would
    // leave the data folder: empty, absolute, or stepping up with "..".
    static std::optional<std::string> InsideDataFolder(std::string_view relative, std::string_view extension);

protected:
    DebugTool() = default;
    DebugTool(const DebugTool&) = default;
    // Enabled and allowed.
    bool MayAct() const;
};
