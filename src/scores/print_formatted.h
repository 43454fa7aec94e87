// Output of numbers and texts through a format text: "####" and "### &".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tumkins {

// A value for one field of a format: a number for a run of "#", a text for "&".
using FormatValue = std::variant<std::int16_t, std::string_view>;

// The characters a format gives for `values`, read from left to right:
//  - a run of n "#" takes the next value as a number, right-aligned in n columns with a
//    minus sign directly before the digits; a number too wide for the run is written
//    as "%", the sign and all its digits;
//  - "&" takes the next value as a text and gives all of it;
//  - every other character stands as it is.
// The output ends before a field whose value is missing or of the other kind.
std::string FormatText(std::string_view format, std::span<const FormatValue> values);

// Writes FormatText at the cursor character by character: the output simply continues
// at column 1 of the next row after column 80, and no line end follows.
void PrintFormatted(std::string_view format, std::int16_t number);
void PrintFormatted(std::string_view format, std::int16_t number, std::string_view text);

}  // namespace tumkins
