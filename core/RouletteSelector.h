#pragma once

#include <memory>
#include <span>
#include <vector>

// Weighted random choice with the engine's random generator.
class RouletteSelector {
public:
    class IRouletteSelectable {
    public:
        virtual ~IRouletteSelectable() = default;
        virtual double RouletteWeight() const = 0;
    };

    // Walks the list once, taking element i over the current choice with probability
    // weight(i) / (sum of weights up to i). -1 (and an error line) for an empty list.
    static int GetRandomWeightedIndex(std::span<const double> weights);

    // The chosen element of a list of selectables (objects, pointers or shared pointers);
    // none for an empty list.
    template <typename T>
    static T* GetRandomWeighted(std::vector<T>& list)
    {
        std::vector<double> weights;
        weights.reserve(list.size());
        for (const T& item : list)
            weights.push_back(WeightOf(item));
        int index = GetRandomWeightedIndex(weights);
        return index < 0 ? nullptr : &list[static_cast<size_t>(index)];
    }

private:
    template <typename T>
    static double WeightOf(const T& item)
    {
        if constexpr (requires { item->RouletteWeight(); })
            return item->RouletteWeight();
        else
            return item.RouletteWeight();
    }
};

using IRouletteSelectable = RouletteSelector::IRouletteSelectable;
