/*
 * Converts between Unix time and the seconds a Date holds by shifting with one constant, so Unix
 * time 978307200 becomes 0 and earlier moments are negative.
 */
#include "support/Date.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace tickwell {

namespace {
// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double referenceDateUnixTime = 978307200.0;
}  // namespace

Date Date::now() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixTime(std::chrono::duration<double>(sinceEpoch).count());
}

Date Date::fromUnixTime(double secondsSince1970) { return Date{secondsSince1970 - referenceDateUnixTime}; }

double Date::unixTime() const { return sinceReferenceDate + referenceDateUnixTime; }

void to_json(nlohmann::json& json, const Date& date) { json = date.sinceReferenceDate; }

// A JSON value that is not a number throws from Json::as before the assignment, leaving `date`
// unchanged.
void from_json(const nlohmann::json& json, Date& date) { date = Date{Json::as<double>(json)}; }

}  // namespace tickwell
