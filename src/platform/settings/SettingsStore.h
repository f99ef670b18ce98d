#pragma once
// The persistent key-value store behind all saved progress: 32-bit ints, 32-bit floats and strings,
// addressed by a string key. A read names the default returned when the key holds no value of that
// type. Implementations keep no cached copy that could drift from the backend: every read asks it.
#include <functional>
#include <utility>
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

    // Runs `body` as one atomic change. The calls `body` makes (on this store, from this thread)
    // read the values stored at that moment, and no other writer can slip in between: the write
    // lock is taken before `body` starts (when it cannot be had within the store's wait for another
    // writer, `body` does not run and the call returns false). Every write of `body` lands, or none does.
    // A read that fails for any reason but a missing key, or a write that fails, dooms the
    // transaction: the writes that follow it are dropped, everything is rolled back and the call
    // returns false after logging why. A Transaction inside `body` joins the outer one (a failure in
    // it rolls back the whole outer transaction); it returns false once the transaction is doomed.
    // An exception thrown by `body` rolls back and passes on. Calls from other threads wait until
    // the transaction ends.
    virtual bool Transaction(const std::function<void()>& body) = 0;

    // Hears the first failure of each run of failing reads or writes (the same text the log gets),
    // so the player can be told. Set it before the store is shared with other threads.
    void SetFailureListener(std::function<void(const std::string&)> listener) { failureListener_ = std::move(listener); }

protected:
    void TellFailure(const std::string& text) const {
        if (failureListener_) failureListener_(text);
    }

private:
    std::function<void(const std::string&)> failureListener_;
};

}  // namespace af
