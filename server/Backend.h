#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.h"
#include "server/Request.h"

namespace Vevozer::Server {

// One cloud function's call: the caller (always from the session, never from the parameters),
// the checked parameters and the transaction it runs in.
struct Call {
    Connection& db;
    std::string userId;   // the backend user's object id
    std::string socialId; // the social account linked to the user
    const Json& params;
    std::int64_t now = 0; // server clock, ms since 1970
};

// A refusal from inside a handler: the transaction is rolled back and the caller gets status
// and reason.
struct CallError {
    int status = 400;
    std::string reason;
};

struct CloudFunction {
    std::string name;
    std::vector<ParamSpec> params; // in the order the game sends them
    std::function<Json(Call&)> run;
    // False for the few that answer anyone and write nothing (the server's clock): no caller
    // is looked up, and the call runs in a read transaction.
    bool needsSession = true;
};

// What a record class holds and who may read it. Public classes answer queries from anyone;
// the rest are reached only through cloud functions, for the caller's own rows.
struct RecordKey {
    std::string name;
    ParamType type;
};
struct RecordClass {
    std::string name;
    std::vector<RecordKey> keys;
    bool publicQuery = false;
};

struct BackendOptions {
    std::function<std::int64_t()> clock; // ms since 1970; the system clock when empty
    std::int64_t sessionLifetimeMs = 30LL * 86400 * 1000;
    std::int64_t socialTokenLifetimeMs = 24LL * 3600 * 1000;
    // Where faults of our own go ("[Backend] ..."); stderr when empty.
    std::function<void(const std::string&)> log;
};

// The game's backend without its transport: users linked to accounts of the social stand-in,
// sessions, installations, record classes, queries and the table of cloud functions, over one
// storage interface (SQLite or PostgreSQL). Handle answers one HTTP request; every request
// runs in one transaction of its own, so a refused or failed call writes nothing.
//
// Routes (JSON bodies; "Authorization: Bearer <token>" for sessions and social tokens):
//   POST /functions/<name>  a cloud function, body = its parameters; reply {"result": ...}
//   POST /login             {socialId, socialToken}: a session for the linked user
//   POST /logout            ends the session
//   GET  /users/me, POST /users/me  the caller's user; writable: facebookId (its own), azure*
//                           (cleared only)
//   POST /installations     {installationId, language}
//   POST /query             {className, where, limit}: public classes only
//   POST /social/accounts   {displayName, picture, password}: a new social account + token
//   POST /social/login      {id, password}: a social token
//   GET  /social/me, GET /social/friends, POST /social/friends {id}, GET /social/users/<id>
//   POST /social/me/picture {png: Base64}, GET /social/users/<id>/picture: {id, png}
//   GET  /health
// Errors: {"error": reason} with a 4xx status for bad requests, 5xx for our own faults.
class Backend {
public:
    Backend(std::unique_ptr<Database> database, BackendOptions options = {});
    ~Backend();

    struct Reply {
        int status = 200;
        std::string body;
    };
    Reply Handle(std::string_view method, std::string_view path, std::string_view authorization, std::string_view body);

    const std::vector<CloudFunction>& Functions() const { return m_functions; }
    // Adds (or replaces, by name) a cloud function: the later subsystems' calls join the table.
    void AddFunction(CloudFunction function);
    const std::vector<RecordClass>& Classes() const { return m_classes; }
    const RecordClass* FindClass(std::string_view name) const;
    Database& Storage() { return *m_database; }
    std::int64_t Now() const;

    // Deployment data (vevozer-server --seed, tests): records of public or internal classes,
    // the videos of the feed and the account-link pass phrases.
    std::string PutRecord(const std::string& className, const Json& data, const std::string& owner = "");
    void ClearRecords(const std::string& className);
    void AddLink(const std::string& passphrase, const std::string& azureId, const std::string& username);
    // {"records": {"Discount": [{...}], ...}, "links": [{"passphrase", "azureId", "username"}]}
    bool Seed(const Json& seed, std::string& error);

    // The schema version this build writes.
    static int SchemaVersion();

private:
    friend struct BackendRoutes;
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> connection);
    // Runs work in one transaction, retrying a few times when the engine reports a conflict.
    Reply Transaction(const std::function<Reply(Connection&)>& work, bool write = true);
    void Migrate();
    void BuildFunctions();

    std::unique_ptr<Database> m_database;
    BackendOptions m_options;
    std::vector<CloudFunction> m_functions;
    std::vector<RecordClass> m_classes;
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<Connection>> m_pool;
};

} // namespace Vevozer::Server
