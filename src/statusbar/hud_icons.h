#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "controls/control_model.h"
#include "window/procedure.h"
#include "window/unshown_bytes.h"

namespace quorvane {

// An item icon of the status bar: the tile bytes of its four tile-map entries in
// the order upper left, upper right, lower left, lower right (each attribute byte
// follows its tile byte), its picture buttons in the order None, Super Missile,
// Power Bomb, Grapple, X-Ray, and its Show On box.
struct ItemIcon {
    std::array<uint32_t, 4> entries;
    std::array<std::string_view, 5> pictures;
    std::string_view showOn;
};

// The Super Missile, Power Bomb, Grapple and X-Ray icons, in that order.
std::span<const ItemIcon> ItemIcons();

void DecodeItemIcon(Procedure& procedure, const ItemIcon& icon);
// The item icons whose tile bytes in `file` are no picture's, which their load
// chooses no picture for, each by its None button, with its four tile bytes.
std::vector<UnshownBytes> UnshownItemIconTiles(const SaveStateFile& file);
// Writes the tiles and attributes when the user chose another picture, only the
// attributes when only Show On changed, and nothing otherwise.
void EncodeItemIcon(Procedure& procedure, const ItemIcon& icon);

void DecodeMissileIcon(Procedure& procedure);
void EncodeMissileIcon(Procedure& procedure);

// A picture other than None makes its icon's Show On box usable.
void EnableShowOnIfChosen(ControlModel& model, const Control& option, Control& showOn);
// None clears and disables its icon's Show On box.
void ClearShowOnIfChosen(ControlModel& model, const Control& option, Control& showOn);

void AttachHudIconRules(ControlModel& model);

}  // namespace quorvane
