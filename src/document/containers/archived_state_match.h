#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "document/containers/state_archive.h"

namespace quorvane {

// What a name the user gave finds among an archive's states.
struct ArchivedStateMatch {
    // The state it names without doubt; null where it names none or several.
    const ArchivedState* state = nullptr;
    // Where it names several, each of them: the name must then be a place.
    std::vector<const ArchivedState*> candidates;
};

// The state that `wanted` names among `states`: its place in the archive
// ("Quick/Slot 1.bst"), exactly or in another letter case where only one place is
// so written; else its name ("Slot 1", in any letter case) where only one state has
// it. Several states of that name (the quick slot "Slot 1" and a state that the user
// named "Slot 1" in the state manager) name none: the candidates tell the user the
// places to choose from. A name or place may also be given as it is shown, with its
// hidden characters written out as escapes.
ArchivedStateMatch MatchArchivedState(std::span<const ArchivedState> states,
                                      std::string_view wanted);

// Whether the names of `states` need their places beside them to be told apart: two
// of them read alike once letter case and the characters that show nothing are set
// aside.
std::vector<bool> NamesThatLookAlike(std::span<const ArchivedState> states);

}  // namespace quorvane
