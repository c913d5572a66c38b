/*
 * Edits the HUD icon slots of four items and of the missile counter. Each item slot is four
 * entries and the missile six, where an entry is a tile byte followed by its attribute byte.
 * Decoding compares these bytes with fixed tile and attribute tables and sets the picture buttons
 * and the "show on" boxes. Encoding writes tiles or attributes only for controls the procedure
 * reports changed. AttachHudIconRules keeps each show-on box enabled only while its item shows a
 * picture other than None, or while the missile is shown.
 */
#include "statusbar/hud_icons.h"

#include <optional>

namespace quorvane {

namespace {

using Four = std::array<uint8_t, 4>;
using Six = std::array<uint8_t, 6>;

// clang-format off
constexpr std::array kItemIcons = {
    ItemIcon{{0xD237, 0xD239, 0xD277, 0xD279},
             {"optSuperMissilePicNone", "optSuperMissilePicSuperMissile", "optSuperMissilePicPowerBomb",
              "optSuperMissilePicGrapple", "optSuperMissilePicXRay"},
             "chkSuperMissileShowOn"},
    ItemIcon{{0xD23D, 0xD23F, 0xD27D, 0xD27F},
             {"optPowerBombPicNone", "optPowerBombPicSuperMissile", "optPowerBombPicPowerBomb",
              "optPowerBombPicGrapple", "optPowerBombPicXRay"},
             "chkPowerBombShowOn"},
    ItemIcon{{0xD243, 0xD245, 0xD283, 0xD285},
             {"optGrapplePicNone", "optGrapplePicSuperMissile", "optGrapplePicPowerBomb",
              "optGrapplePicGrapple", "optGrapplePicXRay"},
             "chkGrappleShowOn"},
    ItemIcon{{0xD249, 0xD24B, 0xD289, 0xD28B},
             {"optXRayPicNone", "optXRayPicSuperMissile", "optXRayPicPowerBomb",
              "optXRayPicGrapple", "optXRayPicXRay"},
             "chkXRayShowOn"},
};

// The tile bytes of each picture, None first.
constexpr std::array<Four, 5> kPictureTiles = {{
    {0x0F, 0x0F, 0x0F, 0x0F},
    {0x34, 0x34, 0x35, 0x35},
    {0x36, 0x36, 0x37, 0x37},
    {0x38, 0x38, 0x39, 0x39},
    {0x3A, 0x3A, 0x3B, 0x3B},
}};
// The right-hand column repeats the left-hand tile mirrored (attribute bit 0x40).
constexpr Four kBlankAttributes = {0x2C, 0x2C, 0x2C, 0x2C};
// In each entry, Off and On differ by 0x04, and the second and fourth entries carry 0x40.
constexpr Four kOffAttributes = {0x34, 0x74, 0x34, 0x74};
constexpr Four kOnAttributes = {0x30, 0x70, 0x30, 0x70};

// The second three entries lie 0x40 bytes after the first three, and the item slots follow the
// same layout.
constexpr std::array<uint32_t, 6> kMissileEntries = {0xD22F, 0xD231, 0xD233, 0xD26F, 0xD271, 0xD273};
// In both attribute tables the third and sixth entries carry 0x40.
constexpr Six kMissileShown = {0x4B, 0x49, 0x4B, 0x4C, 0x4A, 0x4C};
constexpr Six kMissileHidden = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
constexpr Six kMissileBlank = {0x2C, 0x2C, 0x2C, 0x2C, 0x2C, 0x2C};
constexpr Six kMissileOff = {0x34, 0x34, 0x74, 0x34, 0x34, 0x74};
constexpr Six kMissileOn = {0x30, 0x30, 0x70, 0x30, 0x30, 0x70};
// clang-format on

constexpr std::string_view kMissileShow = "chkMissileShow";
constexpr std::string_view kMissileShowOn = "chkMissileShowOn";

// The tile comes from each entry and the attribute from the byte after it, so the pairs
// interleave.
template <size_t N>
void ReadEntries(const SaveStateFile& file, const std::array<uint32_t, N>& entries,
                 std::array<uint8_t, N>& tiles, std::array<uint8_t, N>& attributes) {
    for (size_t i = 0; i < N; ++i) {
        tiles[i] = file.ReadByte(entries[i]);
    }
    for (size_t i = 0; i < N; ++i) {
        attributes[i] = file.ReadByte(entries[i] + 1);
    }
}

// step picks the byte within each pair: kTile (0) for the tile, kAttribute (1) for the attribute.
template <size_t N>
void WriteBytes(SaveStateFile& file, const std::array<uint32_t, N>& entries, uint32_t step,
                const std::array<uint8_t, N>& bytes) {
    for (size_t i = 0; i < N; ++i) {
        file.WriteByte(entries[i] + step, bytes[i]);
    }
}

constexpr uint32_t kTile = 0;
constexpr uint32_t kAttribute = 1;

// The picture whose tiles these are, or none.
std::optional<size_t> PictureOf(const Four& tiles) {
    // Only an exact match counts. For example, {0x34,0x34,0x35,0x35} gives 1, while tiles mixing
    // two pictures give nullopt.
    for (size_t picture = 0; picture < kPictureTiles.size(); ++picture) {
        if (tiles == kPictureTiles[picture]) {
            return picture;
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const ItemIcon> ItemIcons() {
    return kItemIcons;
}

void DecodeItemIcon(Procedure& procedure, const ItemIcon& icon) {
    Four tiles{};
    Four attributes{};
    ReadEntries(procedure.File(), icon.entries, tiles, attributes);
    ControlModel& model = procedure.model;
    Control& showOn = procedure.Get(icon.showOn);
    // Unrecognised tiles leave the picture buttons untouched. None clears and disables the show-on
    // box.
    if (const std::optional<size_t> picture = PictureOf(tiles)) {
        model.SetValue(procedure.Get(icon.pictures[*picture]), 1);
        if (*picture == 0) {
            model.SetEnabled(showOn, false);
            model.SetValue(showOn, 0);
        }
    }
    // Attributes that match none of the tables leave the show-on box as it is.
    if (attributes == kBlankAttributes || attributes == kOffAttributes) {
        model.SetValue(showOn, 0);
    } else if (attributes == kOnAttributes) {
        model.SetValue(showOn, 1);
    }
}

std::vector<UnshownBytes> UnshownItemIconTiles(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (const ItemIcon& icon : kItemIcons) {
        Four tiles{};
        Four attributes{};
        ReadEntries(file, icon.entries, tiles, attributes);
        if (!PictureOf(tiles)) {
            unshown.push_back({icon.pictures[0], HeldAs::Tiles, {tiles.begin(), tiles.end()}});
        }
    }
    return unshown;
}

void EncodeItemIcon(Procedure& procedure, const ItemIcon& icon) {
    int picture = procedure.FirstChosen(icon.pictures);
    // A changed and chosen picture rewrites the tiles and then always the attributes. Otherwise
    // the attributes are written only when the show-on box changed.
    if (procedure.AnyChanged(icon.pictures) && picture >= 0) {
        WriteBytes(procedure.File(), icon.entries, kTile,
                   kPictureTiles[static_cast<size_t>(picture)]);
    } else if (!procedure.Changed(icon.showOn)) {
        return;
    }
    // None gets blank attributes and any other index gets Off, while a checked show-on box
    // overrides both with On. For example, picture 2 with the box checked writes kOnAttributes.
    const Four* attributes = picture == 0 ? &kBlankAttributes : &kOffAttributes;
    if (procedure.Get(icon.showOn).value != 0) {
        attributes = &kOnAttributes;
    }
    WriteBytes(procedure.File(), icon.entries, kAttribute, *attributes);
}

void DecodeMissileIcon(Procedure& procedure) {
    Six tiles{};
    Six attributes{};
    ReadEntries(procedure.File(), kMissileEntries, tiles, attributes);
    ControlModel& model = procedure.model;
    Control& show = procedure.Get(kMissileShow);
    Control& showOn = procedure.Get(kMissileShowOn);
    // Tiles matching neither table leave the show box and the show-on enabling untouched.
    if (tiles == kMissileHidden) {
        model.SetValue(show, 0);
        model.SetEnabled(showOn, false);
        model.SetValue(showOn, 0);
    } else if (tiles == kMissileShown) {
        model.SetValue(show, 1);
        model.SetEnabled(showOn, true);
    }
    if (attributes == kMissileBlank || attributes == kMissileOff) {
        model.SetValue(showOn, 0);
    } else if (attributes == kMissileOn) {
        model.SetValue(showOn, 1);
    }
}

void EncodeMissileIcon(Procedure& procedure) {
    // Tiles and attributes are written independently, each only when its own box changed.
    if (procedure.Changed(kMissileShow)) {
        bool shown = procedure.Get(kMissileShow).value != 0;
        WriteBytes(procedure.File(), kMissileEntries, kTile,
                   shown ? kMissileShown : kMissileHidden);
    }
    if (procedure.Changed(kMissileShowOn)) {
        bool on = procedure.Get(kMissileShowOn).value != 0;
        WriteBytes(procedure.File(), kMissileEntries, kAttribute, on ? kMissileOn : kMissileOff);
    }
}

// Acts only on the option that is now chosen, so clicks on a button left unchosen do nothing.
void EnableShowOnIfChosen(ControlModel& model, const Control& option, Control& showOn) {
    if (option.value != 0) {
        model.SetEnabled(showOn, true);
    }
}

// Unchecks before disabling, so a disabled show-on box never stays checked.
void ClearShowOnIfChosen(ControlModel& model, const Control& option, Control& showOn) {
    if (option.value != 0) {
        model.SetValue(showOn, 0);
        model.SetEnabled(showOn, false);
    }
}

void AttachHudIconRules(ControlModel& model) {
    for (const ItemIcon& icon : kItemIcons) {
        // The handlers capture the model and the control by reference, so both must outlive them.
        Control& showOn = model.Get(icon.showOn);
        // The None button clears and disables the show-on box; each of the other four pictures
        // enables it.
        model.Attach(icon.pictures[0], Event::Click, [&model, &showOn](EventArgs& args) {
            ClearShowOnIfChosen(model, args.control, showOn);
        });
        for (size_t i = 1; i < icon.pictures.size(); ++i) {
            model.Attach(icon.pictures[i], Event::Click, [&model, &showOn](EventArgs& args) {
                EnableShowOnIfChosen(model, args.control, showOn);
            });
        }
    }
    Control& showOn = model.Get(kMissileShowOn);
    // Unlike the item pictures, unchecking the missile box also clears and disables show-on, and
    // checking it enables show-on.
    model.Attach(kMissileShow, Event::Click, [&model, &showOn](EventArgs& args) {
        if (args.control.value != 0) {
            model.SetEnabled(showOn, true);
        } else {
            model.SetEnabled(showOn, false);
            model.SetValue(showOn, 0);
        }
    });
}

}  // namespace quorvane
