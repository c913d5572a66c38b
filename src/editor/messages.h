#pragma once

#include <string_view>

#include "window/gui_services.h"

namespace quorvane {

struct Message {
    std::string_view text;
    std::string_view title;
    MessageIcon icon;
    MessageButtons buttons;
    DefaultButton defaultButton = DefaultButton::First;
};

// clang-format off
inline constexpr Message kSaveBeforeOpen{"Do you want to save the file before you load another one?",
                                         "Saving", MessageIcon::Question, MessageButtons::YesNo};
inline constexpr Message kNothingToSave{"You can't save a file if you don't have a file loaded.",
                                        "Error for Saving", MessageIcon::Critical, MessageButtons::Ok};
inline constexpr Message kConfirmSave{"Are you sure you want to save the file?",
                                      "Saving", MessageIcon::Question, MessageButtons::YesNo};
// The reason follows the text on a line of its own.
inline constexpr Message kSaveFailed{"The file couldn't be saved successfully.",
                                     "Saving was not Successful", MessageIcon::Critical,
                                     MessageButtons::Ok};
inline constexpr Message kSaved{"The file has been saved successfully.",
                                "Save Complete", MessageIcon::Information, MessageButtons::Ok};
inline constexpr Message kSaveOnClose{"Do you want to save changes that you have made?",
                                      "Save Changes?", MessageIcon::Question,
                                      MessageButtons::YesNoCancel};
// The file's title stands before the text.
inline constexpr Message kChangedOnDisk{" has been changed by another program since it was opened.\r"
                                        "Save your changes over it anyway?",
                                        "Saving", MessageIcon::Question, MessageButtons::YesNo,
                                        DefaultButton::No};
// The file's title stands before the text; the reason follows it, then
// kSaveWithoutBackup, each on a line of its own.
inline constexpr Message kBackupFailed{" could not be backed up before it is saved over.",
                                       "Saving", MessageIcon::Question, MessageButtons::YesNo,
                                       DefaultButton::No};
// The file's name in quotes stands between kTheFile and the text (kTheFile alone
// where no file was chosen yet); its folder follows on a line of its own, then the
// reason.
inline constexpr Message kOpenFailed{" couldn't be opened.",
                                     "Error while loading file", MessageIcon::Critical,
                                     MessageButtons::Ok};
// What the user can do instead follows the text on a line of its own.
inline constexpr Message kBackupFolderNotShown{"The backups folder could not be shown.",
                                               "Open Backups Folder", MessageIcon::Information,
                                               MessageButtons::Ok};
// The reason is the whole text.
inline constexpr Message kRetroArchFailed{"", "Open from RetroArch", MessageIcon::Critical,
                                          MessageButtons::Ok};
// clang-format on

inline constexpr std::string_view kTheFile = "The file";
// The folder, in quotes, stands between the two; a path without one is the folder
// that the program was started in.
inline constexpr std::string_view kInFolder = "In the folder \"";
inline constexpr std::string_view kInFolderEnd = "\".";
inline constexpr std::string_view kInCurrentFolder = "In the current folder.";

inline constexpr std::string_view kOpenDialogTitle = "Open";
inline constexpr std::string_view kCaptionSuffix = "-Quorvane Editor";
// The list of the states in an archive of several, and its columns' headings.
inline constexpr std::string_view kChooseStateTitle = "Choose a State";
// Between the list's title and the archive's name.
inline constexpr std::string_view kChooseStateIn = " in ";
inline constexpr std::string_view kStateHeading = "State";
inline constexpr std::string_view kSavedHeading = "Saved";
inline constexpr std::string_view kPlaceHeading = "Place in the Archive";
// After the name of the game that RetroArch runs, in the caption and in questions.
inline constexpr std::string_view kInRetroArch = " in RetroArch";
// Beside the busy indicator while RetroArch is slow to answer.
inline constexpr std::string_view kWaitingForRetroArch = "Waiting for RetroArch to answer";
inline constexpr std::string_view kNoMemory = "There is not enough memory to do it.";
inline constexpr std::string_view kSaveWithoutBackup = "Save your changes without a backup?";
inline constexpr std::string_view kNoBackupFolder = "There is no folder for backups.";
// Before the folder's path, on a line of its own.
inline constexpr std::string_view kBackupFolderIs =
    "Open this folder in a file manager to see the backups:";
// What the window shows while a file is read or written, past half a second.
inline constexpr std::string_view kOpeningBusy = "Reading the save state...";
inline constexpr std::string_view kSavingBusy = "Saving the save state...";
inline constexpr std::string_view kBackingUpBusy = "Keeping a backup of the save state...";

}  // namespace quorvane
