/*
 * Provides the base fixture for the quality tests. Much of what they touch is static state shared
 * by the process, so the fixture resets it both before and after each test, and a test neither
 * inherits nor leaves behind a level, a listener, a texture or a setting.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/quality/TextureResources.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

namespace QualityTest {

// A fresh run: its own settings folder, default device facts, no quality level chosen yet
// and nobody listening for changes.
class Fresh : public ::testing::Test {
protected:
    Fresh()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "vevozer-quality-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set(folder);
        Platform::Application::Reset();
        Platform::Log::SetConsoleEnabled(false);
        VelkorQualitySettings::ForgetActiveQualityLevel();
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        TextureResources::Clear();
        enginePtr = std::make_unique<Platform::Engine>();
    }
    ~Fresh() override
    {
        enginePtr.reset();
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::ForgetActiveQualityLevel();
        TextureResources::Clear();
        Platform::Application::Reset();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    // Counts the change events and keeps the last level.
    void Listen()
    {
        // The handler captures this fixture, so the destructor's Clear must run before the fixture
        // is gone.
        VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, [this](VelkorQualityLevel level) {
            ++changes;
            lastLevel = level;
        });
    }

    std::string folder;
    std::unique_ptr<Platform::Engine> enginePtr;
    Platform::Engine& engine() { return *enginePtr; }
    Platform::LogCapture log;
    int changes = 0;
    VelkorQualityLevel lastLevel = VelkorQualityLevel::Low;
};

} // namespace QualityTest
