#pragma once
// What the server accepts from a client before anything reaches Redis: display names, scores and the
// shape of a bearer token. Each check returns an empty string when the input is good, or the reason
// the client is told.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lbserver {

inline constexpr size_t kMaxNameCharacters = 24;
inline constexpr size_t kPlayerIdHexDigits = 32;
inline constexpr size_t kSecretHexDigits = 64;

// A display name: valid UTF-8, 1 to kMaxNameCharacters characters once the spaces around it are
// trimmed (the trimmed form is written to `out`), no control characters.
std::string CheckName(const std::string& raw, std::string& out);

// A score: a JSON whole number from 0 to the largest 64-bit signed value.
std::string CheckScore(const nlohmann::json& value, int64_t& out);

// A bearer token is "<player id>.<secret>", both lower-case hex of fixed length.
bool SplitToken(const std::string& token, std::string& playerId, std::string& secret);
bool IsPlayerId(const std::string& id);

}  // namespace lbserver
