/*
 * Prepares what the store tests share: the base fixture's content and profile, a clock read from a
 * field, and StorePanels hooks that answer from the fixture's own members. A test can change now,
 * toggle, pickersLoaded or inTyreStore at any time, and the hooks see the new value on their next
 * call. The panel hooks capture this, so TearDown resets StorePanels before the base fixture is
 * taken down.
 */
#pragma once

#include "ContentFixture.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/store/StorePanels.h"
#include "core/DateTime.h"
#include "platform/engine/StoredSettings.h"
#include "profile/CarProfile.h"
#include "profile/WorkItem.h"
#include "profile/WorkManager.h"

// A store's colour picker as the player leaves it.
class FakePicker : public StoreColorPicker {
public:
    ColorProfile colour{FinishType::Matte, {0.25f, 0.5f, 0.75f, 1.0f}};
    // The last profile passed to SetProfile, kept apart from colour so that loading one does not
    // change what CurrentProfile returns.
    std::shared_ptr<ColorProfile> loaded;
    bool shown = false;

    // Each call makes a new copy, so a caller that changes its profile leaves colour as it was.
    std::shared_ptr<ColorProfile> CurrentProfile() const override { return std::make_shared<ColorProfile>(colour); }
    void SetProfile(const std::shared_ptr<ColorProfile>& c) override { loaded = c; }
    void Activate() override { shown = true; }
    void Deactivate() override { shown = false; }
};

// The shipped content with a fresh live profile, a trusted clock that tests move by hand, and
// the three stores' pickers loaded.
class StoreTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Platform::StoredSettings::DeleteAll();
        now = DateTime::FromParts(2026, 12, 30, 12, 0, 0)->Ticks();
        // Both hooks read the same field, so trusted and local time agree and Advance moves them
        // together.
        ProfileServices::Hooks().trustedUtcNowTicks = [this] { return now; };
        ProfileServices::Hooks().localNowTicks = [this] { return now; };
        auto& panels = StorePanels::Get();
        panels.picker = [this](GarageShop shop) -> StoreColorPicker* {
            if (!pickersLoaded) return nullptr;
            return shop == GarageShop::Paint ? &paint : shop == GarageShop::Alloys ? &rims : &tyres;
        };
        panels.rimToggle = [this]() -> std::optional<StorePanels::WheelToggle> {
            if (!pickersLoaded) return std::nullopt;
            return toggle;
        };
        panels.inTyreStore = [this] { return inTyreStore; };
        // -1 asks for the active car. starter goes on pointing to this one after another car
        // becomes active.
        starter = profile->GetCar(-1);
        ASSERT_NE(starter, nullptr);
    }
    void TearDown() override {
        StorePanels::Get() = StorePanels{};
        Platform::StoredSettings::DeleteAll();
        ContentTest::TearDown();
    }

    template <class T>
    std::shared_ptr<T> Item(const std::string& name) {
        auto item = std::dynamic_pointer_cast<T>(UnlockableItemTracker::Active()->GetUnlock(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The cast comes after the multiplication, so parts of a minute count: 0.5 adds half of
    // TicksPerMinute.
    void Advance(double minutes) { now += static_cast<int64_t>(minutes * TimeSpan::TicksPerMinute); }
    std::shared_ptr<WorkItem> LastWork(const CarProfile& car) {
        return car._witWorkItems.empty() ? nullptr : car._witWorkItems.back();
    }

    int64_t now = 0;
    FakePicker paint, rims, tyres;
    StorePanels::WheelToggle toggle;
    bool pickersLoaded = true;
    bool inTyreStore = true;
    std::shared_ptr<CarProfile> starter; // 03_Hatch, id 1, active
};
