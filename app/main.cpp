// vevozer: the game's main job. Until the game flow exists it runs demonstrations headless.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/Demo.h"
#include "flow/GameStartup.h"
#include "flow/OnlineStartup.h"
#include "flow/StartupFlow.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

void PrintUsage()
{
    std::puts("usage: vevozer [--data-dir DIR] [--quiet] [command] [options]\n"
              "commands:\n"
              "  drive   a scripted drive of a fresh profile's default car through its car control\n"
              "          (scripted controller input), with telemetry; writes a\n"
              "          top-down picture of its skid marks to --image PNG, else <data folder>/drive.png\n"
              "  demo    a small engine demonstration scene run headless\n"
              "  play    the freestyle drive in a window (--seconds S, --screenshot PNG, --size WxH)\n"
              "  race    (default) a whole freestyle race headless: --arena LEVEL|ARENA, --car TYPE, --seconds S (60),\n"
              "          --script FILE (lines \"time steer throttle brake handbrake [gear]\"; without one a\n"
              "          demonstration driver); prints each banked move and a summary; --telemetry S prints\n"
              "          what the move detection reads every S seconds; --audio FILE writes its sound as a\n"
              "          wave file; --frames DIR also draws the race offscreen, a PNG every --every N\n"
              "          frames (10) at --size WxH (1280x720), --sheet PNG all of them on one picture, --look boxes the\n"
              "          arena and car as plain boxes instead of their models (models); without --arena, --script or --frames, a device\n"
              "          that has not done the tutorial races it first (--arena Tutorial runs it any time)\n"
              "  cars    every catalogue car driven stock on the flat: 0-100 km/h and top speed\n"
              "  flow    the start-up headless, printing each state: the permission step, the intro, the save,\n"
              "          the tutorial race on a device that has not done it, the main menu; --until STATE ends\n"
              "          the run there, as a start that dies there would; --seconds S (120) the longest run\n"
              "--quiet keeps the log's information lines off the console (warnings and errors stay).\n"
              "race and play go online: the backend runs in this process on loopback with its database in the\n"
              "data folder; --server URL (or $VEVOZER_SERVER) plays against a vevozer-server, --server off offline.\n"
              "The data folder (saves, stored settings, replays) is --data-dir, else $VEVOZER_DATA_DIR,\n"
              "else $XDG_DATA_HOME/vevozer (~/.local/share/vevozer).");
}

// The options each command takes besides --data-dir and --quiet; each takes a value.
struct Command {
    // Views of string literals, which live as long as the program.
    std::string_view name;
    std::vector<std::string_view> options;
};
// The table is built on the first call and the same vector is returned each time, so begin() and
// end() taken from separate calls belong together.
const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"race", {"--arena", "--car", "--seconds", "--script", "--telemetry", "--audio", "--frames", "--every", "--size", "--sheet", "--look", "--server"}},
        {"play", {"--seconds", "--screenshot", "--size", "--server"}},
        {"drive", {"--image"}},
        {"demo", {}},
        {"cars", {}},
        {"flow", {"--until", "--seconds"}},
    };
    return commands;
}

// Longer runs than a day are a typing slip; the frame counts stay far inside an int.
constexpr double kMaxSeconds = 86400.0;
// Must stay within an int: main narrows the result of Count to one.
constexpr long kMaxEvery = 1000000;
constexpr int kMaxSide = 8192;

// Thrown by the parsing functions for bad input and caught in main, which adds the program name,
// points to --help and exits with 2.
struct Refusal {
    std::string text;
};

// A decimal number, whole text, finite, within (low, high].
double Seconds(std::string_view option, std::string_view text)
{
    double value = 0.0;
    // from_chars skips no spaces and takes no leading plus, so " 5" and "+5" are refused. "5s"
    // stops at the s and fails the end test, and "inf" parses but fails the finite test.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0 || value > kMaxSeconds)
        throw Refusal{std::string(option) + " needs a number of seconds above 0 and at most 86400, not \"" + std::string(text) + "\""};
    return value;
}

// Whole text again, from 1 to kMaxEvery: "10.5" stops at the dot and is refused, and so is 0,
// since a picture every 0 frames has no meaning.
long Count(std::string_view option, std::string_view text)
{
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxEvery)
        throw Refusal{std::string(option) + " needs a whole number from 1 to 1000000, not \"" + std::string(text) + "\""};
    return value;
}

// Splits at the first x, and each side must be a whole number from 1 to kMaxSide. "1280x720" gives
// 1280 and 720; "1280x720x2" leaves "720x2" for the height, whose parse stops at the second x, so
// it is refused.
std::pair<int, int> Size(std::string_view text)
{
    auto refuse = [&] { return Refusal{"--size needs WIDTHxHEIGHT, each 1 to 8192, not \"" + std::string(text) + "\""}; };
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) throw refuse();
    int w = 0, h = 0;
    std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
    auto a = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    auto b = std::from_chars(hs.data(), hs.data() + hs.size(), h);
    if (ws.empty() || hs.empty() || a.ec != std::errc() || a.ptr != ws.data() + ws.size() || b.ec != std::errc() ||
        b.ptr != hs.data() + hs.size() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        throw refuse();
    return {w, h};
}

