#pragma once

#include <string>

namespace Vevozer::Server {
class Backend;
}

// The game's backend at start-up: by default the server runs in this process on loopback, with
// SQLite in the data folder ("/server.db"), so a new player needs nothing else; a server
// address (`vevozer --server URL`, VEVOZER_SERVER) plays against that one instead.
struct OnlineOptions {
    std::string serverUrl; // empty: the embedded server
    bool offline = false;  // no online services at all
    int port = 0;          // the embedded server's port; 0 picks a free one
};

// Sets OnlineSettings; false, with the reason, when the embedded server cannot start (the game
// then goes on offline).
bool StartOnline(const OnlineOptions& options, std::string& error);
void StopOnline();
// The embedded server while it runs (tests seed it and stop it to play a lost connection).
Vevozer::Server::Backend* EmbeddedBackend();
bool StopEmbeddedServer();
bool RestartEmbeddedServer();

// Per engine: the online managers' template, and, while a server is set, the creator that makes
// them once the game has left the intro scenes.
void InstallOnlineEngineLinks();
