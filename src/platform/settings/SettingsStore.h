#pragma once
// The persistent key-value store behind all saved progress: 32-bit ints, 32-bit floats and strings,
// addressed by a string key. A read names the default returned when the key holds no value of that
// type. Implementations keep no cached copy that could drift from the backend: every read asks it.
#include <string>

namespace af {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A key stored as another type reads as the default (HasKey stays true for it).
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;

    // Setting a key replaces whatever it held, whatever its type was.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace af
