#pragma once

// Connects the state-change components of the core to the UI layer: the back-button stack and
// the screen fade. The game's start-up calls Install once; Remove undoes it.
namespace StateChangeUILinks {
void Install();
void Remove();
} // namespace StateChangeUILinks
