/*
 * Gives catalogue tests the real game content, an engine with a fixed step and a new default
 * profile made live. The profile is created after Install because its cars and parts come from the
 * installed catalogue.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

// The game's own content from data/, installed in a running engine with a fresh live profile.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        ProfileServices::Reset();
        PlayerManager::Reset();
        engine = std::make_unique<Platform::Engine>();
        engine->SetFixedDeltaTime(0.02f);
        content = GameContent::Load();
        ASSERT_TRUE(content);
        content->Install();
        profile = ProfileSave::CreateDefault();
        ProfileSave::SetLive(profile);
    }
    void TearDown() override {
        ProfileSave::SetLive(nullptr);
        PlayerManager::Reset();
        // TearDown also runs when the ASSERT in SetUp stopped it early, so content may be null
        // here.
        if (content) content->Uninstall();
        engine.reset();
        ProfileServices::Reset();
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<GameContent> content;
    std::shared_ptr<ProfileSave> profile;
};
