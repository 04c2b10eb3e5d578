/*
 * Drives a CameraManager through its states and checks which camera behaviour is current, what is
 * announced and where the main camera ends up. SetCar starts the intro chain and settles the
 * driving index, SetState switches between driving and photo cameras, and GoToNextDrivingCamera
 * steps through the driving list. The index comes from the live profile and is written back when
 * the manager is disabled. Tests that need a state hand over the car first, because SetCar settles
 * what SetState then applies. The tournament tests repeat the cycling under a rule that pins the
 * first-person camera.
 */
#include "CameraWorld.h"

#include "arena/cameras/CameraSwitch.h"
#include "arena/cameras/GoToNextCamera.h"
#include "car/control/CarControl.h"
#include "core/gameplay/GameplayData.h"
#include "platform/ui/BoxCollider2D.h"

#include <cmath>
#include <ostream>
#include <limits>
#include <vector>

using namespace CameraTest;
using Platform::Vec3;

namespace {

// Keeps plain pointers to behaviours that belong to scene objects; the fixture neither owns nor
// deletes them.
class CameraManagerTest : public CameraWorld {
protected:
    // Three driving cameras at x = 1, 2, 3, the intro chain of two clip cameras.
    void SetUp() override
    {
        // Runs first because the helpers below add their objects to the world it prepares.
        CameraWorld::SetUp();
        manager = AddManager();
        for (int i = 0; i < 3; ++i) {
            driving.push_back(AddBehaviour<RecordingCamera>("Driving" + std::to_string(i)));
            // Driving camera i stands at x = i + 1, so the main camera's x tells which one was
            // applied: x = 3 means index 2.
            driving.back()->pose = Vec3(static_cast<float>(i + 1), 0.0f, 0.0f);
            manager->DrivingCameraBehaviours.push_back(driving.back());
        }
        // Clip lengths in seconds. Tests that run for 0.6 s land 0.1 s into the second clip.
        intro = {AddIntro("IntroA", 0.5f), AddIntro("IntroB", 0.3f)};
        for (auto* clip : intro) manager->IntroCameraBehaviours.push_back(clip);
        changes.clear();
        // Announcements are recorded in order, so tests can check how many came as well as which
        // camera each one named.
        manager->OnCameraChange.Subscribe(this, [this](CameraBehaviour* b) { changes.push_back(b); });
    }

    // Reads the main camera itself, which shows that a behaviour's pose was really applied and not
    // merely that the behaviour is current.
    float CameraX() const { return camera->GetTransform().Position().x; }

    CameraManager* manager = nullptr;
    std::vector<RecordingCamera*> driving;
    std::vector<CameraBehaviourAnimation*> intro;
    std::vector<CameraBehaviour*> changes;
};

TEST_F(CameraManagerTest, TheIntroChainRunsInOrderHoldsItsLastCameraAndHandsOverToDriving)
{
    manager->SetCar(car);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), intro[0]);
    EXPECT_TRUE(intro[0]->Animation->IsPlaying());
    EXPECT_FALSE(intro[1]->Animation->IsPlaying()) << "the second clip waits for the first";
    Run(0.6f);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), intro[1]);
    // The single entry is the step to the second clip; SetCar made the first one current without
    // announcing it.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], intro[1]);
    EXPECT_TRUE(intro[1]->Animation->IsPlaying());
    EXPECT_FALSE(intro[0]->Animation->IsPlaying());
    // The last intro camera holds: no restart, no wrap to the first (the list does not loop).
    Run(1.0f);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), intro[1]);
    EXPECT_FALSE(intro[1]->Animation->IsPlaying());
    EXPECT_FALSE(intro[0]->Animation->IsPlaying());

    manager->SetState(CameraState::Driving);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[0]);
    EXPECT_EQ(driving[0]->initialisations, 2) << "applied twice so that smoothing cameras start from their own pose";
    EXPECT_FLOAT_EQ(CameraX(), 1.0f);
    EXPECT_EQ(changes.back(), driving[0]);
}

