/*
 * Brings a player's older save into the current save system at start-up, at most once per user
 * unless the user changes. A Session picks the steps from the live profile's port progress: the
 * cloud step gathers the local mirror and the platform's saved game, the local step reads one
 * stored setting. Both end in Finalise, which replaces the live profile, finds it identical or
 * raises a conflict, and then has the token scrubbed from the sources. Platform answers arrive
 * through callbacks that hold the session alive, and m_waiting decides whether an answer still
 * counts.
 */
#include "profile/legacy/LegacySaveImport.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/GameServices.h"
#include "profile/ProfileSave.h"
#include "profile/legacy/LegacyProfileConverter.h"
#include "profile/legacy/LegacySavedGames.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"
#include "profile/save/VelkorSaveUtils.h"

using Platform::StoredSettings;
using Progress = PortInfo::PortProgress;

namespace {

constexpr const char* kTag = "[LegacySaveImport] ";

// Where a converted save came from, so the token can be taken out of it afterwards.
struct Source {
    enum class Kind { Setting, SavedGame } kind = Kind::Setting;
    std::string key; // the stored-setting key
    std::string text;
};

// Keeps the profile beside the text it came from, because Scrub later rewrites that text and not
// the converted profile.
struct Converted {
    std::shared_ptr<ProfileSave> profile;
    Source source;
};

// A converted save, or none with the reason logged; the text itself (and its token) never is.
std::optional<Converted> Convert(Source source, std::string_view where) {
    auto result = Quarnel::LegacySaveSystem::LegacyProfileConverter::Convert(source.text);
    if (!result.profile) {
        Platform::Log::Error(std::string(kTag) + "The older save in " + std::string(where) +
                             " does not convert and is left as it is: " + result.error);
        return std::nullopt;
    }
    Platform::Log::Info(std::string(kTag) + "Converted the older save in " + std::string(where));
    return Converted{result.profile, std::move(source)};
}

// An empty key, which LocalMirrorKey gives for an empty user id, a missing setting and an empty
// text all count as no save and are not logged as errors.
std::optional<Converted> FromSetting(const std::string& key) {
    if (key.empty() || !StoredSettings::HasKey(key)) return std::nullopt;
    std::string text = StoredSettings::GetString(key);
    if (text.empty()) return std::nullopt;
    return Convert(Source{Source::Kind::Setting, key, std::move(text)}, "the stored setting \"" + key + "\"");
}

// One run of the import.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(VelkorSaveSystem& saves, std::function<void()> onDone) : m_saves(&saves), m_onDone(std::move(onDone)) {}

    // Decides which steps this run takes. Each path ends in Done, either directly or through the
    // handlers passed to the steps.
    void Start() {
        const bool signedIn = Platform::GameServices::IsSignedIn();
        // Signed out is treated as a user with an empty id, so going from user "u1" to signed out,
        // or back, counts as a change of user.
        const std::string current = signedIn ? Platform::GameServices::UserId() : std::string();
        // A missing key is no change of user: the save initialisation stores it before loading.
        const bool userChanged = StoredSettings::HasKey(LegacySaveImport::kLastSeenUserKey) &&
                                 StoredSettings::GetString(LegacySaveImport::kLastSeenUserKey) != current;
        // Stored only after the comparison above; written earlier, it would make the last seen
        // user always equal the current one.
        StoredSettings::SetString(LegacySaveImport::kLastSeenUserKey, current);
        if (StoredSettings::GetInt(LegacySaveImport::kPortedKey) == 1 && !userChanged) return Done();
        // Set before the steps run, so whatever they find, the next start with the same user stops
        // at the check above.
        StoredSettings::SetInt(LegacySaveImport::kPortedKey, 1);
        auto& links = LegacySaveImport::PlatformLinks();
        // An unset runsInEditor link counts as not running in the editor.
        const bool cloudPossible = signedIn && !(links.runsInEditor && links.runsInEditor());
        auto live = VelkorSaveSystem::ActiveSaveFile();
        Progress progress = live ? live->Internals->PortInfo->CurrentPortProgress : Progress::None;

        if (cloudPossible && progress == Progress::Cloud) {
            const std::string key = LegacySaveImport::LocalMirrorKey(current);
            // The first run with no remembered key adopts the current one, so it is not taken for
            // a change of account. With "A_LocalCloudSave" remembered and user B signed in, the
            // keys differ, progress drops from Cloud to Local and the cloud step runs again.
            if (!StoredSettings::HasKey(LegacySaveImport::kLastSeenCloudKey))
                StoredSettings::SetString(LegacySaveImport::kLastSeenCloudKey, key);
            // Another platform account: its cloud copy has not been imported yet.
            if (StoredSettings::GetString(LegacySaveImport::kLastSeenCloudKey) != key) {
                live->Internals->PortInfo->CurrentPortProgress = Progress::Local;
                progress = Progress::Local;
            }
            StoredSettings::SetString(LegacySaveImport::kLastSeenCloudKey, key);
        }
        Platform::Log::Info(std::string(kTag) + "Current port type: " + std::to_string(static_cast<int>(progress)));
        auto self = shared_from_this();
        switch (progress) {
        case Progress::Cloud: return Done();
        // The local save has already been taken, so only the cloud is tried, and the run ends
        // whether or not it gives a save.
        case Progress::Local:
            if (cloudPossible) return CloudStep(current, [self] { self->Done(); }, [self] { self->Done(); });
            return Done();
        // Nothing has been imported yet: the cloud goes first, and the local save is read only if
        // the cloud step ends with neither a saved game nor a mirror.
        case Progress::None:
            if (cloudPossible)
                return CloudStep(current, [self] { self->Done(); }, [self] { self->LocalStep([self] { self->Done(); }); });
            return LocalStep([self] { self->Done(); });
        }
        Done();
    }

private:
    // Without a convertible local save, next runs at once; otherwise Finalise calls it, possibly
    // later, when the override has answered.
    void LocalStep(std::function<void()> next) {
        auto found = FromSetting(LegacySaveImport::kLocalSaveKey);
        if (!found) return next();
        Finalise({*found}, *found, Progress::Local, std::move(next));
    }

