// One designer data file (JSON), parsed once and read through DataNodes.
// Nothing here throws: an unreadable file, malformed JSON, a repeated key or a
// field read with the wrong type becomes the document's error, naming the file,
// the field and the rule. Every independent problem is kept, in the order
// found; one inside or around a field that already failed is its consequence
// and is dropped.
#pragma once

#include "engine/data/DataError.h"
#include "engine/data/DataNode.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DataDocumentState;

class DataDocument {
public:
    // Reads and parses `path`; errors name the file as `path` reads.
    static DataDocument Load(const std::filesystem::path& path);
    // Parses `text`; `fileName` only names the source in errors.
    static DataDocument Parse(std::string_view text, std::string fileName);

    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;
    ~DataDocument();

    // The top-level value. Nodes stay valid while the document lives (moves included).
    DataNode Root() const;

    const std::string& FileName() const;
    bool Failed() const;
    // The first problem; only when Failed().
    const DataError& Error() const;
    // Every problem, in the order found; empty when all is well.
    const std::vector<DataError>& Errors() const;
    // Records a problem found by the reader's caller (a rule across fields).
    void Fail(const std::string& field, std::string rule) const;

private:
    explicit DataDocument(std::string fileName);

    std::unique_ptr<DataDocumentState> state;
};

}  // namespace engine
