#pragma once

// Connects the layers that cannot see each other: the screen fade asks the save system for its
// quick saves, the save code fades through the UI, and the UI sits behind the state tree's calls.
// The game's start-up installs them once; RemoveGameLinks undoes it (tests, shutdown).
void InstallGameLinks();
void RemoveGameLinks();
