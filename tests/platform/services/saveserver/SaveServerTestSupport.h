/*
 * Gives the save server and game services tests a ready environment and a component that records
 * messages. PluginWorld points the global data folder at a temporary one, resets the plugin and
 * the services, and attaches a ReplyRecorder to the object that replies are sent to. Running a
 * frame then fills the recorder's list.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/BackgroundSavePlugin.h"
#include "platform/services/GameServices.h"
#include "../TempFolder.h"

namespace SaveServerTest {

// Keeps every message it receives.
class ReplyRecorder : public Platform::Component {
public:
    struct Message {
        std::string method;
        std::string body;
        // With exceptions turned off, a body that is not JSON gives a discarded value instead of
        // throwing.
        nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
    };
    std::vector<Message> messages;

    bool OnMessage(std::string_view name, std::string_view argument) override
    {
        messages.push_back({std::string(name), std::string(argument)});
        return true;
    }
};

// An engine, a fresh data folder, the plugin and the game services reset, and a receiver
// object called "Receiver".
class PluginWorld {
public:
    PluginWorld()
    {
        Platform::Log::SetConsoleEnabled(false);
        Platform::DataDirectory::Set(m_temp.Path() + "/device");
        Platform::BackgroundSavePlugin::Reset();
        Platform::GameServices::Reset();
        auto object = Platform::SceneObject::Create("Receiver");
        recorder = object->AddComponent<ReplyRecorder>();
    }
    ~PluginWorld()
    {
        // These are global and outlive this object, so they are reset before the members,
        // including the temporary folder, are destroyed.
        Platform::BackgroundSavePlugin::Reset();
        Platform::GameServices::Reset();
        Platform::DataDirectory::Set("");
    }

    std::string Root() const { return m_temp.Path(); }
    void Frame(float dt = 0.02f) { engine.RunFrame(dt); }

    // Built before the constructor's body runs, so the engine already exists when the receiver is
    // created there.
    Platform::Engine engine;
    std::shared_ptr<ReplyRecorder> recorder;

private:
    ServicesTest::TempFolder m_temp;
};

} // namespace SaveServerTest
