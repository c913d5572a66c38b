#include "editor/state_folders.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {

constexpr std::string_view kSpaces = " \t\r";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::string_view Unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// The variable's value where it is set and not empty.
std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const std::string& name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

// The desktop's configuration folder as most programs read it: a relative one is
// ignored.
std::optional<std::string> ConfigHome(const EnvironmentLookup& environment,
                                      const std::optional<std::string>& home) {
    if (std::optional<std::string> config = environment("XDG_CONFIG_HOME");
        config && config->starts_with('/')) {
        return WithoutTrailingSlashes(*config);
    }
    if (home) {
        return *home + "/.config";
    }
    return std::nullopt;
}

// retroarch.cfg's lines read `key = "value"`.
std::optional<std::string> RetroArchValue(std::string_view config, std::string_view key) {
    for (std::string_view line : Lines(config)) {
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == key) {
            return std::string(Unquoted(Trimmed(line.substr(equals + 1))));
        }
    }
    return std::nullopt;
}

// RetroArch's states folder as its configuration file in `folder` names it; its
// default, "states" beside the file, where the file says "default" or nothing.
std::optional<std::string> RetroArchStates(const std::string& folder, const TextFileReader& read,
                                           const std::optional<std::string>& home) {
    const std::optional<std::string> config = read(folder + "/retroarch.cfg");
    if (!config) {
        return std::nullopt;
    }
    std::string states = RetroArchValue(*config, "savestate_directory").value_or("");
    if (states.empty() || states == "default") {
        return folder + "/states";
    }
    if (states == "~" || states.starts_with("~/")) {
        if (!home) {
            return std::nullopt;
        }
        states = *home + states.substr(1);
    }
    // Folders relative to RetroArch's own program (":/") are not the user's to find.
    if (!states.starts_with('/')) {
        return std::nullopt;
    }
    return WithoutTrailingSlashes(states);
}

// snes9x.conf's [Files] section, whose lines read `Key = Value  # comment`, a '#'
// of the value doubled.
std::optional<std::string> Snes9xValue(std::string_view config, std::string_view key) {
    std::string_view section;
    for (std::string_view line : Lines(config)) {
        line = Trimmed(line);
        if (line.starts_with('[') && line.ends_with(']')) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (section != "Files" || equals == std::string_view::npos ||
            Trimmed(line.substr(0, equals)) != key) {
            continue;
        }
        std::string value;
        const std::string_view rest = line.substr(equals + 1);
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '#') {
                if (i + 1 == rest.size() || rest[i + 1] != '#') {
                    break;
                }
                ++i;
            }
            value += rest[i];
        }
        return std::string(Unquoted(Trimmed(value)));
    }
    return std::nullopt;
}

// The values of a bsnes settings file (BML: two spaces a level, `Name: value`), by
// their paths of names joined with '/'.
std::vector<std::pair<std::string, std::string>> BmlValues(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> names;
    for (std::string_view line : Lines(text)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos || line[indent] == '/') {
            continue;
        }
        line.remove_prefix(indent);
        const size_t colon = line.find(':');
        const std::string_view name = Trimmed(line.substr(0, colon));
        names.resize(std::min(names.size(), indent / 2));
        names.emplace_back(name);
        std::string path;
        for (const std::string& part : names) {
            path += (path.empty() ? "" : "/") + part;
        }
        std::string_view value;
        if (colon != std::string_view::npos) {
            value = line.substr(colon + 1);
            if (value.starts_with(' ')) {
                value.remove_prefix(1);
            }
        }
        values.emplace_back(std::move(path), std::string(Trimmed(value)));
    }
    return values;
}

std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

// A game's name as bsnes shows it: its file's or folder's name, less its extension.
std::string GameName(std::string_view location) {
    while (location.ends_with('/')) {
        location.remove_suffix(1);
    }
    location.remove_prefix(location.rfind('/') + 1);
    const size_t dot = location.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? location
                                                                 : location.substr(0, dot));
}

