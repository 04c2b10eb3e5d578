/*
 * Prepares three freestyle opponents with a score to beat, a reward and a profile each.
 * UpdateScoresAndOpponents turns past results and career progress into a difficulty, draws the
 * scores around the player's average, then picks a profile for each score by weighted chance. One
 * manager per engine holds the results in parallel arrays: EnforceOpponentSetup fills them on
 * demand, and FreestyleOpponentSource hands them out by index. LoadSettings replaces tuning values
 * and, when the data has a list, the profiles to pick from.
 */
#include "scoring/race/FreestyleOpponentManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Random.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/ProfileSave.h"

using namespace Platform;

namespace {

Ref<FreestyleOpponentManager>& Slot() { return PerEngineValue<FreestyleOpponentManager, Ref<FreestyleOpponentManager>>(); }

// A key that can't be read yields the fallback, whatever the failed read may have left in value.
float Number(const nlohmann::json& data, const char* key, float fallback)
{
    float value = fallback;
    return Platform::JsonText::Read(data, key, value) ? value : fallback;
}

} // namespace

// This is a weight, not a true probability: PickOpponent compares it with the sum over all
// profiles. Zero rounds means the profile was just picked, so it weighs nothing and the draw can't
// take it twice in one line-up. With a history length of 5, two rounds unseen reads the time curve
// at 0.4 and ten rounds at 2.0.
float OpponentProfile::GetProbabilityOfBeingSelected(float difficulty) const
{
    if (_iRoundsSinceLastSelected == 0) return 0.0f;
    const float unseen = _iSelectionHistoryLength > 0 ? static_cast<float>(_iRoundsSinceLastSelected) / static_cast<float>(_iSelectionHistoryLength) : 1.0f;
    return _sacSelectionDifficultyWeighting.Evaluate(difficulty) * _sacSelectionTimeWeighting.Evaluate(unseen);
}

FreestyleOpponentManager::FreestyleOpponentManager() { _sacMoneyEarntAtRepLevel.InitalizeAsLinear(); }

// Searches the scene when the slot is empty, so callers can get the manager before its OnCreate
// has run. The result may still be null.
FreestyleOpponentManager* FreestyleOpponentManager::s_fomInstance()
{
    if (!Slot()) Slot() = Ref<FreestyleOpponentManager>(SceneObject::FindObjectOfType<FreestyleOpponentManager>());
    return Slot().Get();
}

void FreestyleOpponentManager::OnCreate()
{
    // A second manager destroys its own object and must return before the lines below, or it would
    // take the slot from the first.
    if (Slot() && Slot().Get() != this) {
        SceneObject::Destroy(&Object());
        return;
    }
    Slot() = Ref<FreestyleOpponentManager>(this);
    SceneObject::KeepAcrossLoads(&Object());
}

void FreestyleOpponentManager::OnDestroy()
{
    // A rejected duplicate also comes through here, and must not clear the slot of the manager
    // that stays.
    if (Slot().Get() == this) Slot().Reset();
}

bool FreestyleOpponentManager::EnforceOpponentSetup()
{
    FreestyleOpponentManager* manager = s_fomInstance();
    if (!manager) return false;
    const auto& scores = manager->_fScoreArray;
    // The size test comes first so that the indexing after it is valid. A zero in any of the three
    // places counts as not yet set up.
    if (scores.size() < 3 || scores[0] == 0.0f || scores[1] == 0.0f || scores[2] == 0.0f) manager->UpdateScoresAndOpponents();
    return true;
}

