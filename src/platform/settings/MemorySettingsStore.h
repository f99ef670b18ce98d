#pragma once
// A settings store that lives only as long as the process: for tests, and for play when the save
// directory cannot be used.
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/settings/SettingsStore.h"

namespace af {

class MemorySettingsStore : public SettingsStore {
public:
    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Memory never fails a read or a write: the transaction fails only by an exception from `body`.
    bool Transaction(const std::function<void()>& body) override;

private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    T Get(const std::string& key, const T& def) const;
    void Set(const std::string& key, Value value);

    // Callbacks of the SDK layers may arrive off the main thread. Recursive so that a transaction
    // holds it for its whole body while the body's own calls take it again.
    mutable std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace af
