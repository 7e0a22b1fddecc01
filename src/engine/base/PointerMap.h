#pragma once
// A hash map keyed by object address, for the tables the engine keeps per node (what a node
// has scheduled, running or listening, and whether it is paused). Entries sit in one array,
// found by probing the slots after the key's own, so a lookup touches one or two cache lines
// and adding or removing an entry allocates nothing: a level of tens of thousands of nodes
// enters and leaves the stage without a heap allocation per node and table.
//
// Adding or removing an entry may move the others: a pointer to a value is good until the
// next insertion or erasure.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class V> class PointerMap {
  public:
    std::size_t size() const { return _count + (_hasNull ? 1 : 0); }
    bool empty() const { return size() == 0; }

    V* find(const void* key) {
        if (!key) return _hasNull ? &_nullValue : nullptr;
        if (_count == 0) return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            if (_slots[i].key == key) return &_slots[i].value;
            if (!_slots[i].key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }
    bool contains(const void* key) const { return find(key) != nullptr; }

    // The value of `key`, made with V() when missing; the bool says whether it was made.
    std::pair<V*, bool> tryEmplace(const void* key) {
        if (V* v = find(key)) return {v, false};
        if (!key) {
            _hasNull = true;
            _nullValue = V();
            return {&_nullValue, true};
        }
        if ((_count + 1) * 2 > _slots.size()) rehash(_slots.empty() ? kMinSlots : _slots.size() * 2);
        std::size_t i = home(key);
        while (_slots[i].key)
            i = next(i);
        _slots[i].key = key;
        _slots[i].value = V();
        ++_count;
        return {&_slots[i].value, true};
    }

    bool erase(const void* key) {
        if (!key) {
            const bool had = _hasNull;
            _hasNull = false;
            _nullValue = V();
            return had;
        }
        if (_count == 0) return false;
        std::size_t i = home(key);
        while (_slots[i].key != key) {
            if (!_slots[i].key) return false;
            i = next(i);
        }
        removeAt(i);
        // A table that held a whole level shrinks as the level goes, so walking it later
        // costs what it holds.
        if (_slots.size() > kMinSlots && _count * 8 < _slots.size()) rehash(_slots.size() / 2);
        return true;
    }

    // Removes every entry for which `pred(key, value)` is true.
    template <class P> void eraseIf(P&& pred) {
        std::vector<const void*> doomed;
        if (_hasNull && pred(nullptr, _nullValue)) erase(nullptr);
        for (Slot& s : _slots)
            if (s.key && pred(s.key, s.value)) doomed.push_back(s.key);
        for (const void* key : doomed)
            erase(key);
    }

    // Visits every entry (in no particular order); `fn` must not add or remove entries.
    template <class F> void forEach(F&& fn) {
        if (_hasNull) fn(nullptr, _nullValue);
        for (Slot& s : _slots)
            if (s.key) fn(s.key, s.value);
    }

    void clear() {
        std::vector<Slot>().swap(_slots);
        _count = 0;
        _hasNull = false;
        _nullValue = V();
    }

  private:
    static constexpr std::size_t kMinSlots = 16;

    struct Slot {
        const void* key = nullptr;
        V value{};
    };

    std::size_t mask() const { return _slots.size() - 1; }
    std::size_t next(std::size_t i) const { return (i + 1) & mask(); }
    // Objects are at least 8-byte aligned, and neighbouring ones differ in the middle bits:
    // a multiplicative hash spreads them over the whole table.
    std::size_t home(const void* key) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }

    // Closes the gap at `hole` by moving back the entries after it that may sit there, so a
    // lookup never stops early at an empty slot and no marker is left behind.
    void removeAt(std::size_t hole) {
        _slots[hole].key = nullptr;
        _slots[hole].value = V();
        --_count;
        for (std::size_t i = next(hole); _slots[i].key; i = next(i)) {
            const std::size_t want = home(_slots[i].key);
            // The entry may move into the hole when its home is not in (hole, i].
            const bool between = hole < i ? (want > hole && want <= i) : (want > hole || want <= i);
            if (between) continue;
            _slots[hole] = std::move(_slots[i]);
            _slots[i].key = nullptr;
            _slots[i].value = V();
            hole = i;
        }
    }

    void rehash(std::size_t slots) {
        std::vector<Slot> old;
        old.swap(_slots);
        _slots.resize(slots);
        _count = 0;
        for (Slot& s : old)
            if (s.key) {
                std::size_t i = home(s.key);
                while (_slots[i].key)
                    i = next(i);
                _slots[i] = std::move(s);
                ++_count;
            }
    }

    std::vector<Slot> _slots; // a power of two long, at most half full
    std::size_t _count = 0;   // entries in _slots
    bool _hasNull = false;    // the null key lives beside them: an empty slot is a null key
    V _nullValue{};
};

} // namespace engine
