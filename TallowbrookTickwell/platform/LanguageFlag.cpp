/*
 * Settles the language under a once flag and then serves it from an atomic; reads and switches
 * both pass through settleOnce first.
 */
#include "platform/LanguageFlag.hpp"

#include <cstdlib>

#include "platform/UserDefaults.hpp"

namespace tickwell {

LanguageFlag& LanguageFlag::shared() {
    static LanguageFlag flag(UserDefaults::standard());
    return flag;
}

LanguageFlag::LanguageFlag(UserDefaults& store) : store_(store) {}

bool LanguageFlag::settle(const char* tbLang, const std::optional<std::string>& stored) {
    if (tbLang != nullptr) return std::string_view(tbLang) == code(true);
    return stored == code(true);
}

void LanguageFlag::settleOnce() {
    std::call_once(settled_, [this] {
        const char* tbLang = std::getenv("TB_LANG");
        // The store is asked only when TB_LANG is unset: TB_LANG=de gives English even if "et" is
        // stored.
        estonian_.store(settle(tbLang, tbLang != nullptr ? std::nullopt : store_.text("language")), std::memory_order_relaxed);
    });
}

bool LanguageFlag::isEstonian() {
    settleOnce();
    return estonian_.load(std::memory_order_relaxed);
}

void LanguageFlag::switchTo(bool estonian, bool store) {
    // Uses up the once flag; otherwise a later first read would settle again and overwrite this
    // choice.
    settleOnce();
    estonian_.store(estonian, std::memory_order_relaxed);
    if (store) store_.set("language", std::string(code(estonian)));
}

}  // namespace tickwell