// Each curve is read as an offset from 0.5, scaled by its multiplier, and the offsets are added to
// a middle value of 0.5. Curves that all return 0.5 thus give 0.5; one returning 0.7 with a
// multiplier of 0.5 adds 0.1. The sum isn't clamped here.
float FreestyleOpponentManager::Difficulty() const
{
    const float rep = ProfileSave::Live() ? ProfileSave::Live()->GetPlayerRep() : 0.0f;
    float maxRep = 1.0f, progress = 0.0f;
    if (repLevels)
        if (std::optional<RepLevels> levels = repLevels()) {
            maxRep = levels->maxRep;
            progress = levels->levelProgress;
        }
    const float career = maxRep != 0.0f ? rep / maxRep : 0.0f;
    return (_amcWinLossDifficultyCurve.Evaluate(FreestyleStatTracker::GetWinLossRatio()) - 0.5f) * _fWinLossDifficultyMultiplyer +
           (_amcCareerRepDifficultyCurve.Evaluate(career) - 0.5f) * _fCareerProgressDifficultyMultiplyer +
           (_amcRepLevelProgressMultiplyer.Evaluate(progress) - 0.5f) * _fRepLevelProgressDifficultyMultiplyer + 0.5f;
}

// With a rounding value of 50, 1234 leaves a remainder of 34 and becomes 1200. A rounding value of
// zero or less switches rounding off, which also keeps fmod from a zero divisor.
float FreestyleOpponentManager::RoundDown(float value) const
{
    return _fRoundingValue > 0.0f ? value - std::fmod(value, _fRoundingValue) : value;
}

void FreestyleOpponentManager::UpdateScoresAndOpponents()
{
    // The history has to be seeded before Difficulty and GetAverageScore read it below; marking it
    // as set up keeps later calls from filling it again.
    if (!FreestyleStatTracker::IsSetUp()) {
        FreestyleStatTracker::SetHistoryLength(_iHistoryLength);
        FreestyleStatTracker::PartialFillResults(_fDefaultWinLossRatio, _fDefaultScore, _iInitalFillCount);
        FreestyleStatTracker::MarkAsSetup();
    }
    Random& random = Random::Engine();
    const float d = Difficulty();
    const float rawAverage = FreestyleStatTracker::GetAverageScore();
    // A low or empty average is raised to the minimum, so the scores derived from it don't
    // collapse towards zero.
    const float a = std::max(rawAverage, _fAbsoluteMinAverageScore);
    const float cap = a + _fMaxTopScorePositiveDifference;
    const float floor = a * _fMinTopScoreAsPercentOfPlayerAverage;
    // Difficulty 0.5 leaves the top score at the average. With an average of 1000, difficulty 0.75
    // and an effect multiplier of 1, it becomes 1250. The floor is applied last, so it wins if it
    // lies above the cap.
    float top = std::max(std::min(a + (d - 0.5f) * a * _fDifficultyEffectMultiplyer, cap), floor);
    // The random variation could push the score out of its limits again, hence the second clamp.
    top = std::max(std::min(cap, top + a * _fScoreVariationAsAPercent * random.Range(-1.0f, 1.0f)), floor);
    // The gap is a share of the top score and is reused for both steps down. With a top of 1000
    // and a share of 0.1, the second score is at most 900; if it comes out at 600, the third is at
    // most 500.
    const float gap = _fMinScorePercentBetweenOpponents * top;
    // Settings whose lowest share lies above the gap would invert a range: the gap wins.
    const float secondHigh = top - gap;
    const float second = random.Range(std::min(_fMinScorePercentOfSecondOpponent * top, secondHigh), secondHigh);
    const float thirdHigh = std::max(0.0f, second - gap);
    const float third = random.Range(std::min(std::max(0.0f, _fMinScorePercentOfLastOpponent * top), thirdHigh), thirdHigh);
    // Best score first. Rewards and opponents below use the same order, so one index reads all
    // three arrays.
    _fScoreArray = {top, second, third};
    _fBonusScore = _fBonusStartPercent * top;

    // Level 3 of 10 reads the money curve at 0.3; without level data it is read at 0.
    float share = 0.0f;
    if (repLevels)
        if (std::optional<RepLevels> levels = repLevels(); levels && levels->levelCount > 0)
            share = static_cast<float>(levels->currentLevel) / static_cast<float>(levels->levelCount);
    const float money = _sacMoneyEarntAtRepLevel.Evaluate(share);
    _fBonusReward = RoundDown(money * _fBonusMoneyPercent);
    _fRewardArray = {RoundDown(money * _fFirstPlaceMoneyPercent), RoundDown(money * _fSecondPlaceMoneyPercent),
                     RoundDown(money * _fThirdPlaceMoneyPercent)};

    // All profiles age by one round before the picks, so those chosen last time are eligible
    // again, though with a low time share. The limit stops the counter from overflowing.
    for (OpponentProfile& profile : _fsoFreestyleOpponent)
        if (profile._iRoundsSinceLastSelected < INT_MAX) ++profile._iRoundsSinceLastSelected;
    for (std::size_t i = 0; i < 3; ++i) {
        OpponentProfile* picked = GetOpponentByScore(_fScoreArray[i]);
        _fsoOpponentArray[i] = picked;
        // Reset inside the loop, so that the next place already sees this profile at weight zero.
        if (picked) picked->_iRoundsSinceLastSelected = 0;
    }
}

