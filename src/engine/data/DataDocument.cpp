// Reading and parsing designer data files without letting an exception out.
#include "engine/data/DataDocument.h"

#include "engine/data/DataDocumentState.h"
#include "engine/data/JsonShape.h"

#include <cassert>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// nlohmann keeps the last of two equal keys without a word; designers mean
// one of them, so a repeated key is an error. The parser's callback sees
// keys and container bounds in file order, enough to rebuild the field path.
class DuplicateKeyFinder {
public:
    // Called by the parser for each event while it builds the tree. It only observes: returning
    // true keeps every value, and a repeated key is reported after parsing rather than stopping
    // it.
    bool operator()(int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
        using Event = nlohmann::detail::parse_event_t;
        switch (event) {
            case Event::object_start: Push(true); break;
            case Event::array_start: Push(false); break;
            case Event::key: OnKey(parsed.get<std::string>()); break;
            case Event::value: CountElement(); break;
            case Event::object_end:
            case Event::array_end:
                // The finished container is popped first, so that it counts as one element of its
                // parent and not of itself.
                frames.pop_back();
                CountElement();
                break;
        }
        return true;
    }

    bool Found() const { return found; }
    const std::string& Path() const { return duplicatePath; }

private:
    // One open container. Objects use the keys and currentKey, arrays use the index.
    struct Frame {
        bool isObject = true;
        std::set<std::string> keys;
        std::string currentKey;
        std::size_t index = 0;
    };

    void Push(bool isObject) {
        frames.emplace_back();
        frames.back().isObject = isObject;
    }

    void OnKey(std::string key) {
        Frame& top = frames.back();
        // The insert runs even after a repeat was found, but only the first repeat in file order
        // is recorded.
        if (!top.keys.insert(key).second && !found) {
            found = true;
            duplicatePath = PathOfParents();
            duplicatePath += duplicatePath.empty() ? key : "." + key;
        }
        top.currentKey = std::move(key);
    }

    // An element of an array is complete: the next one gets the next index.
    void CountElement() {
        // A scalar at the top level has no frame around it, so the stack may be empty here.
        if (!frames.empty() && !frames.back().isObject) {
            ++frames.back().index;
        }
    }

    // The path of the object that holds the current key.
    std::string PathOfParents() const {
        std::string path;
        // Stops before the innermost frame, which is the object holding the key itself. For
        // {"layers":[{"a":1},{"a":1,"a":2}]} the outer frames give "layers" and "[1]", and OnKey
        // appends ".a" to make "layers[1].a".
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            const Frame& frame = frames[i];
            if (frame.isObject) {
                path += path.empty() ? frame.currentKey : "." + frame.currentKey;
            } else {
                path += "[" + std::to_string(frame.index) + "]";
            }
        }
        return path;
    }

    std::vector<Frame> frames;
    bool found = false;
    std::string duplicatePath;
};

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 2,
// column 7: syntax error ..."; designers need only the part from "at line".
std::string DescribeParseError(const std::string& what) {
    // The match starts at the space, so the kept tail joins directly onto "malformed JSON". Text
    // without a position is kept whole.
    const std::size_t at = what.find(" at line ");
    if (at == std::string::npos) {
        return "malformed JSON: " + what;
    }
    return "malformed JSON" + what.substr(at);
}

}  // namespace

DataDocument::DataDocument(std::string fileName) : state(std::make_unique<DataDocumentState>()) {
    state->fileName = std::move(fileName);
}

// Defaulted here because unique_ptr needs the complete DataDocumentState to delete it, and the
// header only declares that type. A moved-from document has no state left, so it may only be
// assigned to or destroyed.
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;
DataDocument::~DataDocument() = default;

DataDocument DataDocument::Load(const std::filesystem::path& path) {
    const std::string fileName = path.generic_string();
    std::error_code error;
    // The error_code overload reports a failed lookup through the status instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        DataDocument document(fileName);
        document.Fail("", "file not found");
        return document;
    }
    if (!std::filesystem::is_regular_file(status)) {
        DataDocument document(fileName);
        document.Fail("", "is not a regular file");
        return document;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A failed open sets failbit without eofbit and ends here. An empty file opens normally and
    // goes on to Parse, which reports it as malformed JSON.
    if (!in && !in.eof()) {
        DataDocument document(fileName);
        document.Fail("", "cannot be read");
        return document;
    }
    return Parse(text, fileName);
}

DataDocument DataDocument::Parse(std::string_view text, std::string fileName) {
    DataDocument document(std::move(fileName));
    // Refused before parsing: nesting this deep is never designer data, and
    // the parser's callback and the readers would recurse once per level.
    if (const JsonShape shape = JsonShape::Of(text); shape.TooDeep()) {
        document.Fail("", "nests arrays and objects deeper than " + std::to_string(JsonShape::MaxDepth) +
                              " levels (at byte " + std::to_string(shape.DeepAt()) + ")");
        return document;
    }
    DuplicateKeyFinder duplicates;
    try {
        document.state->root = Json::parse(text.begin(), text.end(), std::ref(duplicates));
    } catch (const nlohmann::json::parse_error& e) {
        document.state->root = nullptr;
        document.Fail("", DescribeParseError(e.what()));
        return document;
    } catch (const std::exception& e) {
        document.state->root = nullptr;
        document.Fail("", std::string("cannot be parsed: ") + e.what());
        return document;
    }
    if (duplicates.Found()) {
        document.Fail(duplicates.Path(), "must not appear twice");
    }
    return document;
}

DataNode DataDocument::Root() const { return DataNode(state.get(), &state->root, ""); }

const std::string& DataDocument::FileName() const { return state->fileName; }

bool DataDocument::Failed() const { return !state->errors.empty(); }

const DataError& DataDocument::Error() const {
    assert(Failed());
    return state->errors.front();
}

const std::vector<DataError>& DataDocument::Errors() const { return state->errors; }

// Can be const because the unique_ptr does not pass its constness on to the state it points to.
void DataDocument::Fail(const std::string& field, std::string rule) const {
    state->Fail(field, std::move(rule));
}

}  // namespace engine
