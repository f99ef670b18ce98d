/*
 * Keeps settings in a map of typed values behind one recursive mutex. The typed getters and
 * setters go through Get and Set, while Transaction holds the same mutex around a whole body and
 * puts back a copy of the map if the body throws.
 */
#include "platform/settings/MemorySettingsStore.h"

#include <utility>

namespace af {

template <class T>
T MemorySettingsStore::Get(const std::string& key, const T& def) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // No conversion between types: after SetInt("k", 3), GetFloat("k", 1) returns 1, although
    // HasKey("k") is true.
    const T* stored = std::get_if<T>(&it->second);
    return stored ? *stored : def;
}

void MemorySettingsStore::Set(const std::string& key, Value value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Replaces the old value along with its type.
    values_[key] = std::move(value);
}

int MemorySettingsStore::GetInt(const std::string& key, int def) const { return Get<int>(key, def); }

float MemorySettingsStore::GetFloat(const std::string& key, float def) const { return Get<float>(key, def); }

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& def) const {
    return Get<std::string>(key, def);
}

void MemorySettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }

void MemorySettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool MemorySettingsStore::HasKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void MemorySettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.erase(key);
}

void MemorySettingsStore::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.clear();
}

bool MemorySettingsStore::Transaction(const std::function<void()>& body) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Only the thread already inside a transaction can see a depth above zero, as others wait on
    // the mutex. A nested call joins the outer one: its exception undoes nothing by itself, and
    // its writes stay if the outer body catches it.
    if (transactionDepth_ > 0) {
        body();
        return true;
    }
    // A full copy, so the cost grows with the number of settings.
    std::unordered_map<std::string, Value> before = values_;
    transactionDepth_ = 1;
    try {
        body();
    } catch (...) {
        // Other threads' writes cannot be lost here, because the lock has been held since before
        // the copy.
        values_ = std::move(before);
        transactionDepth_ = 0;
        throw;
    }
    transactionDepth_ = 0;
    return true;
}

}  // namespace af
