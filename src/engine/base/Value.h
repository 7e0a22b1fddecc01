#pragma once
// A variant holding what property lists and settings hold. Conversions between text and
// numbers are lenient because level files store numbers as strings ("300" reads as 300)
// and hand-edited files sometimes store strings as numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Value;

// A string-keyed map that remembers insertion order, so files read and written again keep
// their key order and tools can print them as they stand.
class ValueMap {
  public:
    using Entry = std::pair<std::string, Value>;

    ValueMap();
    ValueMap(const ValueMap&);
    ValueMap(ValueMap&&) noexcept;
    ValueMap& operator=(const ValueMap&);
    ValueMap& operator=(ValueMap&&) noexcept;
    ~ValueMap();

    // Inserts a null Value when the key is new.
    Value& operator[](const std::string& key);
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    std::size_t count(const std::string& key) const { return contains(key) ? 1 : 0; }
    // The value at key, or a shared null Value when absent.
    const Value& at(const std::string& key) const;
    void insert(const std::string& key, Value value); // replaces in place when present
    bool erase(const std::string& key);
    void clear();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;
    std::vector<Entry>::iterator begin();
    std::vector<Entry>::iterator end();

    bool operator==(const ValueMap& o) const;

  private:
    // Where `key` sits in _entries, or -1.
    std::ptrdiff_t slotOf(const std::string& key) const;
    void reindex();
    std::vector<Entry> _entries;
    // Only maps of many keys are indexed: most are level records of five keys, where a look
    // through the entries is quicker than a hash, and building the index cost more than the
    // rest of reading a level file.
    std::unordered_map<std::string, std::size_t> _index;
};

using ValueVector = std::vector<Value>;

class Value {
  public:
    enum class Type { NONE, INTEGER, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, DATE, DATA };

    Value();
    Value(int v);
    Value(long v);
    Value(long long v);
    Value(unsigned v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    // Seconds since 1970-01-01 UTC.
    static Value date(double secondsSinceEpoch);
    static Value data(std::vector<uint8_t> bytes);
    // An integer read as unsigned, such as 18446744073709551615 from a property list: it keeps
    // its value, and narrowing it to a signed type says so in the log.
    static Value unsignedInteger(uint64_t v);

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }
    bool isNumber() const { return _type == Type::INTEGER || _type == Type::DOUBLE; }
    // True for an integer made by unsignedInteger(); asUint64() then gives its value.
    bool isUnsigned() const { return _type == Type::INTEGER && _unsigned; }
    uint64_t asUint64() const;

    // Lenient conversions: numbers from numeric text (leading number, rest ignored; 0 when
    // none), text from numbers, "true"/"yes"/non-zero as true. Containers convert to 0/"".
    // An integer too large for the asked type gives the nearest value it holds and a warning.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The text of a STRING without a copy; null for every other type.
    const std::string* stringIf() const { return _type == Type::STRING ? &_str : nullptr; }

    // Shared empty containers are returned when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector(); // converts a non-vector into an empty vector first
    ValueMap& asValueMap();       // converts a non-map into an empty map first
    double asDate() const;        // seconds since epoch; 0 unless a date
    const std::vector<uint8_t>& asData() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

  private:
    void reset();
    void copyFrom(const Value& o);
    Type _type = Type::NONE;
    bool _unsigned = false; // an INTEGER whose bits in _num.i are an unsigned value
    union {
        int64_t i;
        double d;
        bool b;
    } _num{};
    std::string _str;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
    std::unique_ptr<std::vector<uint8_t>> _data;
};

} // namespace engine
