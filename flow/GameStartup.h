#pragma once

// The game's start-up as app/ runs it, before anything else: the facts of this device and every
// link between the layers (InstallGameLinks). StopGame undoes the links (tests, shutdown).
void StartGame();
void StopGame();
