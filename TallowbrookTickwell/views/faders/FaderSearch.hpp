#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"

// Finding strips by their labels, and the picker's sections, as plain functions.
namespace tickwell::FaderSearch {

using Label = std::function<QString(const FaderTrack&)>;

// The query in lower case, split at spaces, without empty pieces.
QStringList words(const QString& query);

// Every word occurs in the lower-cased label, in any order; no words keep every label.
bool matches(const QString& label, const QStringList& words);

// `tracks` in their order, without those `exclude` holds and those whose label misses a word.
std::vector<FaderTrack> filtered(const std::vector<FaderTrack>& tracks, const QString& query, const Label& label,
                                 const std::unordered_set<FaderTrack>& exclude = {});

// One section of the picker: the strips of one kind (a pan or send goes with its strip).
struct Section {
    int order = 0;  // Inputs, Groups, FX, Monitors, Matrix, Main
    std::vector<FaderTrack> entries;
    friend bool operator==(const Section&, const Section&) = default;
};

// The section order of a strip type; every kind outside the table is Main.
int sectionOrder(std::int64_t type);
// The section's title, in capitals, in the language in use.
QString sectionTitle(int order);

// The entries grouped by section, keeping their order inside each; sections without entries are
// left out, the others come in ascending order.
std::vector<Section> sections(const std::vector<FaderTrack>& entries);

}  // namespace tickwell::FaderSearch
