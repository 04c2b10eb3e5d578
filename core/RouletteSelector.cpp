/*
 * Picks an index by weight in a single pass, keeping a running total.
 */
#include "core/RouletteSelector.h"

#include "platform/engine/Log.h"
#include "platform/math/Random.h"

int RouletteSelector::GetRandomWeightedIndex(std::span<const double> weights)
{
    if (weights.empty()) {
        Platform::Log::Error("[RouletteSelector] cannot choose from an empty list");
        return -1;
    }
    int chosen = 0;
    double total = weights[0];
    Platform::Random& random = Platform::Random::Engine();
    for (size_t i = 1; i < weights.size(); ++i) {
        total += weights[i];
        const double r = random.Value();
        // With weights 1 and 3, the second wins with probability 3/4. While the total is 0 the
        // division gives NaN, so the choice stays.
        if (weights[i] / total >= r)
            chosen = static_cast<int>(i);
    }
    return chosen;
}
