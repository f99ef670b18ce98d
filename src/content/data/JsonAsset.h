#pragma once
// Data assets authored as JSON files in assets/data. The files are read from the assets/data directory
// next to the binary (where the build and an install put them), or from the one directory a
// development option names; a file missing there is an error. Every field is read
// through AssetFields, which checks its type and range; a bad file raises DataAssetError naming the file,
// the field and what is wrong, and the program stops with that message rather than play with bad data.
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace af {

class DataAssetError : public std::runtime_error {
public:
    DataAssetError(std::string file, std::string field, std::string problem);
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }  // empty when the problem is the file itself
    const std::string& problem() const { return problem_; }

private:
    std::string file_, field_, problem_;
};

// Reads the data files from `directory` instead (the --data-dir option, tests); an empty string
// goes back to the directory next to the binary.
void SetDataDirectoryOverride(const std::string& directory);
// The full path of a data file, or DataAssetError when the data directory does not hold it.
std::string FindDataFile(const std::string& fileName);

// A checked view of one JSON object of a data file. Views share the parsed document, so they may be kept.
class AssetFields {
public:
    AssetFields(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* object, std::string file,
                std::string path);

    float Float(const std::string& key, float min, float max) const;
    int Int(const std::string& key, int min, int max) const;
    // A number that selects a kind: one of `kinds` exactly, each with what it means (for the message).
    struct Kind {
        float value;
        const char* meaning;
    };
    float FloatKind(const std::string& key, std::initializer_list<Kind> kinds) const;
    bool Bool(const std::string& key) const;
    std::string String(const std::string& key) const;  // non-empty
    AssetFields Object(const std::string& key) const;
    // An array of objects with a count in [minCount, maxCount].
    std::vector<AssetFields> Array(const std::string& key, size_t minCount, size_t maxCount) const;
    // A misspelt key would otherwise be ignored without a word, so keys the reader does not know are errors.
    void OnlyKeys(std::initializer_list<const char*> known) const;

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    const std::string& file() const { return file_; }
    // "enemies[2].health" style name of a field of this object.
    std::string FieldPath(const std::string& key) const;
    const nlohmann::json& json() const { return *object_; }

private:
    const nlohmann::json& Require(const std::string& key) const;
    std::shared_ptr<const nlohmann::json> document_;
    const nlohmann::json* object_;
    std::string file_, path_;
};

// Reads and parses a data file; the root must be an object.
AssetFields LoadJsonAsset(const std::string& fileName);
// The same from text already in memory (tests, and the error path's own checks); `file` names it in errors.
AssetFields ParseJsonAsset(const std::string& text, const std::string& file);

}  // namespace af