OpponentProfile* FreestyleOpponentManager::GetOpponentByScore(float score)
{
    // Uses the plain average, without the minimum applied to the scores. Against an average of
    // 1000, a score of 1200 gives 0.7; 500 or less gives 0, and 1500 or more gives 1.
    const float average = FreestyleStatTracker::GetAverageScore();
    // An empty history has no average: the score then reads as middling.
    const float difficulty = average != 0.0f ? std::clamp((score - average) / average + 0.5f, 0.0f, 1.0f) : 0.5f;
    return PickOpponent(difficulty);
}

// Draws a point along the summed weights and walks the list until it falls inside a profile's
// share. For weights 0.2, 0.5 and 0.3 and a draw of 0.6, the first takes off 0.2 and the remaining
// 0.4 lands in the second. Returns null only for an empty list.
OpponentProfile* FreestyleOpponentManager::PickOpponent(float difficulty)
{
    if (_fsoFreestyleOpponent.empty()) return nullptr;
    float total = 0.0f;
    for (const OpponentProfile& profile : _fsoFreestyleOpponent) total += profile.GetProbabilityOfBeingSelected(difficulty);
    float r = Random::Engine().Range(0.0f, total);
    for (OpponentProfile& profile : _fsoFreestyleOpponent) {
        const float p = profile.GetProbabilityOfBeingSelected(difficulty);
        if (r < p) return &profile;
        r -= p;
    }
    // Reached when the draw equals the total or rounding uses up the shares, and also when all
    // weights are zero, as 0 < 0 fails. The heaviest profile is then taken, the earliest on a tie,
    // so a list with a single profile fills all three places with it.
    Log::Warning("not meant to be here ");
    OpponentProfile* best = &_fsoFreestyleOpponent.front();
    for (OpponentProfile& profile : _fsoFreestyleOpponent)
        if (profile.GetProbabilityOfBeingSelected(difficulty) > best->GetProbabilityOfBeingSelected(difficulty)) best = &profile;
    return best;
}

