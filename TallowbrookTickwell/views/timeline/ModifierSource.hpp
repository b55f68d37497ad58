#pragma once

#include <functional>

namespace tickwell {

// The modifier keys held at a moment: Ctrl stands where the Mac has Command, Alt where it has
// Option.
struct ModifierKeys {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    friend bool operator==(const ModifierKeys&, const ModifierKeys&) = default;
};

// Where the timeline reads the modifier keys at each event: the keyboard's current state, or
// what a test presses. Main thread.
class ModifierSource {
public:
    using Reader = std::function<ModifierKeys()>;

    // Reads the keyboard.
    ModifierSource();
    explicit ModifierSource(Reader reader) : reader_(std::move(reader)) {}

    ModifierKeys current() const { return reader_(); }
    void setReader(Reader reader) { reader_ = std::move(reader); }

private:
    Reader reader_;
};

}  // namespace tickwell
