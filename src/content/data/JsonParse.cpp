/*
 * Parses JSON text while remembering which field is being read, so a fault in the text can be
 * blamed on a place. The library's parser sends its events to TrackingBuilder, which updates a
 * stack of open containers and passes each event on to the library's document builder. Text faults
 * and excess nesting leave as DataAssetError with a path made from that stack. A separate helper
 * words JSON values for error messages.
 */
#include "content/data/JsonParse.h"

#include <vector>

#include "content/data/JsonAsset.h"

namespace af {
namespace {

using Json = nlohmann::json;

// Builds the document through the library's own builder while keeping the path to the value being
// read ("enemies[3].health"), so a fault of the text can name its field.
class TrackingBuilder {
public:
    // The true makes the library's builder throw on its own errors. Both root and file are held by
    // reference and must outlive the builder.
    TrackingBuilder(Json& root, const std::string& file) : dom_(root, true), file_(file) {}

    // The order matters for every value: Value moves to the element, dom_ stores it, and Done
    // forgets the key afterwards.
    bool null() { return Value() && dom_.null() && Done(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v) && Done(); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v) && Done(); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v) && Done(); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s) && Done(); }
    bool string(Json::string_t& v) { return Value() && dom_.string(v) && Done(); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v) && Done(); }
    // Open comes first, so a container beyond the depth limit is refused before dom_ creates it.
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool key(Json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    // Close must drop the finished container's frame before Done, which then clears the key in the
    // parent's frame.
    bool end_object() { return Close() && dom_.end_object() && Done(); }
    bool end_array() { return Close() && dom_.end_array() && Done(); }

    // A template because the library passes different exception types. Both branches throw, so the
    // parser never resumes after a fault.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // 406: a number the text holds but a double cannot (1e400).
        if (e.id == 406) throw DataAssetError(file_, Path(), "holds a number too large to use (" + Reason(e) + ")");
        throw DataAssetError(file_, Path(), "is not valid JSON (" + std::string(e.what()) + ")");
    }

private:
    // One per open container. Lists use index, -1 until the first element; objects use key, empty
    // between members.
    struct Frame {
        bool array = false;
        long index = -1;
        std::string key;
    };

    // Drops the library's leading "[json.exception...] " tag; a text without one is kept whole.
    static std::string Reason(const nlohmann::detail::exception& e) {
        std::string text = e.what();
        const std::size_t end = text.find("] ");
        return end == std::string::npos ? text : text.substr(end + 2);
    }

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array) {
        // Counts the container as an element of its parent, so this must happen before its own
        // frame is pushed.
        Value();
        // With 32 containers open the test is true, so the 32nd level is accepted and the 33rd
        // refused.
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth)
            throw DataAssetError(file_, Path(),
                                 "is nested too deeply (more than " + std::to_string(kMaxJsonDepth) + " levels)");
        frames_.push_back({array, -1, ""});
        return true;
    }
    // A value that was read whole no longer names where the text is.
    bool Done() {
        // A list keeps its index, so a missing comma after the first element of "a" is reported at
        // a[0].
        if (!frames_.empty() && !frames_.back().array) frames_.back().key.clear();
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    // Frames with key "enemies", index 3 and key "health" join to enemies[3].health. Before any
    // key is read the path is empty, and the error names just the file.
    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array && f.index >= 0) path += "[" + std::to_string(f.index) + "]";
            if (!f.array && !f.key.empty()) path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& file_;
    std::vector<Frame> frames_;
};

}  // namespace

Json ParseJsonDocument(const std::string& text, const std::string& file) {
    Json document;
    TrackingBuilder builder(document, file);
    // The result can be ignored because faults in the text throw. Text left over after the root
    // value is a fault too.
    Json::sax_parse(text, &builder);
    return document;
}

std::string DescribeJson(const Json& value) {
    constexpr std::size_t kShown = 40;
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    if (value.is_string()) {
        // Sizes are in bytes: a 41-byte text shows its first 37, with the dots after the closing
        // quote.
        const std::string& s = value.get_ref<const std::string&>();
        // Cut in the middle of a character, the text is shown with a stand-in for it.
        if (s.size() > kShown) return Json(s.substr(0, kShown - 3)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
    }
    // Also escapes line breaks, and replaces invalid UTF-8 where a plain dump would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace af
