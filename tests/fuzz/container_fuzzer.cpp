// Any bytes through the container layer: a file it cannot read fails with a reason
// and no crash; one it reads comes back in the same layers with the same work RAM,
// and an edit of the work RAM survives the round trip alone.
#include <cstddef>
#include <cstdint>
#include <span>

#include "document/containers/state_container.h"
#include "fuzz/fuzz_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvane;
    std::span<const uint8_t> file(data, size);
    StateContainer container;
    IoStatus status = container.Unwrap(file);
    testing::Require(status.ok || !status.reason.empty());
    if (!status.ok) {
        return 0;
    }
    testing::Require(StateContainer::Recognises(file));
    const Bytes ram(container.WorkRam().begin(), container.WorkRam().end());
    const size_t address = size % kWorkRamSize;
    container.WorkRam()[address] ^= 0x5A;
    Bytes wrapped;
    testing::Require(container.Wrap(wrapped).ok);

    StateContainer again;
    testing::Require(again.Unwrap(wrapped).ok);
    Bytes expected = ram;
    expected[address] ^= 0x5A;
    testing::Require(std::equal(expected.begin(), expected.end(), again.WorkRam().begin()));
    return 0;
}