TEST_F(CameraManagerTest, AChallengeRacePlaysTheChallengeIntro)
{
    auto data = Platform::SceneObject::Create("GameplayData")->AddComponent<GameplayData>();
    // The mode is set before SetCar, which chooses the intro list by it. The ordinary list stays
    // filled, so the last check shows that the challenge intro replaces it.
    data->gameMode = GameMode::CHALLENGE;
    CameraBehaviourAnimation* challenge = AddIntro("ChallengeIntro", 0.5f);
    manager->IntroChallengeModeCameraBehaviours.push_back(challenge);
    manager->SetCar(car);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), challenge);
    EXPECT_TRUE(challenge->Animation->IsPlaying());
    EXPECT_FALSE(intro[0]->Animation->IsPlaying());
}

TEST_F(CameraManagerTest, CallingSetCarTwiceChainsTheIntroOnce)
{
    manager->SetCar(car);
    manager->SetCar(car);
    Run(0.6f);
    // Subscribed twice, the chain would have skipped past the second camera.
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), intro[1]);
    EXPECT_EQ(changes.size(), 1u);
}

// One step through the driving list. Index and current camera are expected separately because they
// can part: with no targets at all the index ends at 0 while no camera is current.
struct CycleCase {
    const char* name;
    bool loop;
    int start;
    // Needs an entry for each of the three driving cameras, since the test indexes it by camera
    // without a bounds check.
    std::vector<bool> targets; // which driving cameras have a target
    int expectedIndex;
    int expectedCurrent; // -1: none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CycleCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrivingCycle : public CameraManagerTest, public ::testing::WithParamInterface<CycleCase> {};

// Example: from index 0 with targets {true, false, true}, camera 1 is passed over, camera 2
// becomes current and the main camera moves to x = 3.
TEST_P(DrivingCycle, NextCameraSkipsThoseWithoutTargetAndWrapsAsTheListSays)
{
    const CycleCase& c = GetParam();
    manager->SetCar(car);
    manager->LoopDrivingCameraBehaviours = c.loop;
    for (std::size_t i = 0; i < driving.size(); ++i)
        if (!c.targets[i]) driving[i]->TargetTransform = nullptr;
    // Written after SetCar, which takes the index from the profile and would overwrite an earlier
    // value.
    manager->_currentDrivingIndex = c.start;
    manager->SetState(CameraState::Driving);
    // Drops the announcements made by SetState, so the count below covers the cycling step alone.
    changes.clear();
    // Set-up may already have reset this camera, so the test compares against a baseline instead
    // of an absolute count.
    int resetsBefore = driving[static_cast<std::size_t>(c.start)]->resets;
    manager->GoToNextDrivingCamera();
    EXPECT_EQ(manager->_currentDrivingIndex, c.expectedIndex);
    if (c.expectedCurrent < 0) {
        EXPECT_FALSE(manager->CameraBehaviourIsSet());
        EXPECT_TRUE(changes.empty());
    } else {
        EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[static_cast<std::size_t>(c.expectedCurrent)]);
        ASSERT_EQ(changes.size(), 1u) << "re-applied and announced even when the list does not move";
        EXPECT_FLOAT_EQ(CameraX(), static_cast<float>(c.expectedCurrent + 1));
    }
    // Only a start on the last camera without looping counts as not moving. A walk from 0 past two
    // untargeted cameras and back to 0 does count, and resets that camera once although it ends up
    // current again.
    bool moved = !(c.start == 2 && !c.loop);
    EXPECT_EQ(driving[static_cast<std::size_t>(c.start)]->resets - resetsBefore, moved ? 1 : 0);
}

// Without looping, the list stops only when the step starts on its last camera; a search that runs
// off the end past untargeted cameras still wraps to 0. The case names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrivingCycle,
                         ::testing::Values(CycleCase{"LoopWrapsToTheFirst", true, 2, {true, true, true}, 0, 0},
                                           CycleCase{"NoLoopStaysOnTheLast", false, 2, {true, true, true}, 2, 2},
                                           CycleCase{"SkipsUntargetedAndWrapsEvenWithoutLoop", false, 0, {true, false, false}, 0, 0},
                                           CycleCase{"SkipsOneUntargeted", true, 0, {true, false, true}, 2, 2},
                                           CycleCase{"NoneTargetedLeavesNoneCurrent", true, 0, {false, false, false}, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraManagerTest, WithNoCameraCurrentTheCameraStaysWhereItWas)
{
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    // Targets go only after driving[0] has been applied, so the main camera already stands at x =
    // 1 when the step leaves no camera current.
    for (auto* d : driving) d->TargetTransform = nullptr;
    manager->GoToNextDrivingCamera();
    Run(0.1f);
    EXPECT_FLOAT_EQ(CameraX(), 1.0f);
}

TEST_F(CameraManagerTest, TheDrivingChoiceComesFromTheProfileOnceAndGoesBackOnDisable)
{
    // Set before the first SetCar, the call that reads it: 5 modulo 3 gives index 2.
    ProfileSave::Live()->DrivingCameraIndex = 5; // written by a scene with more cameras
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[2]) << "5 wraps into a list of three";
    // A second read of the profile would now pick driving[0], so still finding driving[2] shows
    // that the index is taken only once.
    ProfileSave::Live()->DrivingCameraIndex = 0;
    manager->SetCar(car); // a replay swapping the followed car keeps the player's choice
    manager->SetState(CameraState::Driving);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[2]);
    manager->GoToNextDrivingCamera();
    manager->SetEnabled(false);
    EXPECT_EQ(ProfileSave::Live()->DrivingCameraIndex, 0);
}

