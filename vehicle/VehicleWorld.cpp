/*
 * Steps the registered car cores once per physics step, in list order. Step copies the list into a
 * fixed batch array and hands over each full batch and then the remainder. StepBatch works out the
 * sub-step counts of the whole batch first, then runs pre-step, sub-steps and post-step, taking
 * two neighbours together when their counts match and AVX is available.
 */
#include "vehicle/VehicleWorld.h"

#include "vehicle/CarCore.h"
#include "vehicle/WheelLanes.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <thread>

namespace Ruvex {

VehicleWorld& VehicleWorld::Instance() { return Platform::PerEngine<VehicleWorld>(); }

int VehicleWorld::MinimumWorkerCount()
{
    unsigned n = std::thread::hardware_concurrency();
    // The count is 0 when the library cannot tell, so the test comes before the unsigned
    // subtraction: 8 gives 7, while 1 and 0 give 1.
    return n > 1 ? static_cast<int>(n) - 1 : 1;
}

VehicleWorld::VehicleWorld()
{
    numThreads = MinimumWorkerCount();
    m_cars.reserve(kBatchSize);
    m_lastBatches.reserve(8);
}

void VehicleWorld::AddCar(CarCore* car) { m_cars.push_back(car); }

void VehicleWorld::RemoveCar(CarCore* car)
{
    // Erasing keeps the order of the rest, which is the stepping order. A car that is not listed
    // is ignored, and one listed twice loses its first entry only.
    auto it = std::find(m_cars.begin(), m_cars.end(), car);
    if (it != m_cars.end()) m_cars.erase(it);
}

void VehicleWorld::Step(const Platform::Vec3& gravity, float dt)
{
    m_lastBatches.clear();
    float invDt = 1.0f / dt;
    int count = 0;
    for (CarCore* car : m_cars) {
        m_batch[static_cast<size_t>(count)] = car;
        // 450 cars make batches of 200, 200 and 50; exactly 200 leave count at 0, so no empty
        // batch follows.
        if (count + 1 == kBatchSize) {
            StepBatch(gravity, dt, invDt, kBatchSize);
            count = 0;
        } else {
            ++count;
        }
    }
    if (count > 0) StepBatch(gravity, dt, invDt, count);
}

void VehicleWorld::StepBatch(const Platform::Vec3& gravity, float dt, float invDt, int count)
{
    m_lastBatches.push_back(count);
    for (int i = 0; i < count; ++i) m_steps[static_cast<size_t>(i)] = m_batch[static_cast<size_t>(i)]->SubStepsFor(dt);
    for (int i = 0; i < count; ++i) {
        CarCore* car = m_batch[static_cast<size_t>(i)];
        int n = m_steps[static_cast<size_t>(i)];
        CarCore* next = i + 1 < count ? m_batch[static_cast<size_t>(i + 1)] : nullptr;
        if (next && next != car && m_steps[static_cast<size_t>(i + 1)] == n && WheelLanes::AvxAvailable()) {
            // Two cars side by side: each still runs its pre-step, sub-steps and post-step in
            // order, and neither reads the other, so the results are those of one after the other.
            car->PreStep(gravity, dt, invDt, n);
            next->PreStep(gravity, dt, invDt, n);
            if (!CarCore::SubStepPair(*car, *next, dt, n)) {
                car->SubStep(gravity, dt, n);
                next->SubStep(gravity, dt, n);
            }
            car->PostStep(gravity, dt, invDt);
            next->PostStep(gravity, dt, invDt);
            m_batch[static_cast<size_t>(i)] = nullptr;
            m_batch[static_cast<size_t>(i + 1)] = nullptr;
            ++i;
            continue;
        }
        car->PreStep(gravity, dt, invDt, n);
        car->SubStep(gravity, dt, n);
        car->PostStep(gravity, dt, invDt);
        m_batch[static_cast<size_t>(i)] = nullptr;
    }
}

} // namespace Ruvex
