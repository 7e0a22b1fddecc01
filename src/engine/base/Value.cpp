/*
 * Implements a variant value and the insertion-ordered map that nests it. A map keeps its entries
 * in a vector and, once it is large enough, a hash index of their positions, which must follow
 * each change of the entries. A value carries a type tag that tells which storage member is in
 * use; the accessors switch on that tag and convert leniently through the parsing and clamping
 * helpers. Copies are deep, while moves hand over the storage and leave the source null.
 */
#include "engine/base/Value.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

// ---- ValueMap ----

ValueMap::ValueMap() = default;
// The index holds positions rather than pointers, so a copy of it fits the copied entries as it
// is.
ValueMap::ValueMap(const ValueMap& o) : _entries(o._entries), _index(o._index) {}
ValueMap::ValueMap(ValueMap&& o) noexcept : _entries(std::move(o._entries)), _index(std::move(o._index)) {}
ValueMap& ValueMap::operator=(const ValueMap& o) {
    if (this != &o) {
        _entries = o._entries;
        _index = o._index;
    }
    return *this;
}
ValueMap& ValueMap::operator=(ValueMap&& o) noexcept {
    _entries = std::move(o._entries);
    _index = std::move(o._index);
    return *this;
}
ValueMap::~ValueMap() = default;

namespace {
// Maps with this many keys or more are looked up through the hash index.
constexpr std::size_t kIndexedFrom = 16;
} // namespace