    // The cloud step: the local mirror, then the saved game with its conflicts.
    void CloudStep(const std::string& userId, std::function<void()> onSuccess, std::function<void()> onFailure) {
        // The handlers are kept as members because the step may finish in a later callback or in
        // the deadline routine.
        m_onSuccess = std::move(onSuccess);
        m_onFailure = std::move(onFailure);
        m_mirror = FromSetting(LegacySaveImport::LocalMirrorKey(userId));
        LegacySavedGames* games = LegacySaveImport::PlatformLinks().savedGames;
        if (!games) return NoSavedGame();
        // Must be set before Open: an answer given inside that call would otherwise be ignored as
        // late.
        m_waiting = true;
        auto self = shared_from_this();
        if (m_saves) m_saves->StartRoutine(AnswerDeadline(self, LegacySaveImport::PlatformLinks().platformAnswerSeconds));
        games->Open(
            LegacySaveImport::kSavedGameName, [self](bool ok) { self->OnOpened(ok); },
            [self](LegacySavedGames::Conflict conflict) { self->OnConflict(std::move(conflict)); });
    }

    // The platform that never answers does not hold the start-up: past the deadline the saved
    // game counts as not there, and a late answer is ignored.
    static Platform::Routine AnswerDeadline(std::shared_ptr<Session> self, float seconds) {
        // The session is passed by value, so the coroutine's frame keeps it alive for the whole
        // wait.
        co_await Platform::Wait::RealSeconds(seconds);
        // The flag stays set through conflicts and the read, so the deadline covers the whole
        // exchange and not just the first answer.
        if (!self->m_waiting) co_return;
        Platform::Log::Warning(std::string(kTag) + "The saved game did not answer in time; going on without it");
        self->NoSavedGame();
    }

    // False for a late answer, after the deadline or the end of the step.
    bool Answered() const { return m_waiting; }

    // Collects both versions of a conflict. The first conflict is answered with theirs and the
    // platform goes on; a second one ends the exchange, with up to four versions to choose from.
    void OnConflict(LegacySavedGames::Conflict conflict) {
        if (!Answered()) return;
        ++m_conflicts;
        // An empty version is skipped, and one that does not convert is logged and left out,
        // without ending the step.
        for (auto* bytes : {&conflict.theirs, &conflict.mine})
            if (!bytes->empty())
                if (auto c = Convert(Source{Source::Kind::SavedGame, {}, VelkorSaveUtils::Bytes2String(*bytes)},
                                     "a version of the saved game"))
                    m_collected.push_back(std::move(*c));
        if (m_conflicts >= 2) {
            // Conflicts keep coming: take the best of everything seen.
            return FinishWithBest();
        }
        // m_waiting is left set here, so the open or further conflict that follows this choice is
        // still accepted.
        if (conflict.chooseTheirs) conflict.chooseTheirs();
        else NoSavedGame();
    }

