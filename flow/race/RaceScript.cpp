/*
 * Turns driver text into an ordered list of control keys and looks up the key in force at a given
 * race time. Load reads a file up to the size limit and passes it to Parse, which also builds the
 * Demonstration script from text in the code. Parse refuses keys that go back in time, and At
 * relies on that order to stop at the first later key. A failure anywhere yields no script and a
 * message in the error argument, to which Load adds the path.
 */
#include "flow/race/RaceScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

bool Finite(float v) { return std::isfinite(v); }

} // namespace

std::optional<RaceScript> RaceScript::Parse(std::string_view text, std::string& error)
{
    RaceScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        RaceInputKey key;
        // A line without a leading number is either blank, which is skipped, or text, which is an
        // error. Reading the line again as a string tells the two apart.
        if (!(fields >> key.time)) {
            std::string rest;
            if (std::istringstream(line) >> rest) {
                error = "line " + std::to_string(number) + ": expected \"time steer throttle brake handbrake [gear]\"";
                return std::nullopt;
            }
            continue; // blank or comment
        }
        if (!(fields >> key.steer >> key.throttle >> key.brake >> key.handbrake)) {
            error = "line " + std::to_string(number) + ": expected \"time steer throttle brake handbrake [gear]\"";
            return std::nullopt;
        }
        int gear = 0;
        if (fields >> gear) key.gear = gear;
        std::string extra;
        // A missing gear fails at the end of the line and leaves 0, while a word such as "up"
        // fails before the end and is refused. A gear of 1.5 reads as 1, and the leftover ".5" is
        // then reported as unexpected.
        if (fields.fail() && !fields.eof()) {
            error = "line " + std::to_string(number) + ": the gear is a whole number (-1, 0 or 1)";
            return std::nullopt;
        }
        if (fields >> extra) {
            error = "line " + std::to_string(number) + ": unexpected \"" + extra + "\"";
            return std::nullopt;
        }
        // The finite test is needed besides the ranges, because NaN compares false with both
        // bounds and would pass them.
        if (!Finite(key.time) || !Finite(key.steer) || !Finite(key.throttle) || !Finite(key.brake) || !Finite(key.handbrake) ||
            key.time < 0.0f || key.steer < -1.0f || key.steer > 1.0f || key.throttle < 0.0f || key.throttle > 1.0f ||
            key.brake < 0.0f || key.brake > 1.0f || key.handbrake < 0.0f || key.handbrake > 1.0f || key.gear < -1 ||
            key.gear > 1) {
            error = "line " + std::to_string(number) + ": a value is out of range (time >= 0, steer -1..1, pedals 0..1, gear -1..1)";
            return std::nullopt;
        }
        // Equal times are allowed; At then returns the later line of the two.
        if (!script.keys.empty() && key.time < script.keys.back().time) {
            error = "line " + std::to_string(number) + ": time goes back";
            return std::nullopt;
        }
        script.keys.push_back(key);
    }
    return script;
}

std::optional<RaceScript> RaceScript::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // Read in bounded pieces: a path may name a device or a pipe that never ends.
    std::string text;
    char piece[8192];
    // The last piece is usually short, which makes read fail although bytes arrived, so gcount
    // keeps the loop going for them.
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(file.gcount()));
        // Checked after each piece, so the text never exceeds the limit by more than one piece.
        if (text.size() > kMaxBytes) {
            error = path + ": a script is at most " + std::to_string(kMaxBytes / 1024) + " KiB";
            return std::nullopt;
        }
    }
    auto script = Parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

RaceInputKey RaceScript::At(float time) const
{
    // With a period of 22.5, time 50 becomes 5.0, which picks the demonstration's key at 3.0.
    if (repeatEvery > 0.0f && time >= repeatEvery) time = std::fmod(time, repeatEvery);
    RaceInputKey current;
    for (const RaceInputKey& key : keys) {
        if (key.time > time) break;
        current = key;
    }
    return current;
}

RaceScript RaceScript::Demonstration()
{
    std::string error;
    // A standing burnout (brake held against full throttle), a donut under full lock, a run up
    // into a powered drift, and a handbrake flick at speed for a spin.
    auto script = Parse(R"(# time steer throttle brake handbrake
0     0     0    0   0
0.5   0     1    1   0     # standing burnout
3.0   0     1    0   0     # launch
5.5   0.6   1    0   0     # powered drift
8.5   0     0.6  0   0
10.0  -1    0    0   1     # handbrake flick
10.6  -1    0.4  0   0
12.0  0     0    1   0
13.5  0     0    0   0
14.0  1     1    0   0     # donut under full lock
21.0  0     0    1   0
21.8  0     0    0   0
)",
                        error);
    if (!script) return RaceScript{};
    // Past the last key at 21.8, so the controls stay released for 0.7 s before the script starts
    // over.
    script->repeatEvery = 22.5f;
    return *script;
}
