#pragma once

#include <compare>
#include <nlohmann/json_fwd.hpp>

namespace tickwell {

// A moment in wall-clock time, kept as seconds since 2001-01-01 00:00:00 UTC: the form in which
// stored documents carry dates.
struct Date {
    double sinceReferenceDate = 0;

    static Date now();
    static Date fromUnixTime(double secondsSince1970);
    double unixTime() const;

    friend auto operator<=>(const Date&, const Date&) = default;
};

// Stored form: a JSON number of seconds since 2001-01-01 00:00:00 UTC.
void to_json(nlohmann::json& json, const Date& date);
void from_json(const nlohmann::json& json, Date& date);

}  // namespace tickwell
