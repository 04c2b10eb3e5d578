/*
 * Keeps a bounded history of freestyle scores and win ratios and reduces each to one average. The
 * static functions find the tracker of the live profile and forward to it; with no live profile
 * the writers do nothing and the readers answer false or 0. Scores and ratios sit in two parallel
 * lists that share one write position, so both must be changed together. Both averages divide by
 * the configured history length, not by the number of results held.
 */
#include "profile/FreestyleStatTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/RecordEquality.h"

using Platform::Log;

namespace {

// Fills run at most this many times, whatever length a stored record claims.
constexpr int kMaxFill = 1000;

// Null when no profile is live, so callers test it first. The pointer leads into the live profile
// and is looked up again on each call, not kept.
FreestyleStatTracker* LiveTracker() {
    const auto& live = ProfileSave::Live();
    return live ? &live->GetFreestyleStatsTracker() : nullptr;
}

// A length below 1 (absent field, old data) would divide by zero; count it as 1.
float Weight(int32_t length) { return 1.0f / static_cast<float>(std::max<int32_t>(length, 1)); }

} // namespace

// Recreates a missing record with its defaults, so the methods that go through here need no null
// check.
FreestyleStatTrackerInternal& FreestyleStatTracker::State() {
    if (!Internals) Internals = std::make_shared<FreestyleStatTrackerInternal>();
    return *Internals;
}

void FreestyleStatTracker::AddFreestyleResult(float winRatio, float score) {
    auto& s = State();
    // A NaN stored here would turn the sums into NaN for as long as it stayed in the window, so it
    // counts as 0.
    if (std::isnan(score)) {
        Log::Warning("[FreestyleStatTracker] NAN player score reported");
        score = 0.0f;
    }
    if (std::isnan(winRatio)) winRatio = 0.0f;
    // Lists of different length no longer pair up by index, so both are dropped and the history
    // starts again.
    if (s.PlayerScoreHistory.size() != s.PlayerWinLossHistory.size()) {
        s.PlayerScoreHistory.clear();
        s.PlayerWinLossHistory.clear();
    }
    const auto n = static_cast<int32_t>(s.PlayerWinLossHistory.size());
    // A full list overwrites its oldest result. With length 3 and the head at 2, the next result
    // goes to (2 + 1) % 3 = 0.
    if (n > 0 && n >= std::max<int32_t>(s.PlayerHistoryLength, 1)) {
        // With n = 3, a stored head of -1 becomes (-1 + 3) % 3 = 2 and a head of 7 becomes 1.
        int32_t head = (s.WriteHead % n + n) % n; // a stored head may be out of range
        head = (head + 1) % n;
        s.WriteHead = head;
        s.PlayerScoreHistory[static_cast<size_t>(head)] = score;
        s.PlayerWinLossHistory[static_cast<size_t>(head)] = winRatio;
    } else {
        s.PlayerScoreHistory.push_back(score);
        s.PlayerWinLossHistory.push_back(winRatio);
        s.WriteHead = n;
    }
}

float FreestyleStatTracker::GetPlayerWinLossRatio() {
    auto& s = State();
    // Places not yet filled count as 0: with length 10, two results of 1.0 give 0.2.
    const float weight = Weight(s.PlayerHistoryLength);
    float sum = 0.0f;
    for (float w : s.PlayerWinLossHistory) sum += w * weight;
    return sum;
}

float FreestyleStatTracker::InstanceGetAverageScore() {
    auto& s = State();
    // Cleans NaN scores in the stored list itself, so this read can change the record.
    for (float& score : s.PlayerScoreHistory)
        if (std::isnan(score)) score = 0.0f;
    const float weight = Weight(s.PlayerHistoryLength);
    float sum = 0.0f;
    for (float score : s.PlayerScoreHistory) sum += score * weight;
    return sum;
}

// Being const, this cannot create the record, so a missing one reads as length 0 and not as the
// default 10.
int32_t FreestyleStatTracker::GetHistoryLength() const { return Internals ? Internals->PlayerHistoryLength : 0; }

void FreestyleStatTracker::AddResult(float winRatio, float score) {
    if (auto* tracker = LiveTracker()) tracker->AddFreestyleResult(winRatio, score);
}

void FreestyleStatTracker::FillResults(float winRatio, float score) {
    auto* tracker = LiveTracker();
    if (!tracker) return;
    const int32_t length = tracker->GetHistoryLength();
    Log::Info("[FreestyleStatTracker] historyLength :" + std::to_string(length));
    // With 3 results held and length 10, the first seven passes append and the last three
    // overwrite slots 0 to 2, leaving only the new value.
    for (int i = 0; i < std::min(length, kMaxFill); ++i) tracker->AddFreestyleResult(winRatio, score);
}

void FreestyleStatTracker::PartialFillResults(float winRatio, float score, int count) {
    auto* tracker = LiveTracker();
    if (!tracker) return;
    // The smallest limit wins: a count of 25 with length 10 adds 10 results. A zero or negative
    // count adds none.
    const int times = std::min({count, tracker->GetHistoryLength(), kMaxFill});
    for (int i = 0; i < times; ++i) tracker->AddFreestyleResult(winRatio, score);
}

// The length is stored as given, even below 1; the code that divides by it or compares against it
// raises it to 1.
void FreestyleStatTracker::SetHistoryLength(int32_t length) {
    if (auto* tracker = LiveTracker()) tracker->State().PlayerHistoryLength = length;
}

bool FreestyleStatTracker::IsSetUp() {
    auto* tracker = LiveTracker();
    return tracker && tracker->State().IsSetup;
}

void FreestyleStatTracker::MarkAsSetup() {
    if (auto* tracker = LiveTracker()) tracker->State().IsSetup = true;
}

float FreestyleStatTracker::GetWinLossRatio() {
    auto* tracker = LiveTracker();
    return tracker ? tracker->GetPlayerWinLossRatio() : 0.0f;
}

float FreestyleStatTracker::GetAverageScore() {
    auto* tracker = LiveTracker();
    return tracker ? tracker->InstanceGetAverageScore() : 0.0f;
}

bool operator==(const FreestyleStatTracker& a, const FreestyleStatTracker& b) {
    return SameRecord(a.Internals, b.Internals);
}
