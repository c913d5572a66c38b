/*
 * Tests where the backups folder is put: under the user's data folder from XDG_DATA_HOME when that
 * is an absolute path, otherwise under HOME's .local/share, with quorvane-editor/backups at the
 * end. Without a usable HOME and data folder the result is an empty string.
 */
#include "document/backups_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/environment_variable.h"

namespace quorvane {
namespace {

// An empty optional means the variable is unset, which is a different case from the variable being
// set to an empty string.
struct Home {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string backups;
};

TEST(BackupsFolder, IsTheEditorsFolderInTheUsersDataFolder) {
    const std::vector<Home> homes = {
        {"/data/of/user", "/home/user", "/data/of/user/quorvane-editor/backups"},
        {"/data with spaces/é", "/home/user", "/data with spaces/é/quorvane-editor/backups"},
        {std::nullopt, "/home/user", "/home/user/.local/share/quorvane-editor/backups"},
        {"", "/home/user", "/home/user/.local/share/quorvane-editor/backups"},
        // A relative data folder is no folder of the user's.
        {"relative/data", "/home/user", "/home/user/.local/share/quorvane-editor/backups"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const Home& home : homes) {
        // value_or makes the failure message tell an unset variable apart from an empty one.
        SCOPED_TRACE(home.dataHome.value_or("(unset)") + " " + home.home.value_or("(unset)"));
        testing::EnvironmentVariable dataHome("XDG_DATA_HOME", home.dataHome);
        testing::EnvironmentVariable userHome("HOME", home.home);
        EXPECT_EQ(BackupsFolder(), home.backups);
    }
}

}  // namespace
}  // namespace quorvane
