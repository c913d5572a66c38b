#include "editor/failure_reasons.h"

#include <array>

#include "document/field_map.h"

namespace quorvane {

namespace {

// Each plain numeric field's box as the window labels it.
struct BoxCaption {
    std::string_view field;
    std::string_view caption;
    std::string_view heading;  // empty where the caption says it all
};

// clang-format off
constexpr std::array kBoxCaptions = {
    BoxCaption{"MapX",             "Right (X)",          "On Map Location"},
    BoxCaption{"MapY",             "Down (Y)",           "On Map Location"},
    BoxCaption{"MillisecondsLeft", "Milli Secs",         "Timer"},
    BoxCaption{"SecondsLeft",      "Secs",               "Timer"},
    BoxCaption{"MinutesLeft",      "Mins",               "Timer"},
    BoxCaption{"Energy",           "Energy",             ""},
    BoxCaption{"MaxEnergy",        "Max Energy",         ""},
    BoxCaption{"Missiles",         "Missiles",           ""},
    BoxCaption{"MaxMissiles",      "Max Missiles",       ""},
    BoxCaption{"SuperMissiles",    "Super Missiles",     ""},
    BoxCaption{"MaxSuperMissiles", "Max Super Missiles", ""},
    BoxCaption{"PowerBombs",       "Power Bombs",        ""},
    BoxCaption{"MaxPowerBombs",    "Max Power Bombs",    ""},
    BoxCaption{"ReserveTank",      "Reserve Tank",       ""},
    BoxCaption{"MaxReserveTank",   "Max Reserve Tank",   ""},
    BoxCaption{"Milliseconds",     "Milli Secs",         "Time Played"},
    BoxCaption{"Seconds",          "Secs",               "Time Played"},
    BoxCaption{"Minutes",          "Mins",               "Time Played"},
    BoxCaption{"Hours",            "Hours",              "Time Played"},
};
// clang-format on

std::string_view WhatItMayHold(Encoding encoding) {
    switch (encoding) {
        case Encoding::DecimalWord:
            return "a number from -32768 to 32767";
        case Encoding::DecimalByte:
            return "a number from 0 to 255";
        case Encoding::HexByte:
            return "a hexadecimal number from 0 to FF";
    }
    return "a number";
}

}  // namespace

std::string UnconvertedTextReason(std::string_view field, std::string_view text) {
    std::string reason = "The box \"";
    for (const BoxCaption& box : kBoxCaptions) {
        if (box.field == field) {
            reason += box.caption;
            reason += '"';
            if (!box.heading.empty()) {
                reason += " under \"";
                reason += box.heading;
                reason += '"';
            }
        }
    }
    reason += " holds \"";
    reason += text;
    reason += "\", which is not ";
    reason += WhatItMayHold(*NumericField(field).encoding);
    reason += '.';
    return reason;
}

}  // namespace quorvane
