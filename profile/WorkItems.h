/*
 * Declares the five concrete kinds of garage work, each adding its part or car to the times, price
 * and action held by WorkItem. Kind identifies the class without a cast, and Equals depends on
 * that, so two classes must not return the same value.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ColorProfile.h"
#include "profile/PartProfiles.h"
#include "profile/WorkItem.h"

/* The name alone is enough for a shared_ptr member; code that uses the car's members needs the
   full class. */
class CarProfile;

class AlloyPurchaseWorkItem : public WorkItem {
public:
    std::optional<std::string> _strAlloyMeshName;
    std::shared_ptr<ColorProfile> SelectedProfile;
    /* Takes part in Equals, but FinishWork does not apply it. */
    std::shared_ptr<ColorProfile> PreviousProfile;
    /* The axles are chosen independently. With neither set no rim is fitted, though a buy still
       adds it to the car. */
    bool ApplyFront = false;
    bool ApplyBack = false;

    WorkItemKind Kind() const override { return WorkItemKind::Alloy; }
    void FinishWork() override;
    std::shared_ptr<WorkItem> Clone() const override;
    bool Equals(const WorkItem& other) const override;
};

class CarPurchaseWorkItem : public WorkItem {
public:
    /* FinishWork refuses the purchase when this is null. */
    std::shared_ptr<CarProfile> _cprCarProfile;

    WorkItemKind Kind() const override { return WorkItemKind::Car; }
    void FinishWork() override;
    std::shared_ptr<WorkItem> Clone() const override;
    bool Equals(const WorkItem& other) const override;
    bool IsPurchaseForCar(std::string_view chassisName) const;
};

class EnginePurchaseWorkItem : public WorkItem {
public:
    std::string _strEngineName;
    /* FinishWork uses this only for upgrades. */
    float _fEngineUpgradeLevel = 0.0f;

    WorkItemKind Kind() const override { return WorkItemKind::Engine; }
    void FinishWork() override;
    std::shared_ptr<WorkItem> Clone() const override;
    bool Equals(const WorkItem& other) const override;
};

class SkinPurchaseWorkItem : public WorkItem {
public:
    std::optional<std::string> _strSkinName;
    std::shared_ptr<ColorProfile> SelectedProfile;
    std::shared_ptr<ColorProfile> PreviousProfile;

    WorkItemKind Kind() const override { return WorkItemKind::Skin; }
    void FinishWork() override;
    std::shared_ptr<WorkItem> Clone() const override;
    bool Equals(const WorkItem& other) const override;
};

class TireWorkItem : public WorkItem {
public:
    std::shared_ptr<TireProfile> _tprTireProfile;
    std::shared_ptr<ColorProfile> PreviousProfile;
    /* Null leaves the tyre's colours as they are. */
    std::shared_ptr<ColorProfile> SelectedProfile;

    WorkItemKind Kind() const override { return WorkItemKind::Tire; }
    void FinishWork() override;
    std::shared_ptr<WorkItem> Clone() const override;
    bool Equals(const WorkItem& other) const override;
};