// bsnes keeps its settings in its data folder where it finds them there, else in
// its configuration folder; each reads its variable as given.
std::optional<std::string> BsnesSettings(const EnvironmentLookup& environment,
                                         const TextFileReader& read,
                                         const std::optional<std::string>& home) {
    for (const auto& [variable, fallback] :
         {std::pair{"XDG_DATA_HOME", "/.local/share"}, std::pair{"XDG_CONFIG_HOME", "/.config"}}) {
        std::string folder;
        if (std::optional<std::string> value = environment(variable)) {
            folder = WithoutTrailingSlashes(*value);
        } else if (home) {
            folder = *home + fallback;
        } else {
            continue;
        }
        if (std::optional<std::string> settings = read(folder + "/bsnes/settings.bml")) {
            return settings;
        }
    }
    return std::nullopt;
}

// Where bsnes keeps the states of its recent games: a game folder's in its
// bsnes/states, a game file's as NAME.bsz in the states folder of its settings, or
// else beside the game.
std::vector<FolderPlace> BsnesStates(const std::string& settings) {
    std::vector<FolderPlace> places;
    std::string states;
    std::vector<std::string> games;
    for (const auto& [path, value] : BmlValues(settings)) {
        if (path == "Path/States") {
            states = value;
        } else if (path.starts_with("Game/Recent/") && !value.empty()) {
            games.push_back(value);
        }
    }
    for (const std::string& game : games) {
        // "option;location|option;location": the first is the cartridge's.
        std::string_view first = std::string_view(game).substr(0, game.find('|'));
        const std::string_view location = first.substr(first.find(';') + 1);
        if (!location.starts_with('/')) {
            continue;
        }
        std::string folder;
        if (location.ends_with('/')) {
            folder = std::string(location) + "bsnes/states";
        } else if (states.starts_with('/')) {
            folder = states;
        } else {
            folder = FolderOf(location);
        }
        places.push_back(
            FolderPlace{"bsnes: " + GameName(location), WithoutTrailingSlashes(folder)});
    }
    return places;
}

}  // namespace

std::vector<FolderPlace> StateFolders(const EnvironmentLookup& environment,
                                      const TextFileReader& read) {
    std::optional<std::string> home = NonEmpty(environment, "HOME");
    if (home) {
        home = WithoutTrailingSlashes(*home);
    }
    const std::optional<std::string> config = ConfigHome(environment, home);
    std::vector<FolderPlace> places;
    auto offer = [&places](std::string label, std::optional<std::string> folder) {
        if (folder && std::ranges::none_of(places, [&](const FolderPlace& place) {
                return place.folder == *folder;
            })) {
            places.push_back(FolderPlace{std::move(label), std::move(*folder)});
        }
    };
    if (config) {
        offer("RetroArch", RetroArchStates(*config + "/retroarch", read, home));
    }
    if (home) {
        offer("RetroArch (Flatpak)",
              RetroArchStates(*home + "/.var/app/org.libretro.RetroArch/config/retroarch", read,
                              home));
    }
    if (config) {
        offer("Mesen 2", *config + "/Mesen2/SaveStates");
    }
    if (std::optional<std::string> mednafen = NonEmpty(environment, "MEDNAFEN_HOME")) {
        offer("Mednafen", WithoutTrailingSlashes(*mednafen) + "/mcs");
    } else if (home) {
        offer("Mednafen", *home + "/.mednafen/mcs");
    }
    // Snes9x reads its variable as given; without a states folder of its own it
    // keeps them beside the game, as often as not in the folder it last opened.
    std::optional<std::string> snes9x;
    if (std::optional<std::string> value = environment("XDG_CONFIG_HOME")) {
        snes9x = *value + "/snes9x";
    } else if (home) {
        snes9x = *home + "/.config/snes9x";
    }
    if (std::optional<std::string> settings =
            snes9x ? read(*snes9x + "/snes9x.conf") : std::nullopt) {
        const std::string states = Snes9xValue(*settings, "SaveStateDirectory").value_or("");
        const std::string last = Snes9xValue(*settings, "LastDirectory").value_or("");
        if (states.starts_with('/')) {
            offer("Snes9x", WithoutTrailingSlashes(states));
        } else if (last.starts_with('/')) {
            offer("Snes9x", WithoutTrailingSlashes(last));
        }
    }
    if (std::optional<std::string> settings = BsnesSettings(environment, read, home)) {
        for (FolderPlace& place : BsnesStates(*settings)) {
            offer(std::move(place.label), std::move(place.folder));
        }
    }
    return places;
}

}  // namespace quorvane
