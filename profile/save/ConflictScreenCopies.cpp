#include "profile/save/ConflictScreenCopies.h"

#include "platform/engine/Log.h"

bool ConflictScreenCopies::Choose(const std::shared_ptr<ProfileSave>& choice)
{
    // A copy of its own: the choice may be one of the references cleared below.
    const std::shared_ptr<ProfileSave> selected = choice;
    if (!CallOnceDone || !selected || (selected != CurrentMine.get() && selected != CurrentTheirsOnline.get())) {
        Platform::Log::Error("[ConflictScreenCopies] the choice is not one of the copies in conflict; ignored");
        return false;
    }
    auto done = std::move(CallOnceDone.get());
    Clear();
    done(selected);
    return true;
}

void ConflictScreenCopies::Clear()
{
    CurrentMine->reset();
    CurrentTheirsOnline->reset();
    CallOnceDone = nullptr;
}
