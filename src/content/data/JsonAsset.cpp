#include "content/data/JsonAsset.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace af {
namespace {

namespace fs = std::filesystem;

std::string& DirectoryOverride() {
    static std::string dir;
    return dir;
}

fs::path ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> SearchPlaces() {
    if (!DirectoryOverride().empty()) return {fs::path(DirectoryOverride())};
    std::vector<fs::path> places;
    fs::path exeDir = ExecutableDirectory();
    if (!exeDir.empty()) places.push_back(exeDir / "assets" / "data");
#ifdef ASTROFRAY_SOURCE_DIR
    places.push_back(fs::path(ASTROFRAY_SOURCE_DIR) / "assets" / "data");
#endif
    return places;
}

std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string RangeText(double min, double max) {
    std::ostringstream s;
    s << "between " << min << " and " << max;
    return s.str();
}

}  // namespace

DataAssetError::DataAssetError(std::string file, std::string field, std::string problem)
    : std::runtime_error("data file " + file + (field.empty() ? "" : ", field \"" + field + "\"") + ": " + problem),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

void SetDataDirectoryOverride(const std::string& directory) { DirectoryOverride() = directory; }

std::string FindDataFile(const std::string& fileName) {
    std::string looked;
    for (const fs::path& dir : SearchPlaces()) {
        fs::path candidate = dir / fileName;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
        looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    throw DataAssetError(fileName, "", "not found (looked in " + (looked.empty() ? "nowhere" : looked) + ")");
}

AssetFields LoadJsonAsset(const std::string& fileName) {
    std::string path = FindDataFile(fileName);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataAssetError(path, "", "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonAsset(text.str(), path);
}

AssetFields ParseJsonAsset(const std::string& text, const std::string& file) {
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column of the fault.
        throw DataAssetError(file, "", std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!document->is_object()) throw DataAssetError(file, "", "must hold a JSON object at its top level");
    const nlohmann::json* root = document.get();
    return AssetFields(std::move(document), root, file, "");
}

AssetFields::AssetFields(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* object,
                         std::string file, std::string path)
    : document_(std::move(document)), object_(object), file_(std::move(file)), path_(std::move(path)) {}

std::string AssetFields::FieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

void AssetFields::Fail(const std::string& key, const std::string& problem) const {
    throw DataAssetError(file_, key.empty() ? path_ : FieldPath(key), problem);
}

const nlohmann::json& AssetFields::Require(const std::string& key) const {
    auto it = object_->find(key);
    if (it == object_->end()) Fail(key, "is missing");
    return *it;
}

float AssetFields::Float(const std::string& key, float min, float max) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_number()) Fail(key, "must be a number, not " + Describe(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) Fail(key, "must be " + RangeText(min, max) + ", not " + Describe(v));
    return static_cast<float>(d);
}

int AssetFields::Int(const std::string& key, int min, int max) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_number_integer()) Fail(key, "must be a whole number, not " + Describe(v));
    // Read wide so a huge value is reported as out of range rather than wrapped.
    long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                            std::numeric_limits<long long>::max())
                      ? std::numeric_limits<long long>::max()
                      : v.get<long long>();
    if (n < min || n > max) Fail(key, "must be " + RangeText(min, max) + ", not " + Describe(v));
    return static_cast<int>(n);
}

bool AssetFields::Bool(const std::string& key) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_boolean()) Fail(key, "must be true or false, not " + Describe(v));
    return v.get<bool>();
}

std::string AssetFields::String(const std::string& key) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_string()) Fail(key, "must be a text, not " + Describe(v));
    std::string s = v.get<std::string>();
    if (s.empty()) Fail(key, "must not be empty");
    return s;
}

AssetFields AssetFields::Object(const std::string& key) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_object()) Fail(key, "must be an object, not " + Describe(v));
    return AssetFields(document_, &v, file_, FieldPath(key));
}

std::vector<AssetFields> AssetFields::Array(const std::string& key, size_t minCount, size_t maxCount) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_array()) Fail(key, "must be a list, not " + Describe(v));
    if (v.size() < minCount || v.size() > maxCount)
        Fail(key, "must hold " + RangeText(double(minCount), double(maxCount)) + " entries, not " +
                      std::to_string(v.size()));
    std::vector<AssetFields> out;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!v[i].is_object()) throw DataAssetError(file_, path, "must be an object, not " + Describe(v[i]));
        out.emplace_back(document_, &v[i], file_, path);
    }
    return out;
}

void AssetFields::OnlyKeys(std::initializer_list<const char*> known) const {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Fail(it.key(), "is not a field of this asset (misspelt?)");
    }
}

}  // namespace af