    void OnOpened(bool ok) {
        if (!Answered()) return;
        if (!ok) return NoSavedGame();
        auto self = shared_from_this();
        LegacySaveImport::PlatformLinks().savedGames->Read([self](bool read, LegacySavedGames::Bytes bytes) {
            // Checked again because the deadline may have passed between the opening and the end
            // of the read.
            if (!self->Answered()) return;
            if (!read || bytes.empty()) return self->NoSavedGame();
            auto result = Quarnel::LegacySaveSystem::LegacyProfileConverter::Convert(VelkorSaveUtils::Bytes2String(bytes));
            if (!result.profile) {
                Platform::Log::Error("Issue getting file from Google - " + result.error);
                return self->NoSavedGame();
            }
            // Added after any conflict versions, so in a tie with one of them the conflict version
            // is kept.
            self->m_collected.push_back(
                Converted{result.profile, Source{Source::Kind::SavedGame, {}, VelkorSaveUtils::Bytes2String(bytes)}});
            self->FinishWithBest();
        });
    }

    void FinishWithBest() {
        m_waiting = false;
        if (m_collected.empty()) return NoSavedGame();
        // Ties keep the earlier save.
        const Converted* best = &m_collected.front();
        // Compares profile pointers, not contents: best moves only when the chooser hands back c's
        // own profile. With A, B and C collected, if B is chosen over A and then kept against C,
        // best ends at B.
        for (const auto& c : m_collected)
            if (VelkorSaveUtils::ChooseBestSave(best->profile, c.profile) == c.profile && c.profile != best->profile)
                best = &c;
        // Holds every converted save, not just the best, so that each source has its token
        // removed. The mirror is added to this copy because growing m_collected could move its
        // elements and leave best dangling.
        std::vector<Converted> taken = m_collected;
        if (m_mirror) {
            taken.push_back(*m_mirror);
            if (VelkorSaveUtils::ChooseBestSave(best->profile, m_mirror->profile) == m_mirror->profile) best = &*m_mirror;
        }
        Finalise(taken, *best, Progress::Cloud, m_onSuccess);
    }

    // The mirror stands in for the saved game: when there is one, it is imported with the Cloud
    // tag and the step counts as a success. Only without it does the failure handler run.
    void NoSavedGame() {
        m_waiting = false;
        if (m_mirror) return Finalise({*m_mirror}, *m_mirror, Progress::Cloud, m_onSuccess);
        // A copy: the step's handlers are let go when the import ends, inside this call.
        if (auto failure = m_onFailure) failure();
    }

    // Takes an imported save: tags both, then replaces a new live profile, drops a copy that
    // is exactly the live one, or asks the player.
    void Finalise(const std::vector<Converted>& sources, const Converted& chosen, Progress tag, std::function<void()> next) {
        m_waiting = false;
        auto live = VelkorSaveSystem::ActiveSaveFile();
        // Judged before the tag and the cleared unlock list below alter the live profile.
        const bool liveIsNew = !live || LegacySaveImport::IsNewProfile(*live);
        auto imported = chosen.profile;
        imported->Internals->PortInfo->SetPortProgress(tag);
        imported->_newUnlocks.clear();
        if (live) {
            // The live profile gets the same tag as the imported one, so the recorded progress is
            // the same whichever is kept, and the tag cannot make the two differ in the comparison
            // below.
            live->Internals->PortInfo->SetPortProgress(tag);
            live->_newUnlocks.clear();
        }
        auto self = shared_from_this();
        if (liveIsNew && m_saves) {
            Platform::Log::Info(std::string(kTag) + "The live profile is new: the imported save takes its place");
            // The sources are captured by value, since the caller's list may be gone when the
            // override answers. The next step runs even if storing failed, so the start-up is not
            // held.
            m_saves->OverrideSave(imported, [self, sources, next](Nembi::SaveSystems::Full::SaveSystemOperationResult r) {
                // Until the imported save is stored, its sources stay as they are.
                if (r.WasSuccessful) self->Scrub(sources);
                if (next) next();
            });
            return;
        }
        if (live && VelkorSaveUtils::IsSameEncodedSave(*imported, *live)) {
            SaveFlow::AnalyticsEvent("RecoverSave_noConflict");
            Platform::Log::Info(std::string(kTag) + "The imported save is the live one");
        } else if (m_saves) {
            SaveFlow::AnalyticsEvent("RecoverSave_Conflict");
            Platform::Log::Info(std::string(kTag) + "The imported save differs from the live one: the player chooses");
            // No callback is passed, so the scrub and the next step follow as soon as this call
            // returns.
            m_saves->GenerateConflict(live, imported);
        }
        Scrub(sources);
        if (next) next();
    }

