#pragma once
// The game's one way to the settings store: static calls over whichever backend the app installed.
// Until one is installed (and in code run outside the app, such as tests that do not care) a
// process-wide in-memory store answers, so a call never lands on nothing.
#include <functional>
#include <string>

#include "platform/settings/SettingsStore.h"

namespace af {

class PlayerPrefs {
public:
    // Non-owning: the backend must outlive its use here. nullptr goes back to the in-memory store.
    static void SetBackend(SettingsStore* backend);
    // The store calls go to right now.
    static SettingsStore& Backend();

    static int GetInt(const std::string& key, int def = 0) { return Backend().GetInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0.0f) { return Backend().GetFloat(key, def); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Backend().GetString(key, def);
    }
    static void SetInt(const std::string& key, int value) { Backend().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Backend().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Backend().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Backend().HasKey(key); }
    static void DeleteKey(const std::string& key) { Backend().DeleteKey(key); }
    static void DeleteAll() { Backend().DeleteAll(); }
    // The calls inside `body` form one atomic change of the installed backend (see
    // SettingsStore::Transaction): all its writes land or none, and false says none did.
    static bool Transaction(const std::function<void()>& body) { return Backend().Transaction(body); }
};

}  // namespace af
