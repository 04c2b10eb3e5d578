/*
 * Compares records held by shared pointers by value, singly or in vectors and maps, with the
 * container forms applying the single-record rule to each element.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

// Deep comparison of records held by shared pointers: both empty, or both set and equal.
template <class T>
bool SameRecord(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (!a || !b) return !a && !b;
    // The pointer test skips the deep comparison when both share one record.
    return a == b || *a == *b;
}

template <class T>
bool SameRecords(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameRecord(a[i], b[i])) return false;
    return true;
}

template <class K, class T>
bool SameRecords(const std::map<K, std::shared_ptr<T>>& a, const std::map<K, std::shared_ptr<T>>& b) {
    if (a.size() != b.size()) return false;
    // Maps iterate in key order, so equal maps line up pair by pair; the size check lets one end
    // test serve both iterators.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameRecord(ia->second, ib->second)) return false;
    return true;
}