    // The token goes from every source that converted; nothing else of it changes.
    void Scrub(const std::vector<Converted>& sources) {
        for (const auto& c : sources) {
            // Works on the text kept from the conversion; a source without the token is not
            // written at all.
            auto clean = LegacySaveImport::WithoutToken(c.source.text);
            if (!clean) continue;
            if (c.source.kind == Source::Kind::Setting) {
                StoredSettings::SetString(c.source.key, *clean);
                StoredSettings::Save();
                Platform::Log::Info(std::string(kTag) + "Removed the social-network token from \"" + c.source.key + "\"");
            } else if (auto* games = LegacySaveImport::PlatformLinks().savedGames) {
                // The result is only logged; the run does not wait for it.
                games->Commit(VelkorSaveUtils::String2Bytes(*clean), [](bool ok) {
                    if (!ok) Platform::Log::Warning(std::string(kTag) + "The saved game could not be rewritten without its token");
                });
            }
        }
    }

    void Done() {
        m_waiting = false;
        // Moved out and cleared before the call, so a second Done finds nothing and onDone runs at
        // most once.
        auto done = std::move(m_onDone);
        m_onDone = nullptr;
        // The step's handlers hold this session: letting them go ends it once nothing else waits.
        auto success = std::move(m_onSuccess), failure = std::move(m_onFailure);
        // A moved-from std::function has an unspecified state, so the members are emptied
        // explicitly.
        m_onSuccess = m_onFailure = nullptr;
        if (done) done();
    }

    Platform::Ref<VelkorSaveSystem> m_saves;
    std::function<void()> m_onDone, m_onSuccess, m_onFailure;
    std::optional<Converted> m_mirror;
    // In order of arrival, which is what settles ties in FinishWithBest.
    std::vector<Converted> m_collected;
    // Counts every accepted conflict, even one whose versions did not convert.
    int m_conflicts = 0;
    bool m_waiting = false; // for an answer of the saved game
};

} // namespace

// One shared object, created on first use and returned by reference, so links set by the platform
// code are seen by every session.
LegacySaveImport::Links& LegacySaveImport::PlatformLinks() {
    static Links links;
    return links;
}

// The session must be owned by a shared_ptr because Start calls shared_from_this. Once Start
// returns, only pending callbacks and the deadline routine keep it alive.
void LegacySaveImport::Run(VelkorSaveSystem& saves, std::function<void()> onDone) {
    std::make_shared<Session>(saves, std::move(onDone))->Start();
}

// Keeps ASCII letters, digits, spaces and underscores and drops other characters: "ab-12_x" gives
// "ab12_x_LocalCloudSave". An empty id gives an empty key, which FromSetting reads as no save.
std::string LegacySaveImport::LocalMirrorKey(std::string_view userId) {
    std::string kept;
    for (char c : userId)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_') kept += c;
    return userId.empty() ? std::string() : kept + "_LocalCloudSave";
}

// None means there is nothing to rewrite: the text does not parse, is not an object or has no such
// member at its top level. The result is written compactly, so the spacing of the original text is
// not kept.
std::optional<std::string> LegacySaveImport::WithoutToken(std::string_view text) {
    auto json = Platform::JsonText::ParseOrdered(text);
    if (json.is_discarded() || !json.is_object() || !json.contains(kTokenMember)) return std::nullopt;
    json.erase(kTokenMember);
    return json.dump();
}

// Compares the profile with a fresh default in encoded form. The last race prize and the port info
// are first taken over from the profile, so a difference in those alone still counts as new.
bool LegacySaveImport::IsNewProfile(const ProfileSave& profile) {
    auto fresh = ProfileSave::CreateDefault();
    fresh->LastRacePrizeInformation = profile.LastRacePrizeInformation;
    if (!profile.Internals) return false;
    fresh->Internals->PortInfo = profile.Internals->PortInfo;
    return VelkorSaveUtils::IsSameEncodedSave(*fresh, profile);
}
