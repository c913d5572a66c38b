// Any bytes, as a save state of any size, opened and saved without an edit: the
// save must succeed and change nothing but what an unedited save must change. Bytes
// that begin like a container of today's emulators either fail to open, changing
// nothing, or open and save.
#include <cstddef>
#include <cstdint>

#include "document/containers/state_container.h"
#include "editor/messages.h"
#include "fuzz/fuzz_editor.h"
#include "support/expected_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvane;
    Bytes original(data, data + size);
    testing::FuzzEditor& fuzz = testing::FuzzEditor::Open(original);
    if (StateContainer::Recognises(original)) {
        bool failed =
            !fuzz.gui.messages.empty() && fuzz.gui.messages.back().title == kOpenFailed.title;
        testing::Require(fuzz.Saved() == original);
        if (!failed) {
            testing::Require(fuzz.editor.WriteSaveState(true, false));
            SaveStateFile reopened(fuzz.files);
            testing::Require(reopened.Open(testing::FuzzEditor::kPath).ok);
        }
        return 0;
    }
    testing::Require(fuzz.editor.WriteSaveState(true, false));
    testing::Require(fuzz.Saved() == testing::ExpectedAfterSave(original));
    return 0;
}