// A tournament race held at first person, reached every way a camera can be changed.
class TournamentRule : public CameraManagerTest {
protected:
    void SetUp() override
    {
        CameraManagerTest::SetUp();
        // Installed before SetCar, because that call applies the rule and picks the first-person
        // camera.
        CarLinks::tournamentRules = [] { return std::optional<CarTournamentRules>(CarTournamentRules{false, false, true}); };
        // Differs from the first-person index, 1, so a profile overwritten by the pinned camera
        // can be told from an untouched one.
        ProfileSave::Live()->DrivingCameraIndex = 2;
        manager->SetCar(car);
        manager->SetState(CameraState::Driving);
    }
    // Checks the index and the current behaviour, since either could change without the other.
    void ExpectHeldAtFirstPerson()
    {
        EXPECT_EQ(manager->_currentDrivingIndex, manager->firstPersonCameraIndex);
        EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[1]);
    }
};

TEST_F(TournamentRule, SetCarPicksFirstPersonAndTheManagerRefusesToCycle)
{
    ExpectHeldAtFirstPerson();
    EXPECT_FALSE(manager->canChangeCamera);
    manager->GoToNextDrivingCamera();
    ExpectHeldAtFirstPerson();
    // Disabling is the moment the manager stores its driving index, so this is where a pinned
    // index could leak into the profile.
    manager->SetEnabled(false);
    EXPECT_EQ(ProfileSave::Live()->DrivingCameraIndex, 2) << "the player's own choice stays";
}

TEST_F(TournamentRule, ThePadAndKeyboardButtonCannotChangeIt)
{
    // The link goes straight to the manager and checks no rule itself, so the refusal has to come
    // from the manager. It ignores its CarControl argument, which is why an inactive holder will
    // do.
    CarLinks::nextDrivingCamera = [](CarControl&) {
        if (CameraManager* m = CameraManager::Instance()) m->GoToNextDrivingCamera();
    };
    auto holder = Platform::SceneObject::Create("Holder");
    holder->SetActive(false);
    CarLinks::nextDrivingCamera(*holder->AddComponent<CarControl>());
    ExpectHeldAtFirstPerson();
}

TEST_F(TournamentRule, TheOnScreenButtonShowsTheSignAndDoesNothing)
{
    auto buttonObject = Platform::SceneObject::Create("NextCamera");
    // Stays inactive until the sign is assigned, so that whatever the component does on activation
    // finds the sprite set.
    buttonObject->SetActive(false);
    auto sign = Platform::SceneObject::Create("FirstPersonSign");
    auto button = buttonObject->AddComponent<GoToNextCamera>();
    button->firstPersonCameraSprite = sign.get();
    buttonObject->SetActive(true);
    EXPECT_FALSE(button->canChangeCamera);
    EXPECT_TRUE(sign->ActiveSelf());
    // Even a button left able to change (a widget made before the race) is held by the manager.
    button->canChangeCamera = true;
    manager->GoToNextDrivingCamera();
    ExpectHeldAtFirstPerson();
}

TEST_F(TournamentRule, ThePlainControllerSwitcherDoesNotSwitch)
{
    auto switcherObject = Platform::SceneObject::Create("Switcher");
    switcherObject->SetActive(false);
    auto switcher = switcherObject->AddComponent<CameraSwitch>();
    // The switcher counts within its own list: index 1 here is driving[2]. A switch that went
    // through would therefore give index 1 and enable driving[2].
    switcher->m_cameras = {driving[0], driving[2]};
    switcherObject->SetActive(true);
    engine.RunFrame(kFrame);
    switcher->NextCameraCtrl();
    EXPECT_EQ(switcher->m_curCtrlIndex, 0);
    EXPECT_TRUE(driving[0]->Enabled());
    EXPECT_FALSE(driving[2]->Enabled());
}

