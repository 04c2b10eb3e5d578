// vevozer: the game's main job. Until the game flow exists it runs demonstrations headless.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Demo.h"
#include "flow/GameLinks.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"

namespace {

void PrintUsage()
{
    std::puts("usage: vevozer [--data-dir DIR] [--image PNG] [--quiet] [command]\n"
              "commands:\n"
              "  drive   a scripted drive of a fresh profile's default car through its car control\n"
              "          (scripted controller input), with telemetry (default); writes a\n"
              "          top-down picture of its skid marks to --image, else <data folder>/drive.png\n"
              "  demo    a small engine demonstration scene run headless\n"
              "The data folder (saves, stored settings, replays) is --data-dir, else $VEVOZER_DATA_DIR,\n"
              "else $XDG_DATA_HOME/vevozer (~/.local/share/vevozer).");
}

} // namespace

int main(int argc, char** argv)
{
#ifndef NDEBUG
    Platform::Application::SetDebugBuild(true);
#endif
    Platform::Application::SetSystemMemoryMB(Platform::Application::DetectSystemMemoryMB());
    InstallGameLinks();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string command = "drive";
    std::string image;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--data-dir") {
            if (i + 1 >= args.size()) {
                std::fputs("vevozer: --data-dir needs a folder\n", stderr);
                return 2;
            }
            Platform::DataDirectory::Set(args[++i]);
        } else if (a.starts_with("--data-dir=")) {
            Platform::DataDirectory::Set(a.substr(11));
        } else if (a == "--image" && i + 1 < args.size()) {
            image = std::string(args[++i]);
        } else if (a == "--quiet") {
            Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
        } else if (a == "-h" || a == "--help") {
            PrintUsage();
            return 0;
        } else if (!a.starts_with("-")) {
            command = std::string(a);
        } else {
            std::fprintf(stderr, "vevozer: unknown option %.*s\n", static_cast<int>(a.size()), a.data());
            PrintUsage();
            return 2;
        }
    }

    if (command == "demo")
        return Vevozer::RunDemo(std::cout);
    if (command == "drive")
        return Vevozer::RunDrive(std::cout, image.empty() ? Platform::DataDirectory::DataPath("/drive.png") : image);
    std::fprintf(stderr, "vevozer: unknown command %s\n", command.c_str());
    PrintUsage();
    return 2;
}
