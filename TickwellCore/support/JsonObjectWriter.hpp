#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace tickwell::Json {

// Writes one compact JSON object whose long arrays are written one element at a time: each
// element's tree is made and dropped in turn, so the document never exists as one tree (a tree
// takes some ten times the bytes of its text). Text that is not UTF-8 is written with
// replacement characters.
class ObjectWriter {
public:
    // Starts with the members of `head`, an object.
    explicit ObjectWriter(const nlohmann::json& head) : out_(dump(head)) {
        empty_ = out_ == "{}";
        out_.pop_back();  // the closing brace, written by finish()
    }

    // The member `key` (plain ASCII, nothing to escape) holding `list`, each element's tree made
    // by `encode`. Throws what `encode` throws.
    template <class List, class Encode>
    void array(std::string_view key, const List& list, Encode encode) {
        if (!empty_) out_ += ',';
        empty_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":[";
        bool first = true;
        for (const auto& element : list) {
            if (!first) out_ += ',';
            first = false;
            out_ += dump(encode(element));
        }
        out_ += ']';
    }

    std::string finish() && {
        out_ += '}';
        return std::move(out_);
    }

private:
    static std::string dump(const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    std::string out_;
    bool empty_ = true;
};

}  // namespace tickwell::Json
