#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/SaveServer.h"

namespace Platform {

// The background-save plugin: talks to the save server and answers through engine messages
// to the scene object named at configuration: one "StoreResult" per SaveFile or
// ResolveConflict and one "RetreiveResult" per LoadSave, each with a JSON body of string
// members ("status", "conflictMine", "conflictServer", "saveData"). A request id given with a
// call comes back as "requestId" in its reply.
//
// The server address "" or "local" is the embedded server in the data folder; "file:<folder>"
// puts it elsewhere (two devices sharing one server in tests). The device remembers, per user,
// the server revision it last saw and whether its last save was accepted.
//
// Replies are delivered at a frame start, no earlier than the set delay of real time after the
// call. Tests can lose replies (the server still did the work) or make the server refuse.
class BackgroundSavePlugin {
public:
    static constexpr const char* kStoreResult = "StoreResult";
    static constexpr const char* kRetreiveResult = "RetreiveResult";

    static void Configure(std::string_view serverUrl, std::string_view userId, std::string_view receiverObjectName);
    static void SaveFile(std::string_view save, std::string_view requestId = {});
    static void ResolveConflict(std::string_view save, std::string_view requestId = {});
    static void LoadSave(std::string_view requestId = {});
    static bool WasLastSaveSuccessful();

    // ---- Latency and failures ----
    static void SetReplyDelay(double realSeconds);
    // The next count replies never arrive (the server did the work).
    static void DropNextReplies(int count);
    static void SetDropAllReplies(bool drop);
    // The next count calls are refused by the server: "error", nothing stored.
    static void FailNextReplies(int count);
    static void SetFailAllReplies(bool fail);
    // Replies waiting for their delivery time.
    static int PendingReplies();
    // Calls made since the last Reset.
    static int CallCount();

    static std::string ConfiguredUserId();
    static std::string ReceiverName();
    // The server of the configured address (the default one before configuration).
    static SaveServer Server();
    static SaveServer ServerFor(std::string_view serverUrl);

    // Unconfigured, no delay or faults, pending replies forgotten.
    static void Reset();
};

} // namespace Platform