// An empty index means a small map that is scanned; a non-empty one must cover all entries,
// because a miss there is final.
std::ptrdiff_t ValueMap::slotOf(const std::string& key) const {
    if (_index.empty()) {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    auto it = _index.find(key);
    return it == _index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

// The returned reference points into the entry vector, so adding or erasing a key can leave it
// dangling.
Value& ValueMap::operator[](const std::string& key) {
    if (const std::ptrdiff_t slot = slotOf(key); slot >= 0)
        return _entries[static_cast<std::size_t>(slot)].second;
    _entries.emplace_back(key, Value());
    if (!_index.empty()) {
        _index.emplace(key, _entries.size() - 1);
    } else if (_entries.size() >= kIndexedFrom) {
        // Adding the 16th key lands here and indexes all 16 entries, the new one included. Later
        // keys take the branch above and add just themselves.
        reindex();
    }
    return _entries.back().second;
}

const Value* ValueMap::find(const std::string& key) const {
    const std::ptrdiff_t slot = slotOf(key);
    return slot < 0 ? nullptr : &_entries[static_cast<std::size_t>(slot)].second;
}

Value* ValueMap::find(const std::string& key) {
    const std::ptrdiff_t slot = slotOf(key);
    return slot < 0 ? nullptr : &_entries[static_cast<std::size_t>(slot)].second;
}

const Value& ValueMap::at(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : Value::Null;
}

void ValueMap::insert(const std::string& key, Value value) {
    (*this)[key] = std::move(value);
}

bool ValueMap::erase(const std::string& key) {
    const std::ptrdiff_t slot = slotOf(key);
    if (slot < 0) return false;
    _entries.erase(_entries.begin() + slot);
    // Entries behind the erased one moved down a slot, so their indexed positions are stale. Going
    // from 16 keys to 15 also drops the index and returns to scanning.
    reindex();
    return true;
}

void ValueMap::clear() {
    _entries.clear();
    _index.clear();
}

std::size_t ValueMap::size() const {
    return _entries.size();
}
std::vector<ValueMap::Entry>::const_iterator ValueMap::begin() const {
    return _entries.begin();
}
std::vector<ValueMap::Entry>::const_iterator ValueMap::end() const {
    return _entries.end();
}
// Values may be changed through these iterators, but keys must not be: the index would still list
// the old name.
std::vector<ValueMap::Entry>::iterator ValueMap::begin() {
    return _entries.begin();
}
std::vector<ValueMap::Entry>::iterator ValueMap::end() {
    return _entries.end();
}

// Order does not count. With unique keys and equal sizes, finding each of our keys in `o` with an
// equal value is enough.
bool ValueMap::operator==(const ValueMap& o) const {
    if (size() != o.size()) return false;
    for (const auto& [k, v] : _entries) {
        const Value* ov = o.find(k);
        if (!ov || *ov != v) return false;
    }
    return true;
}

void ValueMap::reindex() {
    _index.clear();
    if (_entries.size() < kIndexedFrom) return;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        _index.emplace(_entries[i].first, i);
}

// ---- Value ----

const Value Value::Null;

namespace {
// The const accessors return references, so the fallback for a value of another type must outlive
// the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const std::vector<uint8_t> kEmptyData;

// strtod/strtoll accept leading blanks and stop at the first character that is not part of
// the number, which is the leniency the data files need.
double parseDouble(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Text such as "inf" or "1e999" is not finite and reads as 0, like text without a number.
    if (end == s.c_str() || !std::isfinite(v)) return 0;
    return v;
}

int64_t parseInt(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    // Whole numbers beyond 64 bits come back from strtoll as the nearest limit.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return 0;
    // "12.7" and "1e3" read as their numeric value truncated, like a float read would give.
    if (*end == '.' || *end == 'e' || *end == 'E') {
        // For "1e3" strtoll stops at the e with 1, so the whole text is read again as 1000.
        double d = parseDouble(s);
        // As a double, the int64_t maximum rounds up to 2^63, which no longer fits; >= keeps that
        // value away from the cast, where it would be undefined.
        if (d >= static_cast<double>(std::numeric_limits<int64_t>::max()))
            return std::numeric_limits<int64_t>::max();
        if (d <= static_cast<double>(std::numeric_limits<int64_t>::min()))
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    return v;
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void warnNarrowed(const std::string& held, const char* type, const std::string& given) {
    logf(LogLevel::Warning, "integer %s does not fit in %s; read as %s", held.c_str(), type, given.c_str());
}

int64_t doubleToInt64(double d) {
    if (!std::isfinite(d)) return 0;
    // The bound lies a little below 2^63 (about 9.223e18), so the cast below stays in range;
    // larger values become the limit.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

std::string formatDouble(double d) {
    // Shortest text that reads back to the same double.
    char buf[40];
    // 0.1 already matches at 6 digits and prints as "0.1"; a float 0.1f widened to double needs
    // all 17 and prints as 0.10000000149011612. Seventeen digits are enough for any finite double.
    for (int prec = 6; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}
} // namespace

Value::Value() = default;
Value::Value(int v) : _type(Type::INTEGER) {
    _num.i = v;
}
Value::Value(long v) : _type(Type::INTEGER) {
    _num.i = v;
}
Value::Value(long long v) : _type(Type::INTEGER) {
    _num.i = v;
}
// A 32-bit unsigned fits in int64_t, so the unsigned flag is not needed.
Value::Value(unsigned v) : _type(Type::INTEGER) {
    _num.i = v;
}
Value::Value(float v) : _type(Type::DOUBLE) {
    _num.d = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _num.d = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _num.b = v;
}
// A null pointer makes an empty STRING, not a null Value.
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _str(std::move(v)) {}
// The tag VECTOR goes with a non-null _vec, as MAP does with _map and DATA with _data; the
// accessors and operator== dereference on the strength of the tag.
Value::Value(ValueVector v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value Value::date(double secondsSinceEpoch) {
    Value v;
    v._type = Type::DATE;
    v._num.d = secondsSinceEpoch;
    return v;
}

Value Value::unsignedInteger(uint64_t v) {
    Value out;
    out._type = Type::INTEGER;
    out._unsigned = true;
    // Keeps the bits: 18446744073709551615 is stored as -1, and the flag tells it apart from a
    // real -1.
    out._num.i = static_cast<int64_t>(v);
    return out;
}

uint64_t Value::asUint64() const {
    if (isUnsigned()) return static_cast<uint64_t>(_num.i);
    const int64_t v = asInt64();
    // Negative numbers have no unsigned counterpart and give 0.
    return v < 0 ? 0 : static_cast<uint64_t>(v);
}

Value Value::data(std::vector<uint8_t> bytes) {
    Value v;
    v._type = Type::DATA;
    v._data = std::make_unique<std::vector<uint8_t>>(std::move(bytes));
    return v;
}

Value::Value(const Value& o) {
    copyFrom(o);
}
Value::Value(Value&& o) noexcept
    : _type(o._type), _unsigned(o._unsigned), _num(o._num), _str(std::move(o._str)), _vec(std::move(o._vec)),
      _map(std::move(o._map)), _data(std::move(o._data)) {
    // The source lost its containers, so its tag must go too; a leftover VECTOR tag would lead to
    // a null dereference.
    o._type = Type::NONE;
}
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copying first lets `o` sit inside this value, as when a vector is replaced by one of its
        // own elements, and leaves this value intact if the copy throws.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        _type = o._type;
        _unsigned = o._unsigned;
        _num = o._num;
        _str = std::move(o._str);
        _vec = std::move(o._vec);
        _map = std::move(o._map);
        _data = std::move(o._data);
        o._type = Type::NONE;
    }
    return *this;
}
Value::~Value() = default;

// _num keeps its old bits, which are not read while the type is NONE.
void Value::reset() {
    _type = Type::NONE;
    _unsigned = false;
    _str.clear();
    _vec.reset();
    _map.reset();
    _data.reset();
}

// Expects a freshly built target: containers already held would not be released where `o` has
// none.
void Value::copyFrom(const Value& o) {
    _type = o._type;
    _unsigned = o._unsigned;
    _num = o._num;
    _str = o._str;
    if (o._vec) _vec = std::make_unique<ValueVector>(*o._vec);
    if (o._map) _map = std::make_unique<ValueMap>(*o._map);
    if (o._data) _data = std::make_unique<std::vector<uint8_t>>(*o._data);
}

int Value::asInt() const {
    const int64_t wide = asInt64();
    const int narrow = clampToInt(wide);
    // An unsigned value of 2^63 or more was already reported by asInt64(), so it is not reported
    // twice. A plain 3000000000 gives 2147483647 and a warning here; doubles and strings are
    // clamped silently.
    if (_type == Type::INTEGER && narrow != wide && !(isUnsigned() && _num.i < 0))
        warnNarrowed(asString(), "32 bits", std::to_string(narrow));
    return narrow;
}

int64_t Value::asInt64() const {
    switch (_type) {
    case Type::INTEGER:
        // A set top bit shows as a negative _num.i, meaning a value above the signed maximum.
        if (isUnsigned() && _num.i < 0) {
            warnNarrowed(asString(), "a signed 64-bit integer",
                         std::to_string(std::numeric_limits<int64_t>::max()));
            return std::numeric_limits<int64_t>::max();
        }
        return _num.i;
    case Type::DOUBLE:
        return doubleToInt64(_num.d);
    case Type::BOOLEAN:
        return _num.b ? 1 : 0;
    case Type::STRING:
        return parseInt(_str);
    // A DATE ends up here and gives 0, although asDouble() returns its seconds.
    default:
        return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (_type) {
    case Type::INTEGER:
        // Without the step through uint64_t, the largest unsigned value would read as -1.
        return isUnsigned() ? static_cast<double>(static_cast<uint64_t>(_num.i))
                            : static_cast<double>(_num.i);
    case Type::DOUBLE:
    case Type::DATE:
        return _num.d;
    case Type::BOOLEAN:
        return _num.b ? 1 : 0;
    case Type::STRING:
        return parseDouble(_str);
    default:
        return 0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::INTEGER:
        return _num.i != 0;
    case Type::DOUBLE:
        return _num.d != 0;
    case Type::BOOLEAN:
        return _num.b;
    case Type::STRING:
        // The words are matched exactly, so "True" and "on" are false; numeric text such as "0.5"
        // is true.
        return _str == "true" || _str == "yes" || _str == "YES" || _str == "TRUE" || parseDouble(_str) != 0;
    default:
        return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::INTEGER:
        return isUnsigned() ? std::to_string(static_cast<uint64_t>(_num.i)) : std::to_string(_num.i);
    case Type::DOUBLE:
        return formatDouble(_num.d);
    case Type::BOOLEAN:
        return _num.b ? "true" : "false";
    case Type::STRING:
        return _str;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return _vec ? *_vec : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _map ? *_map : kEmptyMap;
}

ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) {
        // Whatever was held is discarded. On a null value this lets a caller build a nested list
        // in place, as in map["k"].asValueVector().push_back(...).
        reset();
        _type = Type::VECTOR;
        _vec = std::make_unique<ValueVector>();
    }
    return *_vec;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) {
        reset();
        _type = Type::MAP;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

double Value::asDate() const {
    // No conversion here: a number gives 0 even if it was meant as seconds.
    return _type == Type::DATE ? _num.d : 0;
}
const std::vector<uint8_t>& Value::asData() const {
    return _data ? *_data : kEmptyData;
}

bool Value::operator==(const Value& o) const {
    // Numbers of different types are unequal, so Value(1) differs from Value(1.0).
    if (_type != o._type) return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::INTEGER:
        // Equal bits mean equal numbers unless the top bit is set, where the flag separates -1
        // from 18446744073709551615.
        return _num.i == o._num.i && (_num.i >= 0 || _unsigned == o._unsigned);
    case Type::DOUBLE:
    case Type::DATE:
        return _num.d == o._num.d;
    case Type::BOOLEAN:
        return _num.b == o._num.b;
    case Type::STRING:
        return _str == o._str;
    case Type::VECTOR:
        return *_vec == *o._vec;
    case Type::MAP:
        return *_map == *o._map;
    case Type::DATA:
        return *_data == *o._data;
    }
    return false;
}

} // namespace engine
