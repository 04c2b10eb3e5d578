#pragma once

// Puts the UI layer behind the state tree's calls: the fade from black after a level load,
// the atlases of the coming screens and the main camera freeze. The components install their
// own link when they are created; the game's start-up may call this to have them in place
// from the first frame.
void InstallUIStateTreeLinks();
