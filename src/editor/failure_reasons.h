#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Why a save failed on a text that its field cannot store, as the user sees the
// box: its caption, the heading it stands under, the text, and what it may hold.
std::string UnconvertedTextReason(std::string_view field, std::string_view text);

}  // namespace quorvane
