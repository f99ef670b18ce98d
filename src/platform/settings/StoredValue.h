#pragma once
// A value of the settings file as SQLite hands it back. The game writes each kind in one form
// (integers for ints and for the bit pattern of floats, text for strings), but an edit outside the
// game can leave any storage class in the value column: '500' as text where an int belongs, 2.5 as a
// real where a float's bits belong. Such a value is read when it means one value of the kind asked
// for, and otherwise left to the caller to report.
#include <cstdint>
#include <optional>
#include <string>

namespace af {

struct StoredValue {
    enum class Storage { Integer, Real, Text, Blob };
    Storage storage = Storage::Integer;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;  // the text, or the blob's bytes
};

// The whole number in range that the value is: an integer, a real with no fraction, or text that is
// only a whole number (spaces around it allowed).
std::optional<int> ReadAsInt(const StoredValue& value);
// The game's own bit pattern, or a finite number in float range written as a real or as decimal text
// (the nearest float: what "0.8" typed by hand means).
std::optional<float> ReadAsFloat(const StoredValue& value);
// Text as it is; a number as its decimal text.
std::optional<std::string> ReadAsString(const StoredValue& value);

// The value as an edit would show it: 500, 2.5, '500', x'6869'; long ones cut short.
std::string DescribeStored(const StoredValue& value);

}  // namespace af
