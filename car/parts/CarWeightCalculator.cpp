#include "car/parts/CarWeightCalculator.h"

#include "platform/engine/SceneObject.h"

#include "car/parts/CarChassis.h"
#include "car/parts/CarWheelManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/CarDesc.h"
#include "vehicle/scene/RUVEXCar.h"

CarWeightCalculator* CarWeightCalculator::Find(Platform::SceneObject& from)
{
    if (CarWeightCalculator* c = from.GetComponentInParent<CarWeightCalculator>()) return c;
    Platform::Transform* root = &from.GetTransform();
    while (root->Parent()) root = root->Parent();
    return root->Object().GetComponentInChildren<CarWeightCalculator>(true);
}

void CarWeightCalculator::RequestFor(Platform::SceneObject& from, const char* missing)
{
    if (CarWeightCalculator* c = Find(from))
        c->CalculateWeightNextFrame();
    else
        Platform::Log::Warning(missing, &from);
}

bool CarWeightCalculator::FindParts()
{
    if (!cwmWheelManager) cwmWheelManager = Object().GetComponentInChildren<CarWheelManager>(true);
    if (!cchChassis) cchChassis = Object().GetComponentInChildren<CarChassis>(true);
    if (!cxcRuvexCar) cxcRuvexCar = Object().GetComponentInChildren<Ruvex::RUVEXCar>(true);
    return cwmWheelManager && cchChassis && cxcRuvexCar;
}

float CarWeightCalculator::CalculateCarWeight()
{
    if (!FindParts()) {
        Platform::Log::Warning("Unabel to get key componenets for weight calculation", &Object());
        return 10.0f;
    }
    float sum = cwmWheelManager->AlloyWeight() + cwmWheelManager->TireWeight() + cchChassis->EngineWeight() +
                cchChassis->SkinWeight() + cchChassis->ChassisWeight();
    return sum > 0.0f ? sum : 10.0f;
}

void CarWeightCalculator::CalculateWeightNow()
{
    if (!FindParts()) {
        Platform::Log::Warning("Unable to get the componenets needed to update the car weight", &Object());
        return;
    }
    Ruvex::CarDesc desc;
    cxcRuvexCar->GetCarDesc(desc);
    desc.weight.mass = CalculateCarWeight();
    cxcRuvexCar->SetCarDesc(desc, true);
}

void CarWeightCalculator::OnUpdate()
{
    if (!bReCalcWeight) return;
    bReCalcWeight = false;
    CalculateWeightNow();
}
