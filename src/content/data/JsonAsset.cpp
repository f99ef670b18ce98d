/*
 * Finds a JSON data file, parses it and gives readers checked access to its fields. Loading goes
 * from file name to full path to text to a shared document, and the result is a view of the root
 * object. Nested objects and list entries become further views that share the document and extend
 * the path, so an error deep inside still carries its full field name. Each reader method looks
 * its key up, checks type and then range, and leaves by DataAssetError at the first fault.
 */
#include "content/data/JsonAsset.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "content/data/JsonParse.h"

namespace af {
namespace {

namespace fs = std::filesystem;

// Held in a function so the string is built on first use, whatever order other static objects are
// set up in.
std::string& DirectoryOverride() {
    static std::string dir;
    return dir;
}

fs::path ExecutableDirectory() {
#if defined(__EMSCRIPTEN__)
    return "/";  // the browser build's files are preloaded at the root of its file system
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
#endif
}

// One place only: a file missing there is an error, never quietly read from somewhere else.
fs::path DataDirectory() {
    // The override is taken as the data directory itself: nothing like assets/data is added to it.
    if (!DirectoryOverride().empty()) return fs::path(DirectoryOverride());
    fs::path exeDir = ExecutableDirectory();
    return exeDir.empty() ? fs::path() : exeDir / "assets" / "data";
}

std::string Describe(const nlohmann::json& v) { return DescribeJson(v); }

// The stream's default six significant digits keep bounds readable: 0.001f widened to double still
// prints as 0.001, and 1e6f prints as 1e+06.
std::string RangeText(double min, double max) {
    std::ostringstream s;
    s << "between " << min << " and " << max;
    return s.str();
}

}  // namespace

// The base class is built before the members, so the message is put together while the strings are
// still whole; only then are they moved. An empty field leaves out the field part of the message.
DataAssetError::DataAssetError(std::string file, std::string field, std::string problem)
    : std::runtime_error("data file " + file + (field.empty() ? "" : ", field \"" + field + "\"") + ": " + problem),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

void SetDataDirectoryOverride(const std::string& directory) { DirectoryOverride() = directory; }

std::string FindDataFile(const std::string& fileName) {
    const fs::path dir = DataDirectory();
    // Joined to an empty directory, the file name would become a relative path and be looked up in
    // the working directory.
    if (dir.empty()) throw DataAssetError(fileName, "", "not found (the game's own directory cannot be told)");
    const fs::path candidate = dir / fileName;
    std::error_code ec;
    // With the error_code form, a path that cannot be examined counts as not found instead of
    // raising a filesystem error.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
    throw DataAssetError(candidate.string(), "", "not found (the data files are read from " + dir.string() + " only)");
}

AssetFields LoadJsonAsset(const std::string& fileName) {
    std::string path = FindDataFile(fileName);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataAssetError(path, "", "cannot be opened");
    std::stringstream text;
    // An empty file simply yields an empty string here, which the parser then refuses as invalid
    // JSON.
    text << in.rdbuf();
    return ParseJsonAsset(text.str(), path);
}

AssetFields ParseJsonAsset(const std::string& text, const std::string& file) {
    auto document = std::make_shared<nlohmann::json>(ParseJsonDocument(text, file));
    if (!document->is_object()) throw DataAssetError(file, "", "must hold a JSON object at its top level");
    // Taken before the move below empties document. The pointer stays good because moving a
    // shared_ptr does not move the JSON it owns.
    const nlohmann::json* root = document.get();
    return AssetFields(std::move(document), root, file, "");
}

// The object must lie inside document, whose shared ownership keeps the raw pointer valid. The
// path is empty for the root and, for example, "enemies[2]" for a list entry.
AssetFields::AssetFields(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* object,
                         std::string file, std::string path)
    : document_(std::move(document)), object_(object), file_(std::move(file)), path_(std::move(path)) {}

std::string AssetFields::FieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

// An empty key blames the object itself. Callers rely on this not returning: Require would
// otherwise dereference the end iterator.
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
    // Compared as the float the game keeps: 0.001 in the file is the same float as a 0.001f bound,
    // though the two doubles differ.
    const double d = v.get<double>();
    // Judged on the double, since 1e39 is finite there yet beyond the largest float.
    const bool fits = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
    const float f = static_cast<float>(d);
    if (!fits || f < min || f > max) Fail(key, "must be " + RangeText(min, max) + ", not " + Describe(v));
    return f;
}

float AssetFields::FloatKind(const std::string& key, std::initializer_list<Kind> kinds) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_number()) Fail(key, "must be a number, not " + Describe(v));
    std::ostringstream listed;
    for (const Kind& k : kinds) {
        // An exact match against the widened float, so 5 and 5.0 both select kind 5 and 2.5
        // selects none. Kinds should be values a float holds exactly: 0.1 in a file would not
        // equal 0.1f.
        if (v.get<double>() == static_cast<double>(k.value)) return k.value;
        // The position is 0 until something is written, which keeps the comma away from the first
        // entry.
        listed << (listed.tellp() > 0 ? ", " : "") << k.value << " (" << k.meaning << ")";
    }
    Fail(key, "must be one of " + listed.str() + ", not " + Describe(v));
}

int AssetFields::Int(const std::string& key, int min, int max) const {
    const nlohmann::json& v = Require(key);
    // Holds for signed and unsigned integers alike, but 10.0 is stored as a floating number and is
    // refused.
    if (!v.is_number_integer()) Fail(key, "must be a whole number, not " + Describe(v));
    // Read wide so a huge value is reported as out of range rather than wrapped.
    long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                            std::numeric_limits<long long>::max())
                      ? std::numeric_limits<long long>::max()
                      : v.get<long long>();
    // Without the cap above, 18446744073709551615 would turn into -1 and pass any range that
    // includes -1.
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
    // The child points into the same document and carries the longer path, so its own errors read
    // like "localAdNetwork.fillRate".
    return AssetFields(document_, &v, file_, FieldPath(key));
}

std::vector<AssetFields> AssetFields::Array(const std::string& key, size_t minCount, size_t maxCount) const {
    const nlohmann::json& v = Require(key);
    if (!v.is_array()) Fail(key, "must be a list, not " + Describe(v));
    // Both ends are allowed, so passing the same number twice demands an exact count, as the enemy
    // list does.
    if (v.size() < minCount || v.size() > maxCount)
        Fail(key, "must hold " + RangeText(double(minCount), double(maxCount)) + " entries, not " +
                      std::to_string(v.size()));
    std::vector<AssetFields> out;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
        // The path is already complete here; Fail would put path_ in front of it a second time.
        if (!v[i].is_object()) throw DataAssetError(file_, path, "must be an object, not " + Describe(v[i]));
        out.emplace_back(document_, &v[i], file_, path);
    }
    return out;
}

void AssetFields::OnlyKeys(std::initializer_list<const char*> known) const {
    // Only unknown keys are caught here. A missing one shows up when its reader calls Require.
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Fail(it.key(), "is not a field of this asset (misspelt?)");
    }
}

}  // namespace af
