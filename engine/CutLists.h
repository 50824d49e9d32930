#pragma once

// Many short lists, one for each key 0 .. keys - 1, stored end to end in one
// array: list k is items[start[k]] up to items[start[k + 1]]. Built either by a
// counting sort in three steps (Reset, Count each item's key, Close, then Place
// each item in the same order, which keeps every list in the order of placing)
// or list by list in key order (Open, then Add a list's items and EndList).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

template <class T> struct CutLists {
    std::vector<std::int32_t> start;
    std::vector<T> items;

    void Reset(std::size_t keys)
    {
        start.assign(keys + 1, 0);
        items.clear();
        m_fill.clear();
    }
    void Count(std::int32_t key) { ++start[std::size_t(key) + 1]; }
    void Close()
    {
        for (std::size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        items.resize(std::size_t(start.back()));
        m_fill.assign(start.begin(), start.end() - 1);
    }
    void Place(std::int32_t key, T item) { items[std::size_t(m_fill[std::size_t(key)]++)] = item; }

    void Open()
    {
        start.assign(1, 0);
        items.clear();
    }
    void Add(T item) { items.push_back(item); }
    void EndList() { start.push_back(std::int32_t(items.size())); }

    std::int32_t Keys() const { return std::int32_t(start.size()) - 1; }
    std::int32_t Begin(std::int32_t key) const { return start[std::size_t(key)]; }
    std::int32_t End(std::int32_t key) const { return start[std::size_t(key) + 1]; }
    std::int32_t Size(std::int32_t key) const { return End(key) - Begin(key); }
    std::span<const T> Of(std::int32_t key) const { return { items.data() + Begin(key), items.data() + End(key) }; }

private:
    // While placing, where the next item of each list goes.
    std::vector<std::int32_t> m_fill;
};
