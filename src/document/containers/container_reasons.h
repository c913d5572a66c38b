/*
 * User-facing reasons why a file could not be opened or written, grouped by container: gzip,
 * RetroArch's compressed and plain states, Snes9x freeze files, the bsnes formats, the .bst file,
 * ZIP archives, Mesen, ares and mednafen. Some messages are built in pieces: a start, a value such
 * as a version or a name, then a matching end.
 */
#pragma once

#include <string_view>

namespace quorvane {

// Why a file in a container the editor knows could not be opened, in words for the
// user; each follows the failed-open message on a line of its own.
inline constexpr std::string_view kGzipDamaged =
    "This gzip-compressed file is damaged or incomplete.";
// Gzip gives this when a member's header carries a header checksum and the low 16 bits of the
// CRC-32 of the header before it differ.
inline constexpr std::string_view kGzipHeaderCrc =
    "The header of this gzip-compressed file is damaged: its checksum does not match it.";
// Gzip gives this when all its members together inflate to no bytes.
inline constexpr std::string_view kGzipEmpty =
    "This gzip-compressed file is empty: uncompressed, it holds nothing.";
// Gzip's answer when what it unpacked is no state the editor knows.
inline constexpr std::string_view kGzipNoState =
    "This gzip-compressed file holds no Snes9x or mednafen state.";
// Messages for RetroArch's compressed state format.
inline constexpr std::string_view kRzipDamaged =
    "This compressed RetroArch state is damaged or incomplete.";
inline constexpr std::string_view kRzipVersion =
    "This compressed RetroArch state is of a version the editor cannot read.";
inline constexpr std::string_view kRzipEmpty =
    "This compressed RetroArch state is empty: uncompressed, it holds nothing.";
// The message is spread over two literals that join into one.
inline constexpr std::string_view kRzipNoState =
    "This file in RetroArch's compression holds no save state: RetroArch compresses battery "
    "saves (.srm) the same way.";
// Messages for RetroArch's own state file, whose core state sits in a MEM block.
inline constexpr std::string_view kRastateDamaged =
    "This RetroArch state is damaged or incomplete.";
inline constexpr std::string_view kRastateVersion =
    "This RetroArch state is of a version the editor cannot read.";
inline constexpr std::string_view kRastateNoCoreState =
    "This RetroArch state holds no state of an emulator core.";
inline constexpr std::string_view kRastateEmptyCoreState =
    "This RetroArch state is damaged: its block for the core's state (MEM) is empty.";
inline constexpr std::string_view kOtherCore =
    "This is a RetroArch state of a core whose states the editor cannot read.";
// Messages for Snes9x freeze files.
inline constexpr std::string_view kFreezeDamaged =
    "This Snes9x freeze file is damaged or incomplete.";
inline constexpr std::string_view kFreezeNoWorkRam =
    "This Snes9x freeze file holds no work RAM that the editor can read.";
// Both bsnes formats give this when the state is too short to read. The v115 format also gives it
// when the state's size field differs from its length.
inline constexpr std::string_view kBsnesDamaged = "This bsnes state is damaged or incomplete.";
// The version number follows, then kBsnesVersionEnd.
inline constexpr std::string_view kBsnesVersion = "This is a bsnes state of serializer version ";
// A state of version 26 reads "This is a bsnes state of serializer version 26, which the editor
// cannot read."
inline constexpr std::string_view kBsnesVersionEnd = ", which the editor cannot read.";
// A number that no serializer version reaches: a state whose number there is larger
// is damaged, or of a later bsnes whose version text the editor did not find.
inline constexpr std::string_view kBsnesNoVersion =
    "This bsnes state is damaged, or of a version the editor cannot read.";
// Given when the 16 bytes at 0x248 match none of the three names.
inline constexpr std::string_view kBsnesProfile =
    "This bsnes state is of a profile the editor does not know: it reads states of the "
    "Accuracy, Balanced and Performance profiles.";
// Given when the size is not the profile's base plus the game's 8 KiB of battery RAM.
inline constexpr std::string_view kBsnesSize =
    "The size of this bsnes state does not fit its profile and the game's cartridge: it is "
    "damaged, incomplete or of another game.";
// The version text follows, then kBsnesV115VersionEnd.
inline constexpr std::string_view kBsnesV115Version = "This is a state of bsnes version ";
// The bsnes v115 format quotes its version text between the two parts; that text is empty when
// there is none.
inline constexpr std::string_view kBsnesV115VersionEnd =
    ", which the editor cannot read: it reads those of version 115.1.";
// Given when the size is not the PPU's base plus the game's battery RAM.
inline constexpr std::string_view kBsnesV115Size =
    "The size of this bsnes state does not fit the game's cartridge: it is damaged, "
    "incomplete or of another game.";
// Given when the .bst header is short, when N runs past the file's end, or when run-length
// decoding fails.
inline constexpr std::string_view kBstDamaged =
    "This state of the bsnes program (.bst) is damaged or incomplete.";
// The .bst format's answer when what it unpacked is no bsnes state the editor can read.
inline constexpr std::string_view kBstNoState =
    "This state of the bsnes program (.bst) holds no bsnes state that the editor can read.";
// Messages for ZIP archives such as the bsnes program's .bsz.
inline constexpr std::string_view kArchiveDamaged = "This ZIP archive is damaged or incomplete.";
inline constexpr std::string_view kArchiveNoState =
    "This ZIP archive holds no state of the bsnes program (a .bsz file holds them as "
    "Quick/Slot 1.bst and so on).";
inline constexpr std::string_view kArchiveStateDamaged =
    "This state in the ZIP archive is damaged: its bytes do not match their checksum.";
inline constexpr std::string_view kArchiveStateMethod =
    "This state in the ZIP archive is compressed in a way the editor cannot read: it reads "
    "states stored as they are or deflated, as the bsnes program does.";
inline constexpr std::string_view kArchiveStateEncrypted =
    "This state in the ZIP archive is encrypted.";
// Several states were found and no name picked one.
inline constexpr std::string_view kArchiveSeveralStates =
    "This ZIP archive holds several states, and none was chosen.";
// The name follows, then kArchiveNoStateNamedEnd and the names of the states there are.
inline constexpr std::string_view kArchiveNoStateNamed = "This ZIP archive holds no state named \"";
// The archive's state names follow this part.
inline constexpr std::string_view kArchiveNoStateNamedEnd = "\". It holds: ";
// The name follows, then kArchiveStateNameSharedEnd and the places of the states of
// that name.
inline constexpr std::string_view kArchiveStateNameShared =
    "This ZIP archive holds several states named \"";
// The places that follow let the user pick one state among those sharing a name.
inline constexpr std::string_view kArchiveStateNameSharedEnd =
    "\"; name one by its place in the archive: ";
// The name follows, then kNotAnArchiveEnd.
inline constexpr std::string_view kNotAnArchive =
    "This file holds one state, not an archive of several, so it holds no state named \"";
// Closes the quoted name in kNotAnArchive.
inline constexpr std::string_view kNotAnArchiveEnd = "\".";
// Refused because writing the state back could not keep these extra bytes as they are.
inline constexpr std::string_view kArchiveNotAsBsnesWrites =
    "This ZIP archive holds more than the bsnes program writes into one (extra fields, data "
    "descriptors or bytes between its entries), which the editor cannot keep as it is when "
    "it writes the state again.";
// Refused because different ZIP readers could see different states in one file.
inline constexpr std::string_view kArchiveReadersDisagree =
    "Programs that read ZIP archives could find other states in this one than the bsnes "
    "program finds (it holds a second end record, its central directory is not where bsnes "
    "looks for it, or two entries share a name), so the editor does not write into it.";
// Messages for Mesen's .mss states.
inline constexpr std::string_view kMesenDamaged =
    "This Mesen state (.mss) is damaged or incomplete.";
inline constexpr std::string_view kMesenVersion =
    "This Mesen state is of a file format version the editor cannot read: it reads those of "
    "version 4, which Mesen 2 writes.";
inline constexpr std::string_view kMesenConsole =
    "This Mesen state is of a game of another console.";
inline constexpr std::string_view kMesenUncompressed =
    "This Mesen state holds its data uncompressed, which the editor cannot read.";
inline constexpr std::string_view kMesenNoWorkRam =
    "This Mesen state holds no work RAM that the editor can read.";
inline constexpr std::string_view kMesenTwoWorkRams =
    "This Mesen state holds its work RAM twice, which Mesen never writes: which of the two a "
    "Mesen loads depends on its version, so the editor does not read it.";
// Messages for ares states.
inline constexpr std::string_view kAresDamaged = "This ares state is damaged or incomplete.";
// The version follows, then kAresVersionEnd.
inline constexpr std::string_view kAresVersion = "This is an ares state of version ";
// A state of version 124 reads "This is an ares state of version 124, which the editor cannot
// read."
inline constexpr std::string_view kAresVersionEnd = ", which the editor cannot read.";
inline constexpr std::string_view kAresVersionText =
    "This ares state is damaged: its version text is not a version.";
inline constexpr std::string_view kAresSize =
    "The size of this ares state does not fit the game's cartridge: it is damaged, incomplete "
    "or of another game.";
// Messages for mednafen states.
inline constexpr std::string_view kMednafenDamaged =
    "This mednafen state is damaged or incomplete.";
inline constexpr std::string_view kMednafenNoWorkRam =
    "This mednafen state holds no work RAM that the editor can read: it reads states of the "
    "snes and snes_faust modules.";
inline constexpr std::string_view kMednafenOmniCatVersion =
    "This mednafen state of the snes module holds its emulator's data in a version the "
    "editor cannot read.";
// Given when no known format recognises the file.
inline constexpr std::string_view kNoKnownFormat = "The editor cannot read this kind of file.";
// The .bst format gives this when the number at the start of its coded state exceeds the limit.
// Gzip gives it when inflating would go past the limit.
inline constexpr std::string_view kTooLarge =
    "Uncompressed, this file would be far larger than any save state: it is damaged or no "
    "save state.";

}  // namespace quorvane
