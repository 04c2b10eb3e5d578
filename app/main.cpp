// vevozer: the game's main job. Until the game flow exists it runs demonstrations headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Demo.h"
#include "flow/GameStartup.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

void PrintUsage()
{
    std::puts("usage: vevozer [--data-dir DIR] [--image PNG] [--quiet] [command]\n"
              "commands:\n"
              "  drive   a scripted drive of a fresh profile's default car through its car control\n"
              "          (scripted controller input), with telemetry; writes a\n"
              "          top-down picture of its skid marks to --image, else <data folder>/drive.png\n"
              "  demo    a small engine demonstration scene run headless\n"
              "  play    the freestyle drive in a window (--seconds S, --screenshot PNG, --size WxH)\n"
              "  race    (default) a whole freestyle race headless: --arena LEVEL|ARENA, --car TYPE, --seconds S (60),\n"
              "          --script FILE (lines \"time steer throttle brake handbrake [gear]\"; without one a\n"
              "          demonstration driver); prints each banked move and a summary; --telemetry S prints\n"
              "          what the move detection reads every S seconds; --audio FILE writes its sound as a\n"
              "          wave file; --frames DIR also draws the race offscreen, a PNG every --every N\n"
              "          frames (10) at --size WxH (1280x720); without --arena, --script or --frames, a device\n"
              "          that has not done the tutorial races it first (--arena Tutorial runs it any time)\n"
              "  cars    every catalogue car driven stock on the flat: 0-100 km/h and top speed\n"
              "The data folder (saves, stored settings, replays) is --data-dir, else $VEVOZER_DATA_DIR,\n"
              "else $XDG_DATA_HOME/vevozer (~/.local/share/vevozer).");
}

} // namespace

int main(int argc, char** argv)
{
    // Data assets beside the executable (installed or moved builds), else the source folder's;
    // set before start-up, which reads the content from them.
    if (auto assets = Platform::FindAssetsNear(Platform::ExecutablePath())) {
        Platform::Resources::SetAssetsDirectory(*assets);
        Platform::Log::Info("[Vevozer] Data assets from " + *assets);
    }
    StartGame();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string command = "race";
    std::string image;
    Vevozer::FramesOptions race;
    Vevozer::PlayOptions play;
    RaceOptions headless;
    auto number = [](std::string_view text) { return std::atof(std::string(text).c_str()); };
    auto size = [&](std::string_view text) {
        int w = 0, h = 0;
        if (std::sscanf(std::string(text).c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
            race.width = play.width = w;
            race.height = play.height = h;
        }
    };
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
        } else if (a == "--frames" && i + 1 < args.size()) {
            race.framesDirectory = std::string(args[++i]);
        } else if (a == "--every" && i + 1 < args.size()) {
            race.every = std::max(1, static_cast<int>(number(args[++i])));
        } else if (a == "--seconds" && i + 1 < args.size()) {
            play.seconds = headless.seconds = static_cast<float>(std::max(0.0, number(args[++i])));
        } else if (a == "--audio" && i + 1 < args.size()) {
            headless.audioPath = std::string(args[++i]);
        } else if (a == "--telemetry" && i + 1 < args.size()) {
            headless.telemetry = static_cast<float>(std::max(0.0, number(args[++i])));
        } else if (a == "--arena" && i + 1 < args.size()) {
            headless.arena = std::string(args[++i]);
        } else if (a == "--car" && i + 1 < args.size()) {
            headless.car = std::string(args[++i]);
        } else if (a == "--script" && i + 1 < args.size()) {
            headless.scriptPath = std::string(args[++i]);
        } else if (a == "--screenshot" && i + 1 < args.size()) {
            play.screenshot = std::string(args[++i]);
        } else if (a == "--size" && i + 1 < args.size()) {
            size(args[++i]);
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
    if (command == "play")
        return Vevozer::RunPlay(std::cout, play);
    if (command == "race") {
        if (race.framesDirectory.empty()) {
            headless.startUp = true;
            return RunRaceCommand(std::cout, headless);
        }
        return Vevozer::RunRaceFrames(std::cout, race, headless);
    }
    if (command == "cars")
        return Vevozer::RunCars(std::cout);
    if (command == "drive")
        return Vevozer::RunDrive(std::cout, image.empty() ? Platform::DataDirectory::DataPath("/drive.png") : image);
    std::fprintf(stderr, "vevozer: unknown command %s\n", command.c_str());
    PrintUsage();
    return 2;
}
