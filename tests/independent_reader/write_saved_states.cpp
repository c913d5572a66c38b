// Writes every container of the tests' table into a folder, as a user would have
// them, opens each in the editor, changes Energy to 1234 and saves. Beside each
// saved state it writes the state as it was (NAME.before) and the work RAM that the
// state must now hold (NAME.ram), for a reader that knows nothing of the editor to
// check.
#include <cstdio>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "support/editor_fixture.h"
#include "support/expected_save.h"
#include "support/state_containers.h"

namespace quorvane {
namespace {

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Bytes original = testing::PatternedSaveState(testing::kFullSize);
    auto ramOf = [](const Bytes& file) {
        auto start = file.begin() + testing::kRamInOriginal;
        return Bytes(start, start + testing::kRamSize);
    };
    Bytes expected = ramOf(testing::ExpectedAfterSave(original));
    constexpr size_t kEnergy = 0x15D5 - testing::kRamInOriginal;
    expected[kEnergy] = 1234 & 0xFF;
    expected[kEnergy + 1] = 1234 >> 8;

    int failures = 0;
    for (const auto& c : testing::ContainerCases()) {
        const std::string path = folder + "/" + c.name;
        const Bytes before = c.make(ramOf(original));
        testing::WriteFile(path, before);
        testing::WriteFile(path + ".before", before);
        testing::WriteFile(path + ".ram", expected);
        testing::ScriptedGui gui;
        PosixFileSystem files;
        Editor editor(gui, files);
        gui.ChooseFile(path, c.name);
        editor.OpenSaveState();
        editor.Model().SetText(editor.Model().Get("txtEnergy"), "1234");
        if (!editor.WriteSaveState(SaveMode::Quiet)) {
            std::fprintf(stderr, "%s: the editor could not open or save it\n", c.name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    return quorvane::Run(argc, argv);
}
