/*
 * Describes the whole window as constant tables of tab strips, controls, lines, pictures and
 * menus. BuildWindow adds them to a ControlModel in that order and looks each row's container up
 * by name as it goes, so a container must come before what it holds. A compile-time check ties
 * every entry of kNumericBoxes to its text box, its label and its Default entry, and rejects any
 * extra box or entry. At run time a strip's Click calls ShowSelectedPanel, which shows and enables
 * only the panel of the selected tab. StripRow and StripOfPanel map between a strip and its panel
 * array through the names in kTabStrips.
 */
#include "window/window_tables.h"

#include <stdexcept>
#include <string>

#include "window/numeric_fields.h"

namespace quorvane {

namespace {

using enum Kind;
using enum FieldId;

// The font name used by the heading labels and by the credits label. Rows that set no font pass an
// empty font name to the model.
constexpr std::string_view kSans = "MS Sans Serif";
// Font size of the panel headings such as "Weapons Have", "Timer" and "On Map Location". The
// "Beams Have" heading sets its own font and size instead.
constexpr double kHeading = 13.5;
// Font size of the region labels on the Bosses panel and of the credits label.
constexpr double kSubheading = 12;

// Every numeric box filters keys; the "Ammo" boxes also light their picture while
// they have the focus, and the boxes with an upper limit check it on every change.
constexpr unsigned kAmmoBox = kGotFocus | kKeyPress | kLostFocus;
// Used by the Life boxes, by the played-time minutes, seconds and milliseconds, and by the map X
// and Y boxes. Hours and the three Timer boxes take kKeyPress alone, and the Ammo boxes take
// kAmmoBox.
constexpr unsigned kLimitedBox = kChange | kKeyPress;

// clang-format off
const TabStripRow kTabStrips[] = {
    {.name = "tstMain", .panels = "picEditing", .left = 240, .top = 240, .width = 3375, .height = 3615, .tabIndex = 0,
     .tabs = {"Ammo", "Life", "Weapons", "Time", "Maps", "Maps Cont.", "Others"}},
    {.name = "tstGroup2", .panels = "picGroup2", .left = 3960, .top = 360, .width = 4455, .height = 5415, .tabIndex = 34,
     .tabs = {"Cannon", "Accessories", "Bosses", "Pictures"}},
};

// Where the platform's font needs more height than the original layout gave, so
// that no caption is cut off at any scale, a control is taller: the two lines of
// "Milli Secs", "Wrecked Ship" and "Weapon Off When Through Doors", and the
// descenders of the pictures' "Grapple" and "X-Ray".
// The panels shown at start are enabled too, so that the controls on them take
// input as soon as a file is open, before the user has touched a tab.
constexpr ControlRow kControls[] = {
    {.name = "picEditing", .index = 1, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 21, .enabled = true},
    {.name = "picEditing", .index = 2, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 12, .visible = false},
    {.name = "picEditing", .index = 3, .kind = PictureBox, .left = 360, .top = 600, .width = 3135, .height = 3135, .tabIndex = 1, .visible = false},
    {.name = "picEditing", .index = 4, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 88, .visible = false},
    {.name = "picEditing", .index = 5, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 110, .visible = false},
    {.name = "picEditing", .index = 6, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 160, .visible = false},
    {.name = "picEditing", .index = 7, .kind = PictureBox, .left = 360, .top = 720, .width = 3135, .height = 3015, .tabIndex = 117, .visible = false},
    {.name = "picGroup2", .index = 1, .kind = PictureBox, .left = 4080, .top = 720, .width = 4215, .height = 4935, .tabIndex = 35, .enabled = true},
    {.name = "picGroup2", .index = 2, .kind = PictureBox, .left = 4080, .top = 720, .width = 4215, .height = 4935, .tabIndex = 50, .visible = false},
    {.name = "picGroup2", .index = 3, .kind = PictureBox, .left = 4080, .top = 720, .width = 4215, .height = 4935, .tabIndex = 71, .visible = false},
    {.name = "picGroup2", .index = 4, .kind = PictureBox, .left = 4080, .top = 720, .width = 4215, .height = 4935, .tabIndex = 121, .visible = false},

    {.name = "Label43", .kind = Label, .left = 240, .top = 4200, .width = 3585, .height = 1260, .tabIndex = 158,
     .caption = "Quorvane Save State Editor\nby the Quorvane Editor developers.\nReport faults: see README.",
     .font = kSans, .fontSize = kSubheading, .wordWrap = true, .enabled = true},
    {.name = "dgtMain", .kind = CommonDialog, .visible = false},

    {.name = "Frame1", .kind = Frame, .container = "picGroup2", .containerIndex = 4, .left = 0, .top = 1185, .width = 4215, .height = 615, .tabIndex = 126},
    {.name = "Frame2", .kind = Frame, .container = "picGroup2", .containerIndex = 4, .left = 0, .top = 2220, .width = 4215, .height = 615, .tabIndex = 132},
    {.name = "Frame3", .kind = Frame, .container = "picGroup2", .containerIndex = 4, .left = 0, .top = 3260, .width = 4215, .height = 615, .tabIndex = 138},
    {.name = "Frame4", .kind = Frame, .container = "picGroup2", .containerIndex = 4, .left = 0, .top = 4320, .width = 4215, .height = 615, .tabIndex = 144},
    {.name = "Frame5", .kind = Frame, .container = "picGroup2", .containerIndex = 4, .left = 1080, .top = 360, .width = 2055, .height = 375, .tabIndex = 155},

    // Ammo
    {.name = BoxOf(Missiles), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2520, .top = 120, .width = 375, .height = 285, .tabIndex = 27, .tip = "Missiles", .maxLength = 3, .events = kAmmoBox},
    {.name = BoxOf(MaxMissiles), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2520, .top = 600, .width = 375, .height = 285, .tabIndex = 26, .tip = "Max Missiles", .maxLength = 3, .events = kAmmoBox},
    {.name = BoxOf(SuperMissiles), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2640, .top = 1080, .width = 280, .height = 285, .tabIndex = 25, .tip = "Super Missiles", .maxLength = 2, .events = kAmmoBox},
    {.name = BoxOf(MaxSuperMissiles), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2640, .top = 1560, .width = 280, .height = 285, .tabIndex = 24, .tip = "Max Super Missiles", .maxLength = 2, .events = kAmmoBox},
    {.name = BoxOf(PowerBombs), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2640, .top = 2040, .width = 280, .height = 285, .tabIndex = 23, .tip = "Power Bombs", .maxLength = 2, .events = kAmmoBox},
    {.name = BoxOf(MaxPowerBombs), .kind = TextBox, .container = "picEditing", .containerIndex = 1, .left = 2640, .top = 2520, .width = 280, .height = 285, .tabIndex = 22, .tip = "Max Power Bombs", .maxLength = 2, .events = kAmmoBox},
    {.name = "Label1", .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 120, .width = 615, .height = 255, .tabIndex = 33, .caption = "Missiles", .tip = "Missiles", .autoSize = true},
    {.name = "Label12", .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 600, .width = 975, .height = 255, .tabIndex = 32, .caption = "Max Missiles", .tip = "Max Missiles", .autoSize = true},
    {.name = "Label13", .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 1080, .width = 1095, .height = 255, .tabIndex = 31, .caption = "Super Missiles", .tip = "Super Missiles", .autoSize = true},
    {.name = "Label4", .index = 1, .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 1560, .width = 1350, .height = 195, .tabIndex = 30, .caption = "Max Super Missiles", .tip = "Max Super Missiles", .autoSize = true},
    {.name = "Label14", .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 2040, .width = 975, .height = 255, .tabIndex = 29, .caption = "Power Bombs", .tip = "Power Bombs", .autoSize = true},
    {.name = "Label15", .kind = Label, .container = "picEditing", .containerIndex = 1, .left = 960, .top = 2520, .width = 1335, .height = 255, .tabIndex = 28, .caption = "Max Power Bombs", .tip = "Max Power Bombs", .autoSize = true},

    // Life
    {.name = BoxOf(Energy), .kind = TextBox, .container = "picEditing", .containerIndex = 2, .left = 2280, .top = 120, .width = 470, .height = 285, .tabIndex = 16, .tip = "Energy", .maxLength = 4, .events = kLimitedBox},
    {.name = BoxOf(MaxEnergy), .kind = TextBox, .container = "picEditing", .containerIndex = 2, .left = 2280, .top = 600, .width = 470, .height = 285, .tabIndex = 15, .tip = "Max Energy", .maxLength = 4, .events = kLimitedBox},
    {.name = BoxOf(ReserveTank), .kind = TextBox, .container = "picEditing", .containerIndex = 2, .left = 2400, .top = 1080, .width = 375, .height = 285, .tabIndex = 14, .tip = "Reserve Tank", .maxLength = 3, .events = kLimitedBox},
    {.name = BoxOf(MaxReserveTank), .kind = TextBox, .container = "picEditing", .containerIndex = 2, .left = 2400, .top = 1560, .width = 375, .height = 285, .tabIndex = 13, .tip = "Max Reserve Tank", .maxLength = 3, .events = kLimitedBox},
    {.name = "Label2", .kind = Label, .container = "picEditing", .containerIndex = 2, .left = 120, .top = 120, .width = 495, .height = 195, .tabIndex = 20, .caption = "Energy", .tip = "Energy", .autoSize = true},
    {.name = "Label3", .kind = Label, .container = "picEditing", .containerIndex = 2, .left = 120, .top = 600, .width = 840, .height = 195, .tabIndex = 19, .caption = "Max Energy", .tip = "Max Energy", .autoSize = true},
    {.name = "Label5", .kind = Label, .container = "picEditing", .containerIndex = 2, .left = 120, .top = 1080, .width = 1020, .height = 195, .tabIndex = 18, .caption = "Reserve Tank", .tip = "Reserve Tank", .autoSize = true},
    {.name = "Label6", .kind = Label, .container = "picEditing", .containerIndex = 2, .left = 120, .top = 1560, .width = 1365, .height = 195, .tabIndex = 17, .caption = "Max Reserve Tank", .tip = "Max Reserve Tank", .autoSize = true},

    // Weapons
    {.name = "Label7", .kind = Label, .container = "picEditing", .containerIndex = 3, .left = 480, .top = 120, .width = 1950, .height = 360, .tabIndex = 10, .caption = "Weapons Have", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkHaveGrapple", .kind = CheckBox, .container = "picEditing", .containerIndex = 3, .left = 240, .top = 720, .width = 975, .height = 255, .tabIndex = 9, .caption = "Grapple", .events = kClick},
    {.name = "chkHaveXRay", .kind = CheckBox, .container = "picEditing", .containerIndex = 3, .left = 1920, .top = 720, .width = 735, .height = 255, .tabIndex = 8, .caption = "X-Ray", .events = kClick},
    {.name = "Label8", .kind = Label, .container = "picEditing", .containerIndex = 3, .left = 720, .top = 1200, .width = 1545, .height = 360, .tabIndex = 11, .caption = "Weapon On", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optNoWeaponOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 120, .top = 1800, .width = 735, .height = 375, .tabIndex = 7, .caption = "None"},
    {.name = "optMissilesOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 960, .top = 1800, .width = 855, .height = 375, .tabIndex = 6, .caption = "Missiles"},
    {.name = "optSuperMissilesOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 2040, .top = 1800, .width = 855, .height = 375, .tabIndex = 5, .caption = "Super Missiles"},
    {.name = "optPowerBombsOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 120, .top = 2280, .width = 855, .height = 375, .tabIndex = 4, .caption = "Power Bombs"},
    {.name = "optGrappleBeamOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 960, .top = 2280, .width = 855, .height = 375, .tabIndex = 3, .caption = "Grapple Beam"},
    {.name = "optScannerOn", .kind = OptionButton, .container = "picEditing", .containerIndex = 3, .left = 2040, .top = 2280, .width = 735, .height = 375, .tabIndex = 2, .caption = "X-Ray"},

    // Time
    {.name = "Label24", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1200, .top = 0, .width = 735, .height = 360, .tabIndex = 89, .caption = "Timer", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "Label29", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 840, .top = 600, .width = 375, .height = 255, .tabIndex = 90, .caption = "Mins", .wordWrap = true},
    {.name = "Label28", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1440, .top = 600, .width = 375, .height = 255, .tabIndex = 91, .caption = "Secs", .wordWrap = true},
    {.name = "Label27", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 2040, .top = 480, .width = 375, .height = 480, .tabIndex = 92, .caption = "Milli Secs", .wordWrap = true},
    {.name = BoxOf(MinutesLeft), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 840, .top = 960, .width = 280, .height = 285, .tabIndex = 95, .maxLength = 2, .events = kKeyPress},
    {.name = "Label26", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1320, .top = 960, .width = 135, .height = 135, .tabIndex = 93, .caption = "'", .wordWrap = true},
    {.name = BoxOf(SecondsLeft), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 1560, .top = 960, .width = 285, .height = 285, .tabIndex = 96, .maxLength = 2, .events = kKeyPress},
    {.name = "Label25", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1920, .top = 960, .width = 135, .height = 135, .tabIndex = 94, .caption = "\"", .wordWrap = true},
    {.name = BoxOf(MillisecondsLeft), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 2160, .top = 960, .width = 285, .height = 285, .tabIndex = 97, .maxLength = 2, .events = kKeyPress},
    {.name = "Label30", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 840, .top = 1440, .width = 1575, .height = 360, .tabIndex = 98, .caption = "Time Played", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "Label34", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 480, .top = 2040, .width = 495, .height = 255, .tabIndex = 99, .caption = "Hours", .wordWrap = true},
    {.name = "Label33", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1200, .top = 2040, .width = 375, .height = 255, .tabIndex = 100, .caption = "Mins", .wordWrap = true},
    {.name = "Label32", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1800, .top = 2040, .width = 375, .height = 255, .tabIndex = 101, .caption = "Secs", .wordWrap = true},
    {.name = "Label31", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 2400, .top = 1920, .width = 375, .height = 480, .tabIndex = 102, .caption = "Milli Secs", .wordWrap = true},
    {.name = BoxOf(Hours), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 600, .top = 2400, .width = 280, .height = 285, .tabIndex = 103, .maxLength = 2, .events = kKeyPress},
    {.name = "Label36", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 960, .top = 2400, .width = 135, .height = 255, .tabIndex = 104, .caption = " :", .wordWrap = true},
    {.name = BoxOf(Minutes), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 1200, .top = 2400, .width = 280, .height = 285, .tabIndex = 105, .maxLength = 2, .events = kLimitedBox},
    {.name = "Label35", .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 1560, .top = 2400, .width = 135, .height = 255, .tabIndex = 106, .caption = " :", .wordWrap = true},
    {.name = BoxOf(Seconds), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 1800, .top = 2400, .width = 280, .height = 285, .tabIndex = 107, .maxLength = 2, .events = kLimitedBox},
    {.name = "Label4", .index = 0, .kind = Label, .container = "picEditing", .containerIndex = 4, .left = 2160, .top = 2400, .width = 135, .height = 255, .tabIndex = 108, .caption = " :", .wordWrap = true},
    {.name = BoxOf(Milliseconds), .kind = TextBox, .container = "picEditing", .containerIndex = 4, .left = 2400, .top = 2400, .width = 280, .height = 285, .tabIndex = 109, .maxLength = 2, .events = kLimitedBox},

    // Maps
    {.name = "Label37", .kind = Label, .container = "picEditing", .containerIndex = 5, .left = 0, .top = 0, .width = 3120, .height = 360, .tabIndex = 111, .caption = "See Whole Maps in Blue", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkSeeCrateria", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 240, .top = 480, .width = 855, .height = 255, .tabIndex = 112, .caption = "Crateria"},
    {.name = "chkSeeBrinstar", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 1200, .top = 480, .width = 855, .height = 255, .tabIndex = 113, .caption = "Brinstar"},
    {.name = "chkSeeNorfair", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 2160, .top = 480, .width = 855, .height = 255, .tabIndex = 116, .caption = "Norfair"},
    {.name = "chkSeeWreckedShip", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 480, .top = 840, .width = 1335, .height = 255, .tabIndex = 114, .caption = "Wrecked Ship"},
    {.name = "chkSeeMaridia", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 1920, .top = 840, .width = 855, .height = 255, .tabIndex = 115, .caption = "Maridia"},
    {.name = "Label44", .kind = Label, .container = "picEditing", .containerIndex = 5, .left = 360, .top = 1320, .width = 2535, .height = 720, .tabIndex = 159, .caption = "See Current Map in            Yellow", .font = kSans, .fontSize = kHeading, .wordWrap = true},
    {.name = "chkSeeCurrentMap", .kind = CheckBox, .container = "picEditing", .containerIndex = 5, .left = 840, .top = 2160, .width = 1335, .height = 495, .tabIndex = 172, .caption = "See Current Map in Yellow"},

    // Maps Cont.
    {.name = "Label45", .kind = Label, .container = "picEditing", .containerIndex = 6, .left = 480, .top = 120, .width = 2160, .height = 360, .tabIndex = 166, .caption = "On Map Location", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optCrateriaOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 120, .top = 600, .width = 855, .height = 255, .tabIndex = 165, .caption = "Crateria"},
    {.name = "optBrinstarOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 1200, .top = 600, .width = 855, .height = 255, .tabIndex = 164, .caption = "Brinstar"},
    {.name = "optNorfairOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 2160, .top = 600, .width = 855, .height = 255, .tabIndex = 163, .caption = "Norfair"},
    {.name = "optWreckedShipOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 120, .top = 930, .width = 975, .height = 450, .tabIndex = 162, .caption = "Wrecked Ship"},
    {.name = "optMaridiaOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 1200, .top = 960, .width = 855, .height = 255, .tabIndex = 161, .caption = "Maridia"},
    {.name = "optTourainOnMap", .kind = OptionButton, .container = "picEditing", .containerIndex = 6, .left = 2160, .top = 960, .width = 855, .height = 255, .tabIndex = 167, .caption = "Tourain"},
    {.name = "Label46", .kind = Label, .container = "picEditing", .containerIndex = 6, .left = 960, .top = 1560, .width = 615, .height = 255, .tabIndex = 168, .caption = "Right (X)", .wordWrap = true},
    {.name = BoxOf(MapX), .kind = TextBox, .container = "picEditing", .containerIndex = 6, .left = 1800, .top = 1560, .width = 375, .height = 285, .tabIndex = 169, .maxLength = 3, .events = kLimitedBox},
    {.name = "Label47", .kind = Label, .container = "picEditing", .containerIndex = 6, .left = 960, .top = 1920, .width = 735, .height = 255, .tabIndex = 170, .caption = "Down (Y)", .wordWrap = true},
    {.name = BoxOf(MapY), .kind = TextBox, .container = "picEditing", .containerIndex = 6, .left = 1800, .top = 1920, .width = 375, .height = 285, .tabIndex = 171, .maxLength = 3, .events = kLimitedBox},

    // Others
    {.name = "chkReserveTankOn", .kind = CheckBox, .container = "picEditing", .containerIndex = 7, .left = 1320, .top = 360, .width = 1575, .height = 255, .tabIndex = 118, .caption = "Reserve Tank On", .events = kClick},
    {.name = "chkWeaponOffWhenThroughDoors", .kind = CheckBox, .container = "picEditing", .containerIndex = 7, .left = 1320, .top = 930, .width = 1680, .height = 450, .tabIndex = 119, .caption = "Weapon Off When Through Doors"},
    {.name = "chkMoonWalk", .kind = CheckBox, .container = "picEditing", .containerIndex = 7, .left = 1320, .top = 1560, .width = 1215, .height = 195, .tabIndex = 120, .caption = "Moon Walk"},

    // Cannon
    {.name = "Label9", .kind = Label, .container = "picGroup2", .containerIndex = 1, .left = 1320, .top = 120, .width = 1620, .height = 330, .tabIndex = 49, .caption = "Beams Have", .font = "Arial", .fontSize = 14.25, .autoSize = true},
    {.name = "chkChargeHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 120, .top = 600, .width = 855, .height = 255, .tabIndex = 46, .caption = "Charge"},
    {.name = "chkIceHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 1800, .top = 600, .width = 615, .height = 255, .tabIndex = 45, .caption = "Ice", .events = kClick},
    {.name = "chkWaveHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 3360, .top = 600, .width = 735, .height = 255, .tabIndex = 44, .caption = "Wave", .events = kClick},
    {.name = "chkSpazerHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 840, .top = 960, .width = 855, .height = 255, .tabIndex = 43, .caption = "Spazer", .events = kClick},
    {.name = "chkPlasmaHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 2520, .top = 960, .width = 855, .height = 255, .tabIndex = 42, .caption = "Plasma", .events = kClick},
    {.name = "Label10", .kind = Label, .container = "picGroup2", .containerIndex = 1, .left = 1440, .top = 1560, .width = 1335, .height = 360, .tabIndex = 48, .caption = "Beams On", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkChargeOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 120, .top = 2040, .width = 835, .height = 255, .tabIndex = 41, .caption = "Charge"},
    {.name = "chkIceOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 1800, .top = 2040, .width = 615, .height = 255, .tabIndex = 40, .caption = "Ice", .events = kClick},
    {.name = "chkWaveOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 3360, .top = 2040, .width = 825, .height = 255, .tabIndex = 39, .caption = "Wave", .events = kClick},
    {.name = "chkSpazerOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 840, .top = 2400, .width = 835, .height = 255, .tabIndex = 38, .caption = "Spazer", .events = kClick},
    {.name = "chkPlasmaOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 2520, .top = 2400, .width = 835, .height = 255, .tabIndex = 37, .caption = "Plasma", .events = kClick},
    {.name = "Label11", .kind = Label, .container = "picGroup2", .containerIndex = 1, .left = 1320, .top = 3000, .width = 1575, .height = 360, .tabIndex = 47, .caption = "Hyper Beam", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkHyperBeam", .kind = CheckBox, .container = "picGroup2", .containerIndex = 1, .left = 1800, .top = 3480, .width = 735, .height = 255, .tabIndex = 36, .caption = "Hyper"},

    // Accessories
    {.name = "Label16", .kind = Label, .container = "picGroup2", .containerIndex = 2, .left = 960, .top = 120, .width = 2280, .height = 360, .tabIndex = 51, .caption = "Accessories Have", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkVariaSuitHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 720, .width = 975, .height = 255, .tabIndex = 52, .caption = "Varia Suit", .events = kClick},
    {.name = "chkGravitySuitHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 720, .width = 1215, .height = 255, .tabIndex = 53, .caption = "Gravity Suit", .events = kClick},
    {.name = "chkMorphingBallHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 720, .width = 1335, .height = 255, .tabIndex = 54, .caption = "Morphing Ball", .events = kClick},
    {.name = "chkBombHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 1080, .width = 735, .height = 255, .tabIndex = 55, .caption = "Bomb", .events = kClick},
    {.name = "chkSpringBallHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 1080, .width = 1095, .height = 255, .tabIndex = 56, .caption = "Spring Ball", .events = kClick},
    {.name = "chkScrewAttackHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 1080, .width = 1335, .height = 255, .tabIndex = 57, .caption = "Screw Attack", .events = kClick},
    {.name = "chkHighJumpBootsHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 1440, .width = 1095, .height = 375, .tabIndex = 58, .caption = "High-Jump Boots", .events = kClick},
    {.name = "chkSpaceJumpHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 1440, .width = 1215, .height = 375, .tabIndex = 59, .caption = "Space Jump", .events = kClick},
    {.name = "chkSpeedBoosterHave", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 1440, .width = 1395, .height = 375, .tabIndex = 60, .caption = "Speed Booster", .events = kClick},
    {.name = "Label17", .kind = Label, .container = "picGroup2", .containerIndex = 2, .left = 1080, .top = 2160, .width = 2010, .height = 360, .tabIndex = 61, .caption = "Accessories On", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkVariaSuitOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 2760, .width = 975, .height = 255, .tabIndex = 62, .caption = "Varia Suit", .events = kClick},
    {.name = "chkGravitySuitOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 2760, .width = 1215, .height = 255, .tabIndex = 63, .caption = "Gravity Suit", .events = kClick},
    {.name = "chkMorphingBallOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 2760, .width = 1335, .height = 255, .tabIndex = 64, .caption = "Morphing Ball", .events = kClick},
    {.name = "chkBombOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 3120, .width = 735, .height = 255, .tabIndex = 65, .caption = "Bomb", .events = kClick},
    {.name = "chkSpringBallOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 3120, .width = 1095, .height = 255, .tabIndex = 66, .caption = "Spring Ball", .events = kClick},
    {.name = "chkScrewAttackOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 3120, .width = 1335, .height = 255, .tabIndex = 67, .caption = "Screw Attack", .events = kClick},
    {.name = "chkHighJumpBootsOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 120, .top = 3480, .width = 1095, .height = 375, .tabIndex = 68, .caption = "High-Jump Boots", .events = kClick},
    {.name = "chkSpaceJumpOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 1320, .top = 3480, .width = 1215, .height = 375, .tabIndex = 69, .caption = "Space Jump", .events = kClick},
    {.name = "chkSpeedBoosterOn", .kind = CheckBox, .container = "picGroup2", .containerIndex = 2, .left = 2640, .top = 3480, .width = 1395, .height = 375, .tabIndex = 70, .caption = "Speed Booster", .events = kClick},

    // Bosses
    {.name = "Label18", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 0, .width = 840, .height = 300, .tabIndex = 80, .caption = "Crateria", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillChozoStatue1", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 1080, .top = 360, .width = 1920, .height = 255, .tabIndex = 77, .caption = "Killed Chozo Statue 1", .events = kClick},
    {.name = "Label19", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 840, .width = 825, .height = 300, .tabIndex = 79, .caption = "Brinstar", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillSporeBoss", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 0, .top = 1200, .width = 1575, .height = 255, .tabIndex = 76, .caption = "Killed Spore Boss", .events = kClick},
    {.name = "chkKillKraid", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 1680, .top = 1200, .width = 2550, .height = 255, .tabIndex = 75, .caption = "Killed Kraid/Destroy Green Gem", .events = kClick},
    {.name = "Label20", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 1680, .width = 705, .height = 300, .tabIndex = 78, .caption = "Norfair", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillCrocmire", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 0, .top = 2040, .width = 975, .height = 375, .tabIndex = 74, .caption = "Killed Crocmire", .events = kClick},
    {.name = "chkKillChozoStatue2", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 1080, .top = 2040, .width = 1215, .height = 375, .tabIndex = 73, .caption = "Killed Chozo Statue 2", .events = kClick},
    {.name = "chkKillRidley", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 2400, .top = 2040, .width = 1785, .height = 375, .tabIndex = 72, .caption = "Killed Ridley/Destroy Red Gem", .events = kClick},
    {.name = "Label21", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 2640, .width = 720, .height = 300, .tabIndex = 81, .caption = "Mardia", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillBotwoon", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 0, .top = 3000, .width = 1455, .height = 255, .tabIndex = 82, .caption = "Killed Botwoon", .events = kClick},
    {.name = "chkKillDraygon", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 3000, .width = 2730, .height = 255, .tabIndex = 83, .caption = "Killed Draygon/Destroy Blue Gem", .events = kClick},
    {.name = "Label22", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1200, .top = 3480, .width = 1485, .height = 300, .tabIndex = 84, .caption = "Wrecked Ship", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillPhantoon", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 600, .top = 3840, .width = 3000, .height = 255, .tabIndex = 85, .caption = "Killed Phantoom/Destroy Yellow Gem", .events = kClick},
    {.name = "Label23", .kind = Label, .container = "picGroup2", .containerIndex = 3, .left = 1560, .top = 4320, .width = 795, .height = 300, .tabIndex = 86, .caption = "Tourain", .font = kSans, .fontSize = kSubheading, .autoSize = true},
    {.name = "chkKillMotherBrain", .kind = CheckBox, .container = "picGroup2", .containerIndex = 3, .left = 1080, .top = 4680, .width = 1695, .height = 255, .tabIndex = 87, .caption = "Killed Mother Brain", .events = kClick},

    // Pictures; the frames are above, so that their buttons can refer to them
    {.name = "Label42", .kind = Label, .container = "picGroup2", .containerIndex = 4, .left = 1560, .top = 0, .width = 990, .height = 360, .tabIndex = 154, .caption = "Missiles", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "chkMissileShow", .kind = CheckBox, .container = "Frame5", .left = 120, .top = 150, .width = 735, .height = 195, .tabIndex = 157, .caption = "Show", .events = kClick},
    {.name = "chkMissileShowOn", .kind = CheckBox, .container = "Frame5", .left = 960, .top = 150, .width = 975, .height = 195, .tabIndex = 156, .caption = "Show On"},
    {.name = "Label38", .kind = Label, .container = "picGroup2", .containerIndex = 4, .left = 1320, .top = 825, .width = 1695, .height = 360, .tabIndex = 122, .caption = "Super Missile", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optSuperMissilePicNone", .kind = OptionButton, .container = "Frame1", .left = 120, .top = 120, .width = 735, .height = 255, .tabIndex = 127, .caption = "None", .events = kClick},
    {.name = "optSuperMissilePicSuperMissile", .kind = OptionButton, .container = "Frame1", .left = 1320, .top = 120, .width = 1335, .height = 255, .tabIndex = 128, .caption = "Super Missile", .events = kClick},
    {.name = "optSuperMissilePicPowerBomb", .kind = OptionButton, .container = "Frame1", .left = 2880, .top = 120, .width = 1215, .height = 255, .tabIndex = 129, .caption = "Power Bomb", .events = kClick},
    {.name = "optSuperMissilePicGrapple", .kind = OptionButton, .container = "Frame1", .left = 120, .top = 360, .width = 855, .height = 225, .tabIndex = 130, .caption = "Grapple", .events = kClick},
    {.name = "optSuperMissilePicXRay", .kind = OptionButton, .container = "Frame1", .left = 1320, .top = 360, .width = 735, .height = 225, .tabIndex = 131, .caption = "X-Ray", .events = kClick},
    {.name = "chkSuperMissileShowOn", .kind = CheckBox, .container = "Frame1", .left = 2880, .top = 360, .width = 975, .height = 195, .tabIndex = 150, .caption = "Show On"},
    {.name = "Label39", .kind = Label, .container = "picGroup2", .containerIndex = 4, .left = 1320, .top = 1865, .width = 1635, .height = 360, .tabIndex = 123, .caption = "Power Bomb", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optPowerBombPicNone", .kind = OptionButton, .container = "Frame2", .left = 120, .top = 120, .width = 735, .height = 255, .tabIndex = 137, .caption = "None", .events = kClick},
    {.name = "optPowerBombPicSuperMissile", .kind = OptionButton, .container = "Frame2", .left = 1320, .top = 120, .width = 1335, .height = 255, .tabIndex = 136, .caption = "Super Missile", .events = kClick},
    {.name = "optPowerBombPicPowerBomb", .kind = OptionButton, .container = "Frame2", .left = 2880, .top = 120, .width = 1215, .height = 255, .tabIndex = 135, .caption = "Power Bomb", .events = kClick},
    {.name = "optPowerBombPicGrapple", .kind = OptionButton, .container = "Frame2", .left = 120, .top = 360, .width = 855, .height = 225, .tabIndex = 134, .caption = "Grapple", .events = kClick},
    {.name = "optPowerBombPicXRay", .kind = OptionButton, .container = "Frame2", .left = 1320, .top = 360, .width = 855, .height = 225, .tabIndex = 133, .caption = "X-Ray", .events = kClick},
    {.name = "chkPowerBombShowOn", .kind = CheckBox, .container = "Frame2", .left = 2880, .top = 360, .width = 975, .height = 195, .tabIndex = 153, .caption = "Show On"},
    {.name = "Label40", .kind = Label, .container = "picGroup2", .containerIndex = 4, .left = 1560, .top = 2900, .width = 1005, .height = 360, .tabIndex = 124, .caption = "Grapple", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optGrapplePicNone", .kind = OptionButton, .container = "Frame3", .left = 120, .top = 120, .width = 735, .height = 255, .tabIndex = 143, .caption = "None", .events = kClick},
    {.name = "optGrapplePicSuperMissile", .kind = OptionButton, .container = "Frame3", .left = 1320, .top = 120, .width = 1335, .height = 255, .tabIndex = 142, .caption = "Super Missile", .events = kClick},
    {.name = "optGrapplePicPowerBomb", .kind = OptionButton, .container = "Frame3", .left = 2880, .top = 120, .width = 1215, .height = 255, .tabIndex = 141, .caption = "Power Bomb", .events = kClick},
    {.name = "optGrapplePicGrapple", .kind = OptionButton, .container = "Frame3", .left = 120, .top = 360, .width = 855, .height = 225, .tabIndex = 139, .caption = "Grapple", .events = kClick},
    {.name = "optGrapplePicXRay", .kind = OptionButton, .container = "Frame3", .left = 1320, .top = 360, .width = 735, .height = 225, .tabIndex = 140, .caption = "X-Ray", .events = kClick},
    {.name = "chkGrappleShowOn", .kind = CheckBox, .container = "Frame3", .left = 2880, .top = 360, .width = 975, .height = 195, .tabIndex = 152, .caption = "Show On"},
    {.name = "Label41", .kind = Label, .container = "picGroup2", .containerIndex = 4, .left = 1680, .top = 3960, .width = 780, .height = 360, .tabIndex = 125, .caption = "X-Ray", .font = kSans, .fontSize = kHeading, .autoSize = true},
    {.name = "optXRayPicNone", .kind = OptionButton, .container = "Frame4", .left = 120, .top = 120, .width = 735, .height = 255, .tabIndex = 149, .caption = "None", .events = kClick},
    {.name = "optXRayPicSuperMissile", .kind = OptionButton, .container = "Frame4", .left = 1320, .top = 120, .width = 1335, .height = 255, .tabIndex = 148, .caption = "Super Missile", .events = kClick},
    {.name = "optXRayPicPowerBomb", .kind = OptionButton, .container = "Frame4", .left = 2880, .top = 120, .width = 1215, .height = 255, .tabIndex = 147, .caption = "Power Bomb", .events = kClick},
    {.name = "optXRayPicGrapple", .kind = OptionButton, .container = "Frame4", .left = 120, .top = 360, .width = 855, .height = 225, .tabIndex = 146, .caption = "Grapple", .events = kClick},
    {.name = "optXRayPicXRay", .kind = OptionButton, .container = "Frame4", .left = 1320, .top = 360, .width = 735, .height = 225, .tabIndex = 145, .caption = "X-Ray", .events = kClick},
    {.name = "chkXRayShowOn", .kind = CheckBox, .container = "Frame4", .left = 2880, .top = 360, .width = 975, .height = 195, .tabIndex = 151, .caption = "Show On"},
};

// Every line is horizontal (y1 equals y2) and spans its panel: from 0 to 4200 on the picGroup2
// panels, which are 4215 wide, and from 0 to 3120 on the picEditing panels, which are 3135 wide.
// The lines fall between heading blocks. For example, Line1 at 1320 lies below the "Beams Have"
// boxes, which end at 1215, and above "Beams On" at 1560.
constexpr LineRow kLines[] = {
    {.name = "Line1", .container = "picGroup2", .containerIndex = 1, .x1 = 0, .y1 = 1320, .x2 = 4200, .y2 = 1320},
    {.name = "Line2", .container = "picGroup2", .containerIndex = 1, .x1 = 0, .y1 = 2760, .x2 = 4200, .y2 = 2760},
    {.name = "Line3", .container = "picGroup2", .containerIndex = 2, .x1 = 0, .y1 = 1920, .x2 = 4200, .y2 = 1920},
    {.name = "Line4", .container = "picGroup2", .containerIndex = 3, .x1 = 0, .y1 = 720, .x2 = 4200, .y2 = 720},
    {.name = "Line5", .container = "picGroup2", .containerIndex = 3, .x1 = 0, .y1 = 1560, .x2 = 4200, .y2 = 1560},
    {.name = "Line6", .container = "picGroup2", .containerIndex = 3, .x1 = 0, .y1 = 2520, .x2 = 4200, .y2 = 2520},
    {.name = "Line7", .container = "picGroup2", .containerIndex = 3, .x1 = 0, .y1 = 3360, .x2 = 4200, .y2 = 3360},
    {.name = "Line8", .container = "picGroup2", .containerIndex = 3, .x1 = 0, .y1 = 4200, .x2 = 4200, .y2 = 4200},
    {.name = "Line9", .container = "picEditing", .containerIndex = 4, .x1 = 0, .y1 = 1320, .x2 = 3120, .y2 = 1320},
    {.name = "Line10", .container = "picEditing", .containerIndex = 5, .x1 = 0, .y1 = 1200, .x2 = 3120, .y2 = 1200},
    {.name = "Line11", .container = "picGroup2", .containerIndex = 4, .x1 = 0, .y1 = 2400, .x2 = 4200, .y2 = 2400},
    {.name = "Line12", .container = "picGroup2", .containerIndex = 4, .x1 = 0, .y1 = 3600, .x2 = 4200, .y2 = 3600},
    {.name = "Line13", .container = "picEditing", .containerIndex = 3, .x1 = 0, .y1 = 1080, .x2 = 3120, .y2 = 1080},
};

// Each Off image and its On image share one place, and the table marks only the Off image visible.
// The two reserve-tank images carry empty tips, and kSpokenNames in the spoken-name table names
// them.
constexpr PictureRow kPictures[] = {
    {.name = "imgMissileOff", .container = "picEditing", .containerIndex = 1, .left = 120, .top = 240, .width = 720, .height = 480, .visible = true, .tip = "Missiles Off", .picture = "imgMissileOff.png"},
    {.name = "imgMissileOn", .container = "picEditing", .containerIndex = 1, .left = 120, .top = 240, .width = 720, .height = 480, .visible = false, .tip = "Missiles On", .picture = "imgMissileOn.png"},
    {.name = "imgSuperMissileOff", .container = "picEditing", .containerIndex = 1, .left = 360, .top = 1200, .width = 480, .height = 480, .visible = true, .tip = "Super Missiles Off", .picture = "imgSuperMissileOff.png"},
    {.name = "imgSuperMissileOn", .container = "picEditing", .containerIndex = 1, .left = 360, .top = 1200, .width = 480, .height = 480, .visible = false, .tip = "Super Missiles On", .picture = "imgSuperMissileOn.png"},
    {.name = "imgPowerBombOff", .container = "picEditing", .containerIndex = 1, .left = 360, .top = 2160, .width = 480, .height = 480, .visible = true, .tip = "Power Bombs Off", .picture = "imgPowerBombOff.png"},
    {.name = "imgPowerBombOn", .container = "picEditing", .containerIndex = 1, .left = 360, .top = 2160, .width = 480, .height = 480, .visible = false, .tip = "Power Bombs On", .picture = "imgPowerBombOn.png"},
    {.name = "imgAutoOff", .container = "picEditing", .containerIndex = 7, .left = 240, .top = 120, .width = 390, .height = 660, .visible = true, .tip = "", .picture = "imgAutoOff.png"},
    {.name = "imgAutoOn", .container = "picEditing", .containerIndex = 7, .left = 240, .top = 120, .width = 390, .height = 660, .visible = false, .tip = "", .picture = "imgAutoOn.png"},
};

// Each menu row names its parent, or "" for the menu bar, and BuildWindow looks the parent up
// while adding the row, so every parent stands above its children. The parent is looked up without
// an index, so no indexed entry can hold others. The ten mnuRecentFile rows form one array by
// index 0 to 9, hidden and with empty captions. The entries under Default One Stat take their
// names from DefaultEntryOf and are checked against kNumericBoxes below. Open Recent, Save,
// Picture of the State and both Default menus start disabled.
constexpr MenuRow kMenus[] = {
    {.name = "mnuFile", .parent = "", .caption = "&File", .shortcut = "", .enabled = true},
    {.name = "mnuOpen", .parent = "mnuFile", .caption = "&Open", .shortcut = "Ctrl+O", .enabled = true},
    {.name = "mnuRecent", .parent = "mnuFile", .caption = "Open Rec&ent", .shortcut = "", .enabled = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 0, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 1, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 2, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 3, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 4, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 5, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 6, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 7, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 8, .visible = false},
    {.name = "mnuRecentFile", .parent = "mnuRecent", .caption = "", .shortcut = "", .enabled = false, .index = 9, .visible = false},
    {.name = "mnuOpenRetroArch", .parent = "mnuFile", .caption = "Open from &RetroArch", .shortcut = "Ctrl+R", .enabled = true},
    {.name = "mnuSave", .parent = "mnuFile", .caption = "&Save", .shortcut = "Ctrl+S", .enabled = false},
    {.name = "mnuOpenBackups", .parent = "mnuFile", .caption = "Open &Backups Folder", .shortcut = "", .enabled = true},
    {.name = "mnuPicture", .parent = "mnuFile", .caption = "&Picture of the State", .shortcut = "", .enabled = false},
    {.name = "mnuDash1", .parent = "mnuFile", .caption = "-", .shortcut = "", .enabled = true},
    {.name = "mnuExit", .parent = "mnuFile", .caption = "E&xit", .shortcut = "Ctrl+Q", .enabled = true},
    {.name = "mnuOptions", .parent = "", .caption = "&Options", .shortcut = "", .enabled = true},
    {.name = "mnuDefaultAllStats", .parent = "mnuOptions", .caption = "&Default All Stats", .shortcut = "F5", .enabled = false},
    {.name = "mnuDefaultOneStat", .parent = "mnuOptions", .caption = "Default One &Stat", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Energy), .parent = "mnuDefaultOneStat", .caption = "&Energy", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MaxEnergy), .parent = "mnuDefaultOneStat", .caption = "Ma&x Energy", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(ReserveTank), .parent = "mnuDefaultOneStat", .caption = "&Reserve Tank", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MaxReserveTank), .parent = "mnuDefaultOneStat", .caption = "Max Reserve &Tank", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Missiles), .parent = "mnuDefaultOneStat", .caption = "&Missiles", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MaxMissiles), .parent = "mnuDefaultOneStat", .caption = "Max M&issiles", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(SuperMissiles), .parent = "mnuDefaultOneStat", .caption = "&Super Missiles", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MaxSuperMissiles), .parent = "mnuDefaultOneStat", .caption = "Max Super Missi&les", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(PowerBombs), .parent = "mnuDefaultOneStat", .caption = "&Power Bombs", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MaxPowerBombs), .parent = "mnuDefaultOneStat", .caption = "Max Power &Bombs", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Milliseconds), .parent = "mnuDefaultOneStat", .caption = "Played Time Millisecon&ds", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Seconds), .parent = "mnuDefaultOneStat", .caption = "Played Time Seco&nds", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Minutes), .parent = "mnuDefaultOneStat", .caption = "Pla&yed Time Minutes", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(Hours), .parent = "mnuDefaultOneStat", .caption = "Played Time &Hours", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MillisecondsLeft), .parent = "mnuDefaultOneStat", .caption = "Timer Millisec&onds", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(SecondsLeft), .parent = "mnuDefaultOneStat", .caption = "Timer Se&conds", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MinutesLeft), .parent = "mnuDefaultOneStat", .caption = "Timer Min&utes", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MapX), .parent = "mnuDefaultOneStat", .caption = "Map &Right(X)", .shortcut = "", .enabled = false},
    {.name = DefaultEntryOf(MapY), .parent = "mnuDefaultOneStat", .caption = "Map Do&wn(Y)", .shortcut = "", .enabled = false},
    {.name = "mnuHelps", .parent = "", .caption = "&Help", .shortcut = "", .enabled = true},
    {.name = "mnuHelp", .parent = "mnuHelps", .caption = "&Help", .shortcut = "", .enabled = true},
    {.name = "mnuDash2", .parent = "mnuHelps", .caption = "-", .shortcut = "", .enabled = true},
    {.name = "mnuAbout", .parent = "mnuHelps", .caption = "&About", .shortcut = "Ctrl+A", .enabled = true},
};
// clang-format on

// Every number box, its label and its Default entry stand in the tables once, with
// the label on the box's panel; the tables have no other number box or Default entry.
consteval int CountControls(std::string_view name, int index, Kind kind) {
    // Counts the rows that match in name, index and kind; the check below requires exactly one.
    int count = 0;
    for (const ControlRow& row : kControls) {
        count += row.name == name && row.index == index && row.kind == kind ? 1 : 0;
    }
    return count;
}
// Returns the first row with that name and index, of any kind, or null when there is none.
consteval const ControlRow* FindControl(std::string_view name, int index) {
    for (const ControlRow& row : kControls) {
        if (row.name == name && row.index == index) {
            return &row;
        }
    }
    return nullptr;
}
// Whether the name is the box of some entry in kNumericBoxes.
consteval bool IsNumberBox(std::string_view name) {
    for (const NumericBox& box : kNumericBoxes) {
        if (box.box == name) {
            return true;
        }
    }
    return false;
}
// Whether the name is the Default entry of some entry in kNumericBoxes.
consteval bool IsDefaultEntry(std::string_view name) {
    for (const NumericBox& box : kNumericBoxes) {
        if (box.defaultEntry == name) {
            return true;
        }
    }
    return false;
}
// Checks kNumericBoxes against the tables in both directions. Each box must have one unindexed
// TextBox row, one Label row at its label index in the same container, and one entry under
// mnuDefaultOneStat. In turn, every TextBox row and every entry under mnuDefaultOneStat must
// belong to some number box. Label4 shows why the label's index counts: it stands at index 1 as
// "Max Super Missiles" on the Ammo panel and at index 0 as " :" on the Time panel.
consteval bool NumericBoxesStandInTheTables() {
    for (const NumericBox& box : kNumericBoxes) {
        if (CountControls(box.box, kNoIndex, TextBox) != 1 ||
            CountControls(box.label, box.labelIndex, Label) != 1) {
            return false;
        }
        // The counts above have found a row for each pair of name and index, so neither lookup
        // returns null.
        const ControlRow* text = FindControl(box.box, kNoIndex);
        const ControlRow* label = FindControl(box.label, box.labelIndex);
        // The index is compared as well as the name: picEditing 1 and picEditing 4 share a name,
        // so a box on the Ammo panel whose label sat on the Time panel fails here.
        if (text->container != label->container || text->containerIndex != label->containerIndex) {
            return false;
        }
        int entries = 0;
        for (const MenuRow& menu : kMenus) {
            // An entry of the same name under any other menu is not counted.
            entries += menu.name == box.defaultEntry && menu.parent == "mnuDefaultOneStat" ? 1 : 0;
        }
        if (entries != 1) {
            return false;
        }
    }
    for (const ControlRow& row : kControls) {
        // A text box that has no entry in kNumericBoxes fails the check, so every new box needs an
        // entry there.
        if (row.kind == TextBox && !IsNumberBox(row.name)) {
            return false;
        }
    }
    for (const MenuRow& menu : kMenus) {
        // In the same way, every new entry under Default One Stat needs a number box that names
        // it.
        if (menu.parent == "mnuDefaultOneStat" && !IsDefaultEntry(menu.name)) {
            return false;
        }
    }
    return true;
}
// Evaluated at compile time, so tables that break these rules stop the build.
static_assert(NumericBoxesStandInTheTables(),
              "every number box, its label and its Default entry stand once in the tables");

Control* ContainerOf(ControlModel& model, std::string_view name, int index) {
    // An empty name gives no container, which makes a top-level item. Any other name is looked up
    // in the model, so its row must already have been added.
    return name.empty() ? nullptr : &model.Get(name, index);
}

const TabStripRow& StripRow(std::string_view name) {
    for (const TabStripRow& row : kTabStrips) {
        if (row.name == name) {
            return row;
        }
    }
    // A linear lookup in kTabStrips by name. An unknown name throws std::invalid_argument, which
    // reaches whoever called ShowSelectedPanel.
    throw std::invalid_argument("no tab strip " + std::string(name));
}

}  // namespace

// Each accessor returns a span over a static array, so the span stays valid for the whole run.
std::span<const TabStripRow> TabStripTable() {
    return kTabStrips;
}
// BoxLength in the numeric I/O code reads each box's maxLength from this table: 4 for the Energy
// boxes, 3 for Missiles and 2 for each Timer box.
std::span<const ControlRow> ControlTable() {
    return kControls;
}
std::span<const LineRow> LineTable() {
    return kLines;
}
std::span<const PictureRow> PictureTable() {
    return kPictures;
}
std::span<const MenuRow> MenuTable() {
    return kMenus;
}

// Adds the tables in this order: tab strips, controls, lines, pictures, menus. Lines and pictures
// sit on panels defined in kControls, so they come after it. Within each table a container comes
// before its members, because each row's container is looked up when the row is added.
void BuildWindow(ControlModel& model) {
    // The caption is set before any control exists.
    model.SetWindowCaption(std::string(kInitialCaption));
    for (const TabStripRow& row : kTabStrips) {
        // A strip gets no container and a copy of the row's tab names. Its panels are separate
        // rows of kControls, named by row.panels.
        Control& strip = model.Add({.name = std::string(row.name),
                                    .kind = TabStrip,
                                    .left = row.left,
                                    .top = row.top,
                                    .width = row.width,
                                    .height = row.height,
                                    .tabIndex = row.tabIndex,
                                    .tabs = {row.tabs.begin(), row.tabs.end()}});
        // The handler holds the model by reference, so the model must outlive the strip's events.
        // Each click sets the panels from the strip's current selectedTab.
        model.Attach(strip, Event::Click,
                     [&model](EventArgs& args) { ShowSelectedPanel(model, args.control); });
    }
    // Rows are added in table order. The eleven panels come first, and Frame1 to Frame5 come
    // before the buttons inside them.
    for (const ControlRow& row : kControls) {
        // Each ControlRow becomes one control. Its containerIndex picks a panel within an array,
        // for example picEditing 3 for the Weapons controls.
        model.Add({.name = std::string(row.name),
                   .index = row.index,
                   .kind = row.kind,
                   .container = ContainerOf(model, row.container, row.containerIndex),
                   .left = row.left,
                   .top = row.top,
                   .width = row.width,
                   .height = row.height,
                   .tabIndex = row.tabIndex,
                   .caption = std::string(row.caption),
                   .toolTipText = std::string(row.tip),
                   .maxLength = row.maxLength,
                   .enabled = row.enabled,
                   .visible = row.visible,
                   .fontName = std::string(row.font),
                   .fontSize = row.fontSize,
                   .autoSize = row.autoSize,
                   .wordWrap = row.wordWrap});
    }
    for (const LineRow& row : kLines) {
        // A line gives its two end points instead of a box, and it has no tab index.
        model.Add({.name = std::string(row.name),
                   .kind = Line,
                   .container = ContainerOf(model, row.container, row.containerIndex),
                   .x1 = row.x1,
                   .y1 = row.y1,
                   .x2 = row.x2,
                   .y2 = row.y2});
    }
    for (const PictureRow& row : kPictures) {
        // An image keeps the table's tip, starting visibility and picture file name, and is placed
        // inside its panel.
        model.Add({.name = std::string(row.name),
                   .kind = Image,
                   .container = ContainerOf(model, row.container, row.containerIndex),
                   .left = row.left,
                   .top = row.top,
                   .width = row.width,
                   .height = row.height,
                   .toolTipText = std::string(row.tip),
                   .visible = row.visible,
                   .picture = std::string(row.picture)});
    }
    for (const MenuRow& row : kMenus) {
        // A menu keeps its index, so the ten recent-file entries form one array, and its parent
        // menu becomes its container.
        model.Add({.name = std::string(row.name),
                   .index = row.index,
                   .kind = Menu,
                   .container = ContainerOf(model, row.parent, kNoIndex),
                   .caption = std::string(row.caption),
                   .enabled = row.enabled,
                   .visible = row.visible,
                   .shortcut = std::string(row.shortcut)});
    }
}

// Shows and enables only the panel whose index equals the strip's selectedTab, and hides and
// disables the other panels of row.panels. Tabs and panels both count from 1: on tstMain with
// selectedTab 3, picEditing 3 (Weapons) is shown and the other six are hidden. A selectedTab
// outside 1 to the number of tabs hides every panel.
void ShowSelectedPanel(ControlModel& model, Control& strip) {
    const TabStripRow& row = StripRow(strip.name);
    int tabs = static_cast<int>(row.tabs.size());
    for (int i = 1; i <= tabs; ++i) {
        // Requires a panel for every tab. picEditing has 7 rows for tstMain's 7 tabs, and
        // picGroup2 has 4 for tstGroup2's 4.
        Control& panel = model.Get(row.panels, i);
        bool selected = i == strip.selectedTab;
        model.SetVisible(panel, selected);
        // A hidden panel is also disabled, which matches the enabled flag that only the panels
        // shown at start carry in kControls.
        model.SetEnabled(panel, selected);
    }
}

// Matches by the panel array's name alone, so any index of picEditing gives tstMain. Returns null
// for a control that is no strip's panel, or for a strip that the model lacks.
Control* StripOfPanel(ControlModel& model, const Control& panel) {
    for (const TabStripRow& row : kTabStrips) {
        if (row.panels == panel.name) {
            return model.Find(row.name);
        }
    }
    return nullptr;
}

}  // namespace quorvane
