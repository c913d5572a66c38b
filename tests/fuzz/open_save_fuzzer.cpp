// Any bytes, as a save state of any size, opened and saved without an edit: the
// save must succeed and change nothing but what an unedited save must change.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_editor.h"
#include "support/expected_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvane;
    Bytes original(data, data + size);
    testing::FuzzEditor& fuzz = testing::FuzzEditor::Open(original);
    testing::Require(fuzz.editor.WriteSaveState(true, false));
    testing::Require(fuzz.Saved() == testing::ExpectedAfterSave(original));
    return 0;
}
