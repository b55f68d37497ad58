#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QSettings;

namespace tickwell {

// The per-user settings store: plain keys whose values keep their kind (text, integer, real,
// flag, dictionary of texts, data) across a restart. Each write reaches the file at once.
// Readers ask for the kind they expect; a value of another kind reads as missing.
// Safe to use from any thread.
class UserDefaults {
public:
    using Dictionary = std::map<std::string, std::string>;
    using Data = std::vector<std::uint8_t>;
    using Value = std::variant<std::string, std::int64_t, double, bool, Dictionary, Data>;

    // The program's store, in the XDG configuration folder.
    static UserDefaults& standard();

    // A store kept in `file` (created on the first write).
    explicit UserDefaults(const std::filesystem::path& file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    std::optional<Value> object(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> real(std::string_view key) const;
    std::optional<bool> flag(std::string_view key) const;
    // An integer or a real, as a real.
    std::optional<double> number(std::string_view key) const;
    std::optional<Dictionary> dictionary(std::string_view key) const;
    std::optional<Data> data(std::string_view key) const;
    // Data holding one UTF-8 JSON document; missing when the document does not parse.
    std::optional<nlohmann::json> json(std::string_view key) const;

    void set(std::string_view key, Value value);
    // Sets each key, or removes it when its value is none, in order, and writes the file once.
    void update(const std::vector<std::pair<std::string_view, std::optional<Value>>>& changes);
    void setJSON(std::string_view key, const nlohmann::json& document);
    void remove(std::string_view key);

private:
    template <class T>
    std::optional<T> as(std::string_view key) const;
    void written();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace tickwell