bool FreestyleOpponentManager::LoadSettings(std::string_view path)
{
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    // Nothing has been changed at this point, so a failed load keeps the current settings.
    if (!data || !data->is_object()) {
        Log::Warning("[FreestyleOpponentManager] no opponent settings at '" + std::string(path) + "'");
        return false;
    }
    const nlohmann::json& d = *data;
    // A missing or unreadable curve leaves the one already there, as Number does for plain values.
    auto curve = [&d](const char* key, Curve& into) {
        if (auto it = d.find(key); it != d.end())
            if (std::optional<Curve> read = Curve::FromJson(*it)) into = *read;
    };
    auto scaled = [](const nlohmann::json& parent, const char* key, ScaledAnimationCurve& into) {
        if (auto it = parent.find(key); it != parent.end())
            if (std::optional<ScaledAnimationCurve> read = ScaledAnimationCurve::FromJson(*it)) into = *read;
    };
    _fWinLossDifficultyMultiplyer = Number(d, "winLossDifficulty", _fWinLossDifficultyMultiplyer);
    curve("winLossCurve", _amcWinLossDifficultyCurve);
    _fCareerProgressDifficultyMultiplyer = Number(d, "careerDifficulty", _fCareerProgressDifficultyMultiplyer);
    curve("careerCurve", _amcCareerRepDifficultyCurve);
    _fRepLevelProgressDifficultyMultiplyer = Number(d, "levelProgressDifficulty", _fRepLevelProgressDifficultyMultiplyer);
    curve("levelProgressCurve", _amcRepLevelProgressMultiplyer);
    scaled(d, "moneyAtRepLevel", _sacMoneyEarntAtRepLevel);
    _fDifficultyEffectMultiplyer = Number(d, "difficultyEffect", _fDifficultyEffectMultiplyer);
    _fAbsoluteMinAverageScore = Number(d, "minAverageScore", _fAbsoluteMinAverageScore);
    _fMaxTopScorePositiveDifference = Number(d, "maxTopScoreAboveAverage", _fMaxTopScorePositiveDifference);
    _fMinTopScoreAsPercentOfPlayerAverage = Number(d, "minTopScoreShareOfAverage", _fMinTopScoreAsPercentOfPlayerAverage);
    _fScoreVariationAsAPercent = Number(d, "scoreVariation", _fScoreVariationAsAPercent);
    _fMinScorePercentBetweenOpponents = Number(d, "minGapShare", _fMinScorePercentBetweenOpponents);
    _fMinScorePercentOfSecondOpponent = Number(d, "minSecondShare", _fMinScorePercentOfSecondOpponent);
    _fMinScorePercentOfLastOpponent = Number(d, "minThirdShare", _fMinScorePercentOfLastOpponent);
    _fBonusStartPercent = Number(d, "bonusStartShare", _fBonusStartPercent);
    if (auto it = d.find("opponents"); it != d.end() && it->is_array()) {
        _fsoFreestyleOpponent.clear();
        // The chosen opponents point into the list just cleared, so they must be dropped with it.
        // They stay null until the next UpdateScoresAndOpponents.
        _fsoOpponentArray = {};
        for (const nlohmann::json& entry : *it) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                Log::Warning("[FreestyleOpponentManager] an opponent without a name is left out");
                continue;
            }
            OpponentProfile profile;
            profile._strOppoentName = entry["name"].get<std::string>();
            if (auto picture = entry.find("picture"); picture != entry.end() && picture->is_string())
                profile._strOpponentPicture = picture->get<std::string>();
            scaled(entry, "difficultyWeighting", profile._sacSelectionDifficultyWeighting);
            scaled(entry, "timeWeighting", profile._sacSelectionTimeWeighting);
            profile._iSelectionHistoryLength = Platform::JsonText::Int(entry, "selectionHistory").value_or(5);
            _fsoFreestyleOpponent.push_back(std::move(profile));
        }
    }
    return true;
}

std::optional<GameplayDataSources::FreestyleOpponentTarget> FreestyleOpponentSource::Opponent(int index) const
{
    FreestyleOpponentManager* manager = FreestyleOpponentManager::s_fomInstance();
    // Gives no target for an index outside 0..2 or while the scores haven't been filled.
    if (!manager || index < 0 || index > 2 || manager->_fScoreArray.size() < 3) return std::nullopt;
    const auto i = static_cast<std::size_t>(index);
    GameplayDataSources::FreestyleOpponentTarget target;
    target.score = manager->_fScoreArray[i];
    target.reward = manager->_fRewardArray[i];
    // A place without a picked profile still returns its score and reward, with the name and
    // picture left at their defaults.
    if (const OpponentProfile* opponent = manager->_fsoOpponentArray[i]) {
        target.strOppoentName = opponent->_strOppoentName;
        target.strOpponentPicture = opponent->_strOpponentPicture;
    }
    return target;
}
