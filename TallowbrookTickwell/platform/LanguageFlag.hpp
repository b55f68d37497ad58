#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace tickwell {

class UserDefaults;

// The process-wide choice between English and Estonian texts. Settled once, on its first read,
// from the environment variable TB_LANG or else the stored "language" setting; afterwards it
// changes only through the language switch.
class LanguageFlag {
public:
    // The flag of the process, settled from the program's own settings store.
    static LanguageFlag& shared();

    explicit LanguageFlag(UserDefaults& store);

    // Any thread; the first read settles the flag.
    bool isEstonian();

    // The language switch (main thread): settles the flag first if nothing has read it yet, sets
    // it, and stores the choice as "language" unless `store` is false (demonstration mode).
    void switchTo(bool estonian, bool store);

    // The settling rule: TB_LANG when it is set, else the stored text; only exactly "et" means
    // Estonian.
    static bool settle(const char* tbLang, const std::optional<std::string>& stored);

    // The stored text of a language: "et" or "en".
    static constexpr const char* code(bool estonian) { return estonian ? "et" : "en"; }

private:
    void settleOnce();

    UserDefaults& store_;
    std::once_flag settled_;
    std::atomic<bool> estonian_ = false;
};

// The process-wide flag.
inline bool isEstonian() { return LanguageFlag::shared().isEstonian(); }

// Picks the text of the language in use; both texts stand at the place of use.
template <class Text>
Text localized(Text english, Text estonian) {
    return isEstonian() ? estonian : english;
}

}  // namespace tickwell
