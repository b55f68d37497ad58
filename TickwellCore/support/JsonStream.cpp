#include "support/JsonStream.hpp"

#include <algorithm>
#include <vector>

#include "support/JsonParse.hpp"

namespace tickwell::Json {

namespace {

using nlohmann::json;

// Builds the tree of everything but the listed arrays, as nlohmann's own tree builder does
// (containers open on a stack, the member a value goes to next), and hands each element of a
// listed array to its sink once complete. Depths: the top-level object is 1, a listed array 2,
// a container inside one of its elements 3 and more.
class StreamingBuilder final : public nlohmann::json_sax<json> {
public:
    explicit StreamingBuilder(std::span<const ListSink> lists) : lists_(lists) {}

    json take() { return std::move(root_); }

    bool null() override { return value(json(nullptr)); }
    bool boolean(bool v) override { return value(json(v)); }
    bool number_integer(number_integer_t v) override { return value(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return value(json(v)); }
    bool string(string_t& v) override { return value(json(std::move(v))); }
    // Only the binary formats have binary values; JSON text never does.
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(json::value_t::object); }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && listed_ != nullptr) {
            // The listed member's array: its elements go to the sink, the member leaves the tree.
            root_.erase(topKey_);
            sink_ = listed_;
            if (sink_->begin) sink_->begin();
            ++depth_;
            return depth_ <= maxDepth;
        }
        return open(json::value_t::array);
    }

    bool key(string_t& name) override {
        if (depth_ == 1) {
            const auto found = std::find_if(lists_.begin(), lists_.end(), [&](const ListSink& list) { return list.key == name; });
            listed_ = found == lists_.end() ? nullptr : &*found;
            topKey_ = name;
        }
        member_ = &(*stack_.back())[name];
        return true;
    }

    bool end_object() override { return close(); }
    bool end_array() override {
        if (sink_ != nullptr && depth_ == 2) {
            sink_ = nullptr;
            --depth_;
            return true;
        }
        return close();
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value at the place the parser is: an element of a listed array, or a place in the tree.
    bool value(json&& v) {
        if (sink_ != nullptr && depth_ == 2) {
            sink_->element(std::move(v));
        } else {
            place(std::move(v));
        }
        return true;
    }

    json* place(json&& v) {
        if (stack_.empty()) {
            // The top-level value (the tree of an element of a listed array, while one is read).
            json& top = sink_ != nullptr ? element_ : root_;
            top = std::move(v);
            return &top;
        }
        json& container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(v));
            return &container.back();
        }
        *member_ = std::move(v);
        return member_;
    }

    bool open(json::value_t type) {
        if (++depth_ > maxDepth) return false;
        if (sink_ != nullptr && depth_ == 3) {
            // An element of a listed array starts a tree of its own.
            saved_ = std::move(stack_);
            stack_.clear();
        }
        stack_.push_back(place(json(type)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        if (sink_ != nullptr && depth_ == 3) {
            stack_ = std::move(saved_);
            sink_->element(std::move(element_));
            element_ = json();
        }
        --depth_;
        return true;
    }

    std::span<const ListSink> lists_;
    json root_;
    std::vector<json*> stack_;  // the containers open in the tree being built
    std::vector<json*> saved_;  // the top-level tree's, while an element's tree is built
    json* member_ = nullptr;    // where the next value of an object goes
    int depth_ = 0;
    std::string topKey_;                  // the top-level member being read
    const ListSink* listed_ = nullptr;    // its sink, when it is listed
    const ListSink* sink_ = nullptr;      // the sink of the listed array being read
    json element_;                        // the element of that array being built
};

template <class Input>
json parseWith(Input&& input, std::span<const ListSink> lists) {
    StreamingBuilder builder(lists);
    try {
        if (!json::sax_parse(std::forward<Input>(input), &builder)) return json(json::value_t::discarded);
    } catch (const json::exception&) {
        return json(json::value_t::discarded);
    }
    return builder.take();
}

}  // namespace

json parseStreaming(std::istream& input, std::span<const ListSink> lists) { return parseWith(input, lists); }

json parseStreaming(std::string_view text, std::span<const ListSink> lists) { return parseWith(text, lists); }

}  // namespace tickwell::Json