// Whether a file can be made in `folder` (made if missing); the reason when not.
std::optional<std::string> CannotWriteIn(const std::string& folder)
{
    // The error_code forms report a failure as a value, so it comes back to main as a reason
    // instead of an exception. A folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return std::string("not a folder");
    // The process id keeps two runs that share a data folder from using the same probe file.
    const std::string probe = folder + "/.vevozer-write-check-" + std::to_string(::getpid());
    {
        // A real write is tried because the folder's existence says nothing about the right to
        // write in it. The flush pushes the byte out of the stream's buffer, so a failed write
        // shows here, and the inner block closes the file before it is removed.
        std::ofstream file(probe, std::ios::binary);
        if (!file || !(file << 'x') || !file.flush()) return std::string("cannot create files there");
    }
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

// The command line: one command word and its options, each given once.
struct CommandLine {
    std::string command = "race";
    // Tells a typed command from the default, so that a second word is refused even when the first
    // one was "race".
    bool commandGiven = false;
    // Option names with their dashes, mapped to their text. std::less<> lets a lookup take a plain
    // string or a view without building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    bool quiet = false;
    bool help = false;
};

// Splits the arguments into a command, flags and option values, and throws a Refusal for the first
// one it cannot place. It accepts an option that any command takes, because the command word may
// come later, as in "--seconds 5 play"; CheckOptionsOf then holds the options against the final
// command.
CommandLine Parse(const std::vector<std::string_view>& args)
{
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "-h" || a == "--help") {
            line.help = true;
            continue;
        }
        if (a == "--quiet") {
            line.quiet = true;
            continue;
        }
        // Any argument without a leading dash is a command word, an empty one included; whether
        // such a command exists is settled in CheckOptionsOf.
        if (!a.starts_with("-")) {
            if (line.commandGiven)
                throw Refusal{"one command at a time (" + line.command + " and " + std::string(a) + ")"};
            line.command = std::string(a);
            line.commandGiven = true;
            continue;
        }
        std::string name(a), value;
        bool hasValue = false;
        // Splits at the first equals sign only, so the value may contain more of them:
        // "--audio=a=b.wav" names the file a=b.wav.
        if (std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
            name = std::string(a.substr(0, eq));
            value = std::string(a.substr(eq + 1));
            hasValue = true;
        }
        // Belongs to no command's list because all of them accept it; CheckOptionsOf passes over
        // it for the same reason.
        bool known = name == "--data-dir";
        for (const Command& c : Commands())
            known = known || std::find(c.options.begin(), c.options.end(), name) != c.options.end();
        if (!known) throw Refusal{"unknown option " + name};
        if (!hasValue) {
            if (i + 1 >= args.size()) throw Refusal{name + " needs a value"};
            // Takes the next argument as it stands, so a value may begin with a dash. Advancing i
            // keeps the loop from reading the value again as an argument of its own.
            value = std::string(args[++i]);
        }
        // Covers both spellings, "--image=" and an empty argument after --image. Later code can
        // therefore read an empty string as "not given".
        if (value.empty()) throw Refusal{name + " needs a value"};
        // emplace leaves an existing entry alone and reports that nothing was inserted, which is
        // how a repeat is noticed.
        if (!line.values.emplace(name, value).second) throw Refusal{name + " is given twice"};
    }
    return line;
}