TEST_F(CameraManagerTest, TheOnScreenButtonCyclesOnAReleaseOverItselfOnly)
{
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    auto uiCamera = Platform::SceneObject::Create("UICamera");
    uiCamera->AddComponent<Platform::UI::EventCamera>();
    auto buttonObject = Platform::SceneObject::Create("NextCamera");
    buttonObject->GetTransform().SetPosition({100.0f, 100.0f, 0.0f});
    // The box reaches 30 to either side of (100, 100), so the first touch falls inside it and
    // (400, 400) lies well outside.
    buttonObject->AddComponent<Platform::UI::BoxCollider2D>()->size = {60.0f, 60.0f};
    auto button = buttonObject->AddComponent<GoToNextCamera>();
    ASSERT_TRUE(button->canChangeCamera);
    Platform::Input::BeginTouch(0, {100.0f, 100.0f});
    // A frame runs between press and release so that the button sees them as two separate events.
    engine.RunFrame(kFrame);
    Platform::Input::EndTouch(0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(manager->_currentDrivingIndex, 1);
    // Pressed on the button, released elsewhere: nothing.
    Platform::Input::BeginTouch(1, {100.0f, 100.0f});
    engine.RunFrame(kFrame);
    Platform::Input::MoveTouch(1, {400.0f, 400.0f});
    engine.RunFrame(kFrame);
    Platform::Input::EndTouch(1);
    engine.RunFrame(kFrame);
    // A release counted anywhere would have moved the index on from 1.
    EXPECT_EQ(manager->_currentDrivingIndex, 1);
}

TEST_F(CameraManagerTest, ANanFieldOfViewIsWrittenAsFifty)
{
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    driving[0]->fov = std::numeric_limits<float>::quiet_NaN();
    engine.RunFrame(kFrame);
    // NaN compares unequal to everything, so this also fails if the bad value reaches the camera
    // unchanged.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    ::CameraData data(Vec3::Zero(), Platform::Quat::Identity(), std::numeric_limits<float>::quiet_NaN());
    // Takes the data by reference and corrects it in place, which the next check relies on.
    manager->ApplyCameraData(data);
    EXPECT_FLOAT_EQ(data.FieldOfView, 50.0f) << "the caller's value is mended too";
}

TEST_F(CameraManagerTest, APauseFreezesTheDrivingCameraButNotPhotoModeOrAReplay)
{
    auto* photo = AddBehaviour<RecordingCamera>("Photo");
    // Exempts this one behaviour from the pause; the manager's own flag, used further down,
    // exempts whichever camera is current.
    photo->ignoreTimescale = true;
    manager->PhotoCameraBehaviour = photo;
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    Platform::Time::SetTimeScale(0.0f);
    // One frame passes at time scale 0 before the baseline is read, so the count starts with the
    // pause already in force.
    engine.RunFrame(kFrame);
    int updates = driving[0]->updates;
    Run(0.1f);
    EXPECT_EQ(driving[0]->updates, updates) << "frozen while paused";
    manager->ignorTimescale = true; // the replay state
    Run(0.1f);
    EXPECT_GT(driving[0]->updates, updates);
    // Switched off again so that the photo camera's updates can come only from its own flag. The
    // time scale is still 0.
    manager->ignorTimescale = false;
    manager->SetState(CameraState::Photo);
    int photoUpdates = photo->updates;
    Run(0.1f);
    EXPECT_GT(photo->updates, photoUpdates);
    manager->SetState(CameraState::Driving);
    EXPECT_EQ(manager->CurrentCameraBehaviour.Get(), driving[0]);
}

TEST_F(CameraManagerTest, AMissingPhotoBehaviourLeavesNoCameraCurrent)
{
    manager->SetCar(car);
    // No photo behaviour was assigned, so the state change has to clear the intro camera that
    // SetCar made current instead of leaving it in place.
    manager->SetState(CameraState::Photo);
    EXPECT_FALSE(manager->CameraBehaviourIsSet());
}

} // namespace
