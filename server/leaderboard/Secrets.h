#pragma once
// Player ids, tokens and how a token is kept: only a salted SHA-256 of it is stored, so a copy of the
// database lets nobody report in a player's name. A token carries 256 random bits, so one fast hash
// is enough (a slow password hash guards guessable secrets, which these are not).
#include <string>

namespace lbserver {

// `bytes` random bytes from the system's generator, as lower-case hex. Throws if it has none to give.
std::string RandomHex(size_t bytes);

// Hex SHA-256 of the salt's bytes followed by the secret's text.
std::string HashSecret(const std::string& saltHex, const std::string& secret);

// Compares two hashes in time that does not depend on where they differ.
bool SameHash(const std::string& a, const std::string& b);

}  // namespace lbserver
