/*
 * Resolves a name the user typed to one archived state, in stages. An exact, case-sensitive place,
 * given raw or as VisibleText shows it, wins at once. Otherwise places that match in any letter
 * case are gathered, and names only count when no place matched. One hit is the state, and several
 * become candidates. NamesThatLookAlike compares reduced forms of the names to flag those that
 * need their place shown.
 */
#include "document/containers/archived_state_match.h"

#include <string>

#include "document/visible_text.h"

namespace quorvane {

namespace {

// Only ASCII letters change; the bytes of multibyte UTF-8 characters pass through as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// `text` as given or as shown with its escapes.
bool Names(std::string_view text, std::string_view wanted, bool anyCase) {
    const std::string shown = VisibleText(text);
    if (!anyCase) {
        return text == wanted || shown == wanted;
    }
    return SameLetters(text, wanted) || SameLetters(shown, wanted);
}

// How a name reads: in lower case, without what shows nothing. The escapes that
// VisibleText writes for hidden characters are dropped; an escaped byte that is no
// UTF-8 stays, as it shows.
std::string Skeleton(std::string_view name) {
    const std::string shown = VisibleText(name);
    std::string skeleton;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\\' && i + 1 < shown.size()) {
            const char form = shown[i + 1];
            if (form == '\\') {
                skeleton += "\\\\";
                ++i;
                continue;
            }
            const size_t digits = form == 'u' ? 4 : form == 'U' ? 8 : 0;
            if (digits != 0) {
                i += 1 + digits;
                continue;
            }
        }
        // Spaces are dropped too, so "Slot 1" and "slot1" share the skeleton "slot1".
        if (shown[i] != ' ') {
            skeleton += Lower(shown[i]);
        }
    }
    return skeleton;
}

}  // namespace

ArchivedStateMatch MatchArchivedState(std::span<const ArchivedState> states,
                                      std::string_view wanted) {
    ArchivedStateMatch match;
    for (const ArchivedState& state : states) {
        // The first state in order whose place matches exactly is taken.
        if (Names(state.path, wanted, false)) {
            match.state = &state;
            return match;
        }
    }
    std::vector<const ArchivedState*> places;
    std::vector<const ArchivedState*> named;
    for (const ArchivedState& state : states) {
        if (Names(state.path, wanted, true)) {
            places.push_back(&state);
        }
        if (Names(state.name, wanted, true)) {
            named.push_back(&state);
        }
    }
    // Places take priority: if "slot 1" matches no place in any case but is the name of two
    // states, both become candidates.
    const std::vector<const ArchivedState*>& found = places.empty() ? named : places;
    if (found.size() == 1) {
        match.state = found.front();
    } else if (found.size() > 1) {
        match.candidates = found;
    }
    return match;
}

std::vector<bool> NamesThatLookAlike(std::span<const ArchivedState> states) {
    std::vector<std::string> skeletons;
    for (const ArchivedState& state : states) {
        skeletons.push_back(Skeleton(state.name));
    }
    std::vector<bool> alike(states.size(), false);
    for (size_t i = 0; i < states.size(); ++i) {
        // Every pair is compared, and both states of a matching pair are flagged.
        for (size_t j = i + 1; j < states.size(); ++j) {
            if (skeletons[i] == skeletons[j]) {
                alike[i] = true;
                alike[j] = true;
            }
        }
    }
    return alike;
}

}  // namespace quorvane
