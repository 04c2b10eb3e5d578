#pragma once

// Whether a start-up goes to the tutorial race first: a player who has not done it on this
// device ("COMPLETED_TUTORIAL" not 1) and whose save waits on no conflict. A profile of more
// than two cars counts as done. The tutorial race's end marks it done.
struct TutorialRouting {
    static constexpr const char* TutorialKey = "COMPLETED_TUTORIAL";
    static constexpr const char* kTutorialLevel = "Tutorial";

    static bool NeedsToGoToTutorial();
    // The start-up's rule; true when the tutorial comes next, which is then marked as not done
    // until its race ends. `force` sends there whatever the mark says.
    static bool RouteToTutorial(bool force = false);
    static void MarkCompleted();
};
