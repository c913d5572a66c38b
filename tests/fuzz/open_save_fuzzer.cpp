// Any bytes, as a save state of any size, opened and saved without an edit. Bytes
// that begin like a container of today's emulators or a ZIP archive either fail to
// open, changing nothing, or open and save (an archive of several states opens its
// newest; an archive that holds more than the bsnes program writes may refuse the
// save, changing nothing). Any other bytes open only as a ZSNES state, by its
// signature, and then the save must succeed and change nothing but what an unedited
// save must change; without the signature they fail to open, changing nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/containers/state_archive.h"
#include "document/containers/state_container.h"
#include "fuzz/fuzz_editor.h"
#include "support/expected_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvane;
    Bytes original(data, data + size);
    testing::FuzzEditor& fuzz = testing::FuzzEditor::Open(original);
    const bool failed = fuzz.OpenFailed();
    if (StateContainer::Recognises(original) || IsZipArchive(original)) {
        testing::Require(fuzz.Saved() == original);
        if (!failed) {
            if (!fuzz.editor.WriteSaveState(SaveMode::Agreed)) {
                testing::Require(IsZipArchive(original) && fuzz.Saved() == original);
                return 0;
            }
            // The state that was opened, by the name the list gave it.
            const std::string entry =
                fuzz.gui.lists.empty() ? std::string() : fuzz.gui.lists.back().rows.front().name;
            SaveStateFile reopened(fuzz.files);
            testing::Require(reopened.Open(testing::FuzzEditor::kPath, entry).ok);
        }
        return 0;
    }
    constexpr std::string_view kSignature = "ZSNES Save State File";
    const bool zsnes = original.size() >= kSignature.size() &&
                       std::equal(kSignature.begin(), kSignature.end(), original.begin());
    testing::Require(failed != zsnes);
    if (failed) {
        testing::Require(fuzz.Saved() == original);
        return 0;
    }
    testing::Require(fuzz.editor.WriteSaveState(SaveMode::Agreed));
    testing::Require(fuzz.Saved() == testing::ExpectedAfterSave(original));
    return 0;
}
