// A short script of edits between open and save: clicks on check boxes and option
// buttons, typed characters, Default entries. Only the bytes of the fields whose
// controls the script changed may differ from an unedited save.
//
// Input: one byte with the number of edits (up to 15), two bytes per edit, then
// the save state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/containers/state_container.h"
#include "document/field_map.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "fuzz/fuzz_editor.h"
#include "progress/boss_flags.h"
#include "statusbar/hud_icons.h"
#include "support/expected_save.h"
#include "support/reveal.h"
#include "window/default_menu.h"
#include "window/numeric_fields.h"

namespace quorvane {
namespace {

using Footprint = std::set<size_t>;

void AddRange(Footprint& bytes, size_t offset, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes.insert(offset + i);
    }
}

// The bytes that a control of the window stands for.
Footprint FootprintOf(const Control& control) {
    Footprint bytes;
    std::string_view name = control.name;
    for (auto table : {CollectedItemBoxes(), EquippedItemBoxes(), CollectedBeamBoxes(),
                       EquippedBeamBoxes(), BossBitBoxes()}) {
        for (const BitBox& row : table) {
            if (row.box == name) {
                bytes.insert(row.offset);
            }
        }
    }
    for (auto table : {ChargeBoxes(), ToggleBoxes(), BossWholeByteBoxes()}) {
        for (const WholeByteBox& row : table) {
            if (row.box == name) {
                bytes.insert(row.offset);
            }
        }
    }
    for (const ItemIcon& icon : ItemIcons()) {
        bool picture =
            std::find(icon.pictures.begin(), icon.pictures.end(), name) != icon.pictures.end();
        for (uint32_t entry : icon.entries) {
            if (picture) {
                bytes.insert(entry);
            }
            if (picture || name == icon.showOn) {
                bytes.insert(entry + 1);
            }
        }
    }
    const uint32_t missiles[] = {0xD22F, 0xD231, 0xD233, 0xD26F, 0xD271, 0xD273};
    for (uint32_t entry : missiles) {
        if (name == "chkMissileShow") {
            bytes.insert(entry);
        }
        if (name == "chkMissileShowOn") {
            bytes.insert(entry + 1);
        }
    }
    const std::string_view stations[] = {"chkSeeCrateria", "chkSeeBrinstar", "chkSeeNorfair",
                                         "chkSeeWreckedShip", "chkSeeMaridia"};
    for (size_t area = 0; area < std::size(stations); ++area) {
        if (name == stations[area]) {
            bytes.insert(0xE51B + area);
        }
    }
    if (name == "chkSeeCurrentMap") {
        AddRange(bytes, 0x140A, 218);
    }
    if (name.ends_with("OnMap")) {
        bytes.insert(0x13B2);
    }
    if (name.starts_with("opt") && name.ends_with("On")) {
        bytes.insert(0x15E5);
    }
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        if (BoxOf(kFieldMap[i].id) == name) {
            AddRange(bytes, kFieldMap[i].offset, kFieldMap[i].width);
        }
    }
    return bytes;
}

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvane;
    if (size < 1) {
        return 0;
    }
    size_t edits = std::min<size_t>(data[0] % 16, (size - 1) / 2);
    const uint8_t* script = data + 1;
    Bytes original(script + 2 * edits, data + size);
    testing::FuzzEditor& fuzz = testing::FuzzEditor::Open(original);
    // A file that does not open (no ZSNES signature, a damaged container) is left as
    // it was; the edits would go to the document loaded before.
    if (fuzz.OpenFailed()) {
        testing::Require(fuzz.Saved() == original);
        return 0;
    }
    ControlModel& model = fuzz.model;

    std::vector<Control*> clickable;
    std::vector<Control*> boxes;
    for (const auto& control : model.Controls()) {
        if (control->kind == Kind::CheckBox || control->kind == Kind::OptionButton) {
            clickable.push_back(control.get());
        }
        if (control->kind == Kind::TextBox) {
            boxes.push_back(control.get());
        }
    }
    std::vector<std::string> loadedTexts;
    for (Control* box : boxes) {
        loadedTexts.push_back(box->text);
    }
    static const char kKeys[] = "0123456789\b0x. ";
    for (size_t i = 0; i < edits; ++i) {
        uint8_t kind = script[2 * i] % 3;
        uint8_t argument = script[2 * i + 1];
        if (kind == 0) {
            Control& control = *clickable[argument % clickable.size()];
            testing::Reveal(model, control);
            model.Click(control);
        } else if (kind == 1) {
            Control& box = *boxes[(argument >> 4) % boxes.size()];
            testing::Reveal(model, box);
            model.MoveFocus(&box);
            model.SetSelection(box, static_cast<int>(box.text.size()), 0);
            model.TypeCharacter(box, kKeys[(argument & 15) % (sizeof kKeys - 1)]);
        } else {
            auto entries = DefaultEntries();
            std::string_view menu = argument % (entries.size() + 1) == entries.size()
                                        ? "mnuDefaultAllStats"
                                        : entries[argument % (entries.size() + 1)].menu;
            model.Click(model.Get(menu));
        }
    }

    Footprint allowed;
    for (const auto& control : model.Controls()) {
        if (control->value != fuzz.editor.State().baselines[control->id]) {
            Footprint bytes = FootprintOf(*control);
            testing::Require(!bytes.empty());
            allowed.insert(bytes.begin(), bytes.end());
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->text != loadedTexts[i] || boxes[i]->text.empty()) {
            Footprint bytes = FootprintOf(*boxes[i]);
            allowed.insert(bytes.begin(), bytes.end());
        }
    }
    // Another program writes the file before the save, and Yes writes the edits
    // alone onto its bytes: every byte outside the edits' fields keeps its value.
    if ((data[0] & 0x10) != 0 && !StateContainer::Recognises(original)) {
        Bytes newer = original;
        for (uint8_t& byte : newer) {
            byte ^= 0x5A;
        }
        fuzz.files.files[testing::FuzzEditor::kPath] = newer;
        fuzz.gui.Answer(MessageResult::Yes);
        if (!fuzz.editor.WriteSaveState(SaveMode::Agreed)) {
            testing::Require(fuzz.Saved() == newer);
            return 0;
        }
        const Bytes& merged = fuzz.Saved();
        testing::Require(merged.size() >= newer.size());
        for (size_t i = 0; i < newer.size(); ++i) {
            testing::Require(merged[i] == newer[i] || allowed.count(i) != 0);
        }
        return 0;
    }
    Bytes unedited = testing::ExpectedAfterSave(original);
    // A text that is no number of its encoding fails the save, which writes nothing.
    if (!fuzz.editor.WriteSaveState(SaveMode::Agreed)) {
        testing::Require(fuzz.Saved() == original);
        return 0;
    }
    Bytes saved = fuzz.Saved();
    testing::Require(saved.size() >= unedited.size());
    unedited.resize(saved.size(), 0);
    // Blocks that are equal are skipped whole; the check byte by byte is slow under
    // the fuzzer's instrumentation.
    constexpr size_t kBlock = 512;
    for (size_t block = 0; block < saved.size(); block += kBlock) {
        size_t count = std::min(kBlock, saved.size() - block);
        if (std::memcmp(saved.data() + block, unedited.data() + block, count) == 0) {
            continue;
        }
        for (size_t i = block; i < block + count; ++i) {
            testing::Require(saved[i] == unedited[i] || allowed.count(i) != 0);
        }
    }
    return 0;
}