// Each option the command does not take is refused, naming those it takes.
void CheckOptionsOf(const CommandLine& line)
{
    // Looks up the command by its exact name. The default "race" goes through here as well, so its
    // options are checked even when no command word was typed.
    auto command = std::find_if(Commands().begin(), Commands().end(), [&](const Command& c) { return c.name == line.command; });
    if (command == Commands().end()) throw Refusal{"unknown command " + line.command};
    for (const auto& [name, value] : line.values) {
        if (name == "--data-dir") continue;
        if (std::find(command->options.begin(), command->options.end(), name) != command->options.end()) continue;
        std::string takes;
        for (std::string_view o : command->options) takes += (takes.empty() ? "" : ", ") + std::string(o);
        throw Refusal{line.command + " does not take " + name + " (" + (takes.empty() ? "it takes no options" : "it takes " + takes) + ")"};
    }
    // These four fill only the frames options, which the race without --frames never receives, so
    // they would be dropped without a word.
    if (line.command == "race" && !line.values.contains("--frames"))
        for (const char* framesOnly : {"--every", "--size", "--sheet", "--look"})
            if (line.values.contains(framesOnly)) throw Refusal{std::string(framesOnly) + " sets how frames are drawn: it needs --frames DIR"};
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    CommandLine line;
    // A race has two sets of options: this one for the drawing and `headless` for the race itself.
    // With --frames both are passed on, otherwise only the second.
    Vevozer::FramesOptions race;
    Vevozer::PlayOptions play;
    RaceOptions headless;
    std::string image;
    StartupFlowOptions flow;
    OnlineOptions online;
    // An empty variable counts as unset. It is read before the command line, so --server replaces
    // it.
    if (const char* server = std::getenv("VEVOZER_SERVER"); server && *server) online.serverUrl = server;
    try {
        line = Parse(args);
        // Help is answered before the options are held against the command, so "demo --seconds 5
        // --help" prints the usage. An option unknown to all commands has already been refused in
        // Parse.
        if (line.help) {
            PrintUsage();
            return 0;
        }
        CheckOptionsOf(line);
        const auto& v = line.values;
        // Points into line.values, or is null when the option was not given, which leaves the
        // default of the options struct in place.
        auto get = [&](const char* name) -> const std::string* {
            auto it = v.find(name);
            return it == v.end() ? nullptr : &it->second;
        };
        // One value fills all three structs, since just the struct of the chosen command is used
        // later. Commands without --seconds have been refused by now.
        if (auto* s = get("--seconds")) play.seconds = headless.seconds = flow.seconds = static_cast<float>(Seconds("--seconds", *s));
        if (auto* s = get("--until")) flow.until = *s;
        if (auto* s = get("--telemetry")) headless.telemetry = static_cast<float>(Seconds("--telemetry", *s));
        // Count's upper limit makes this narrowing lossless.
        if (auto* s = get("--every")) race.every = static_cast<int>(Count("--every", *s));
        if (auto* s = get("--size")) {
            auto [w, h] = Size(*s);
            race.width = play.width = w;
            race.height = play.height = h;
        }
        if (auto* s = get("--frames")) race.framesDirectory = *s;
        if (auto* s = get("--sheet")) race.contactSheet = *s;
        if (auto* s = get("--look")) {
            if (*s != "models" && *s != "boxes") throw Refusal{"--look is models or boxes, not \"" + *s + "\""};
            race.models = *s == "models";
        }
        if (auto* s = get("--audio")) headless.audioPath = *s;
        if (auto* s = get("--arena")) headless.arena = *s;
        if (auto* s = get("--car")) headless.car = *s;
        if (auto* s = get("--script")) headless.scriptPath = *s;
        if (auto* s = get("--screenshot")) play.screenshot = *s;
        if (auto* s = get("--image")) image = *s;
        if (auto* s = get("--server")) online.serverUrl = *s;
        // Tested after both sources, so "off" works from the environment variable as well as from
        // --server. The address is cleared so that the word is not taken for one.
        if (online.serverUrl == "off") {
            online.serverUrl.clear();
            online.offline = true;
        }
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "vevozer: %s\n", refusal.text.c_str());
        std::fputs("vevozer --help lists the commands and their options\n", stderr);
        return 2;
    }

    // Before anything logs or touches the data folder: start-up reads and writes it.
    if (line.quiet) Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    // Must come before Location() is asked for the folder and before start-up uses it.
    if (auto it = line.values.find("--data-dir"); it != line.values.end()) Platform::DataDirectory::Set(it->second);
    const std::string dataFolder = Platform::DataDirectory::Location();
    // A folder that cannot be used ends the run with 1, which keeps it apart from the 2 of a bad
    // command line. Testing it here gives the reason before start-up depends on the folder.
    if (auto reason = CannotWriteIn(dataFolder)) {
        std::fprintf(stderr, "vevozer: cannot use the data folder %s: %s\n", dataFolder.c_str(), reason->c_str());
        return 1;
    }

    // Data assets beside the executable (installed or moved builds), else the source folder's;
    // set before start-up, which reads the content from them.
    if (auto assets = Platform::FindAssetsNear(Platform::ExecutablePath())) {
        Platform::Resources::SetAssetsDirectory(*assets);
        Platform::Log::Info("[Vevozer] Data assets from " + *assets);
    }
    StartGame();

    const std::string& command = line.command;
    if (command == "race" || command == "play") {
        std::string error;
        // A failed online start is logged and the command still runs. The other commands do not
        // reach this step.
        if (!StartOnline(online, error)) Platform::Log::Error("[Online] going on offline: " + error);
    }
    if (command == "demo") return Vevozer::RunDemo(std::cout);
    if (command == "play") return Vevozer::RunPlay(std::cout, play);
    if (command == "race") {
        // Without a frames directory the race runs as a plain headless command, and only this path
        // asks for the start-up and the 5 second online grace. With one, the drawing options go
        // along and both settings keep their defaults.
        if (race.framesDirectory.empty()) {
            headless.startUp = true;
            headless.onlineGraceSeconds = 5.0f;
            return RunRaceCommand(std::cout, headless);
        }
        return Vevozer::RunRaceFrames(std::cout, race, headless);
    }
    if (command == "cars") return Vevozer::RunCars(std::cout);
    if (command == "flow") return RunStartupFlow(std::cout, flow);
    // Only "drive" is left here, since CheckOptionsOf refused unknown commands. Parse refuses
    // empty values, so an empty image means --image was not given and the picture goes to the data
    // folder.
    return Vevozer::RunDrive(std::cout, image.empty() ? Platform::DataDirectory::DataPath("/drive.png") : image);
}
