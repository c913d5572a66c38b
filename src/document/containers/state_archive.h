#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/file_system.h"

namespace quorvane {

// One state that the bsnes program keeps in its archive of a game's states.
struct ArchivedState {
    // The entry's name in the archive: "Quick/Slot 1.bst".
    std::string path;
    // As the bsnes program names it: "Slot 1", "Undo", "Redo", or the name the user
    // gave it in the state manager.
    std::string name;
    // When it was saved: the entry's time stamp, read as local time, as bsnes wrote it.
    int64_t saved = 0;
};

// The bsnes program's archive of a game's states (a .bsz file): a ZIP archive whose
// entries Quick/Slot 1.bst to Quick/Slot 9.bst, Quick/Undo.bst, Quick/Redo.bst and
// Managed/<name>.bst each hold one state as a loose .bst file holds it. bsnes stores
// every entry as it is, with no extra field; it reads deflated ones too. The archive
// is read as bsnes reads it (see zip_directory.h), and an entry's name is its bytes
// as they stand, whatever they are.
// Whether `file` starts as a ZIP archive with an entry does.
bool IsZipArchive(std::span<const uint8_t> file);

// The states in `archive`, the newest first; other entries are left out. A failure's
// reason is for the user: the archive is damaged, or holds no state.
IoStatus ListArchivedStates(std::span<const uint8_t> archive, std::vector<ArchivedState>& states);

// The bytes of the entry `path` of `archive`, inflated where they were deflated.
IoStatus ReadArchivedState(std::span<const uint8_t> archive, const std::string& path, Bytes& state);

// `archive` with the entry `path` holding `state`, compressed as it was, with its time
// stamp kept, into `result`: every other entry stays byte for byte as it was, only
// moved where the entry before it changed its length. Refused for an archive that
// holds more than bsnes writes (extra fields, data descriptors, bytes between
// entries), which could not be kept as it is, and for one that other ZIP readers
// could read otherwise than bsnes (a second end record, a central directory away
// from where bsnes looks, two entries of one name).
IoStatus ReplaceArchivedState(std::span<const uint8_t> archive, const std::string& path,
                              std::span<const uint8_t> state, Bytes& result);

}  // namespace quorvane
