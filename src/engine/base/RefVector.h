/*
 * Ties one reference to each pointer stored in a vector or a string-keyed map. Adding retains the
 * object before storing it; erasing and clearing take the pointer out before releasing it, so a
 * destructor started by that release no longer finds its object there. Lookups hand out plain
 * pointers without a reference of their own, so a caller that keeps one beyond its removal must
 * retain it.
 */
#pragma once
// Containers that retain what they hold and release it when it leaves.
#include "engine/base/Ref.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace engine {

template <class T> class RefVector {
  public:
    RefVector() = default;
    RefVector(const RefVector& other) : _items(other._items) { retainAll(); }
    // The copy retains the incoming objects before the old ones are released with it, so an object
    // held by both vectors never reaches zero in between.
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    // The references travel with the pointers and no count changes; the source must end up empty,
    // or its destructor would release them too.
    RefVector(RefVector&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            _items = std::move(other._items);
            other._items.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* object) {
        object->retain();
        _items.push_back(object);
    }
    // An index equal to size() appends; a larger one is out of range.
    void insert(std::size_t index, T* object) {
        object->retain();
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* object) {
        auto it = std::find(_items.begin(), _items.end(), object);
        if (it == _items.end()) return false;
        _items.erase(it);
        object->release();
        return true;
    }
    void erase(std::size_t index) {
        T* obj = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        obj->release();
    }
    // Needs a non-empty vector: at size 0 the unsigned index wraps around to a huge value.
    void popBack() { erase(_items.size() - 1); }
    // The member is already empty while the releases run, so a destructor that changes this vector
    // does not disturb the list being walked.
    void clear() {
        std::vector<T*> old;
        old.swap(_items);
        for (T* o : old)
            o->release();
    }
    void reserve(std::size_t n) { _items.reserve(n); }
    bool contains(const T* object) const {
        return std::find(_items.begin(), _items.end(), object) != _items.end();
    }
    std::ptrdiff_t getIndex(const T* object) const {
        auto it = std::find(_items.begin(), _items.end(), object);
        return it == _items.end() ? -1 : it - _items.begin();
    }
    // The last occurrence: where a recently added object is found soonest.
    std::ptrdiff_t getLastIndex(const T* object) const {
        auto it = std::find(_items.rbegin(), _items.rend(), object);
        // For [a, b, a] the match is at rbegin(), so this gives 3 - 1 = 2.
        return it == _items.rend() ? -1 : (_items.rend() - it) - 1;
    }
    void swap(RefVector& other) noexcept { _items.swap(other._items); }

    T* at(std::size_t i) const { return _items.at(i); }
    T* operator[](std::size_t i) const { return _items[i]; }
    T* front() const { return _items.front(); }
    T* back() const { return _items.back(); }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    // Sorting or reordering in place keeps ownership unchanged.
    std::vector<T*>& raw() { return _items; }
    const std::vector<T*>& raw() const { return _items; }

  private:
    void retainAll() {
        for (T* o : _items)
            o->retain();
    }
    std::vector<T*> _items;
};

template <class T> class RefMap {
  public:
    RefMap() = default;
    RefMap(const RefMap&) = delete;
    RefMap& operator=(const RefMap&) = delete;
    ~RefMap() { clear(); }

    void insert(const std::string& key, T* object) {
        // Retaining first matters when an object is stored again under its own key: its count goes
        // 1, 2, 1 and never touches zero.
        object->retain();
        auto it = _items.find(key);
        if (it != _items.end()) {
            it->second->release();
            it->second = object;
        } else {
            _items.emplace(key, object);
        }
    }
    T* at(const std::string& key) const {
        auto it = _items.find(key);
        return it == _items.end() ? nullptr : it->second;
    }
    bool erase(const std::string& key) {
        auto it = _items.find(key);
        if (it == _items.end()) return false;
        T* o = it->second;
        _items.erase(it);
        o->release();
        return true;
    }
    void clear() {
        std::map<std::string, T*> old;
        old.swap(_items);
        for (auto& kv : old)
            kv.second->release();
    }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

  private:
    std::map<std::string, T*> _items;
};

} // namespace engine
