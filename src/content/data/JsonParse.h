#pragma once
// Parsing the text of a data file into a JSON document, with the faults of the text itself reported
// like those of its fields: the file, the field being read when the text went wrong, and why.
#include <string>

#include <nlohmann/json.hpp>

namespace af {

// Deeper than any data file of the game needs; it keeps every later walk of the document (the
// message builders, the destructor) far from the end of the stack.
inline constexpr int kMaxJsonDepth = 32;

// Raises DataAssetError for text that is not JSON, a number too large for a double, or nesting
// deeper than kMaxJsonDepth.
nlohmann::json ParseJsonDocument(const std::string& text, const std::string& file);

// A short, one-line picture of a value for messages; never walks into lists or objects.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace af
