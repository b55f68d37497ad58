#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/MIDIDest.hpp"
#include "time/FrameRate.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/StatusPair.hpp"

// What the Outputs tab's cards say and offer, as plain functions of the model and the language.
namespace tickwell::OutputTexts {

// --- Output time ---
// "Same as input" (a null value), then each rate (its case as an int) with its " fps" text.
std::vector<ChoiceBox::Entry> rateEntries(std::span<const FrameRate> rates);
QVariant rateValue(std::optional<FrameRate> rate);
std::optional<FrameRate> rateOf(const QVariant& value);
// "+" (false) and "−" (true).
std::vector<ChoiceBox::Entry> signEntries();

// --- MTC ---
struct MTCState {
    bool enabled = false;
    bool hasError = false;  // MIDI is not running
    std::optional<std::int32_t> destination;
    bool destinationMissing = false;
    bool sending = false;
};
StatusPair mtcStatus(const MTCState& mtc);
// "Select destination", the program's own port, "Not connected" for a chosen destination that
// is gone, then every destination by name. Values: null, else the destination's id.
std::vector<ChoiceBox::Entry> mtcDestinations(const std::vector<MIDIDest>& destinations,
                                              std::optional<std::int32_t> chosen, bool chosenMissing);
QVariant destinationValue(std::optional<std::int32_t> destination);
std::optional<std::int32_t> destinationOf(const QVariant& value);

// --- LTC ---
struct LTCState {
    bool enabled = false;
    bool hasError = false;
    bool devicePresent = false;
    bool playing = false;
};
StatusPair ltcStatus(const LTCState& ltc);
// The levels offered, dBFS.
std::vector<ChoiceBox::Entry> levelEntries();

// --- Art-Net and OSC ---
struct NetState {
    bool on = false;
    bool addressOK = false;
    int errorNumber = 0;  // errno of the last failed send
    bool codeRunning = false;
};
StatusPair netStatus(const NetState& net);
// An address field is outlined red when it holds a text that does not make a target.
bool addressBad(const std::string& text, bool addressOK);
// The OSC port field: red unless it reads as a port number.
bool portBad(const std::string& text);
// The OSC address field: red unless it begins with "/".
bool patternBad(const std::string& text);

}  // namespace tickwell::OutputTexts
