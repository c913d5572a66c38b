#!/usr/bin/env python3
"""Reads save states that the editor saved, with Python's own gzip and zlib, and
checks that each holds the work RAM it should, in the container it came in.

Usage: read_states.py WRITER
WRITER is the program that writes and saves the states into a folder given to it;
the folder is temporary and removed afterwards.
"""
import gzip
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

RAM_SIZE = 0x20000


def unpack_rzip(data):
    magic, version, hash_sign = data[:6], data[6], data[7:8]
    assert magic == b"#RZIPv" and hash_sign == b"#", "not an RZIP header"
    chunk_size, total = struct.unpack_from("<IQ", data, 8)
    content = bytearray()
    at = 20
    while len(content) < total:
        (length,) = struct.unpack_from("<I", data, at)
        chunk = zlib.decompress(data[at + 4:at + 4 + length])
        assert len(chunk) == min(chunk_size, total - len(content)), "a chunk of the wrong size"
        content += chunk
        at += 4 + length
    assert at == len(data), "bytes after the last chunk"
    return bytes(content), f"RZIP v{version}, chunks of {chunk_size}"


def unpack_bst(data):
    """A state of the bsnes program: its run-length coded state, decoded; the
    preview after it must be as the writer made it, 3000 bytes or none."""
    state_length, preview_length = struct.unpack_from("<II", data, 4)
    code = data[12:12 + state_length]
    assert len(data) == 12 + state_length + preview_length, "a .bst of the wrong length"
    (length,) = struct.unpack_from("<Q", code, 0)
    content = bytearray()
    at = 8
    while len(content) < length:
        control = code[at]
        if control < 128:
            content += code[at + 1:at + 2 + control]
            at += 2 + control
        else:
            content += bytes([code[at + 1]]) * ((control & 127) + 4)
            at += 2
    assert at == len(code) and len(content) == length, "a coded state of the wrong length"
    return bytes(content), f"bst, preview of {preview_length}"


def unpack_mesen(data):
    """A Mesen 2 file: the header walked past the picture and the ROM's name, then
    the state's sizes and its zlib stream."""
    assert struct.unpack_from("<II", data, 7) == (4, 0), "not a Mesen 2 state of the console"
    (picture,) = struct.unpack_from("<I", data, 31)
    at = 35 + picture
    (name,) = struct.unpack_from("<I", data, at)
    at += 4 + name
    assert data[at] == 1, "a Mesen state that is not compressed"
    size, packed = struct.unpack_from("<II", data, at + 1)
    content = zlib.decompress(data[at + 9:at + 9 + packed])
    assert len(content) == size and at + 9 + packed == len(data), "Mesen sizes do not fit"
    return content, "Mesen"


def mesen_work_ram_span(records):
    """The record "memoryManager.workRam", walking the records by name and size."""
    at = 0
    while at < len(records):
        end = records.index(b"\0", at)
        name = records[at:end]
        (size,) = struct.unpack_from("<I", records, end + 1)
        at = end + 5
        if name == b"memoryManager.workRam":
            assert size == RAM_SIZE, "a work RAM record of the wrong size"
            return at, at + size
        at += size
    raise AssertionError("no work RAM record")


def core_state(content):
    """The core's state within the content, its offset there, and the blocks around it."""
    if not content.startswith(b"RASTATE"):
        return content, 0, ""
    at = 8
    blocks = []
    core = None
    core_at = 0
    while at < len(content):
        block_id = content[at:at + 4].decode("ascii")
        (length,) = struct.unpack_from("<I", content, at + 4)
        blocks.append(block_id)
        if block_id == "END ":
            break
        if block_id == "MEM ":
            core = content[at + 8:at + 8 + length]
            core_at = at + 8
        at += 8 + (length + 7) // 8 * 8
    assert core is not None, "no MEM block"
    return core, core_at, "RASTATE " + ",".join(b.strip() for b in blocks)


BSNES_BASE = {b"Accuracy": 289684, b"Balanced": 375848, b"Performance": 320941}
ARES_BASE = 274140 - 0x2000


def bst1_work_ram_span(core):
    """ares's and bsnes's states: the battery RAM takes what the size has beyond the
    base, and the work RAM follows the registers after it."""
    if core[4] == 1 and core[5:8] == b"125":
        start = 0x229 + (len(core) - ARES_BASE) + 0x62
    elif core[8:24] == b"115.1".ljust(16, b"\0"):
        (size,) = struct.unpack_from("<I", core, 4)
        assert size == len(core), "a bsnes v115 state whose size field is not its size"
        base = 282231 if core[0x219] else 287612
        start = 0x284 + (len(core) - base)
    else:
        (version,) = struct.unpack_from("<I", core, 4)
        assert version == 27, "a bsnes state of another serializer version"
        profile = core[0x248:0x258].rstrip(b"\0")
        start = 0x258 + (len(core) - BSNES_BASE[profile]) + 10315
    return start, start + RAM_SIZE


def mednafen_work_ram_span(state):
    """The "WRAM" entry of the "SNES" section, or 524 bytes into "OmniCat" of "DATA"."""
    width, height = struct.unpack_from("<II", state, 0x18)
    at = 32 + 3 * width * height
    while at < len(state):
        section = state[at:at + 32].rstrip(b"\0")
        (body,) = struct.unpack_from("<I", state, at + 32)
        end = at + 36 + body
        at += 36
        while at < end:
            length = state[at]
            entry = state[at + 1:at + 1 + length]
            (size,) = struct.unpack_from("<I", state, at + 1 + length)
            at += 5 + length
            if (section, entry) == (b"SNES", b"WRAM"):
                assert size == RAM_SIZE, "a WRAM entry of the wrong size"
                return at, at + size
            if (section, entry) == (b"DATA", b"OmniCat"):
                return at + 524, at + 524 + RAM_SIZE
            at += size
    raise AssertionError("no work RAM entry")


def work_ram_span(core):
    """The start and end of the work RAM in a core's state."""
    if core[:4] == b"BST1":
        return bst1_work_ram_span(core)
    if core[:8] == b"MDFNSVST":
        return mednafen_work_ram_span(core)
    if core.startswith(b"cpu.a\0"):  # Mesen 2 writes the processor's records first
        return mesen_work_ram_span(core)
    if len(core) in (562192, 564544):
        # Snes9x 2005 and 2005 Plus, 64-bit builds: no signature, the size tells.
        return 0x10C4C, 0x10C4C + RAM_SIZE
    if len(core) in (529132, 531668):
        # The same, built for 32-bit ARM: smaller pointers before the work RAM.
        return 0x10C10, 0x10C10 + RAM_SIZE
    freeze = core
    assert freeze[:9] in (b"#!s9xsnp:", b"#!snes9x:"), "not a Snes9x freeze file"
    at = 14
    while at < len(freeze):
        name = freeze[at:at + 3].decode("ascii")
        if freeze[at + 4:at + 6] == b"--":
            (length,) = struct.unpack_from(">I", freeze, at + 6)
        else:
            length = int(freeze[at + 4:at + 10])
        if name == "RAM":
            assert length == RAM_SIZE, "a RAM block of the wrong size"
            return at + 11, at + 11 + length
        at += 11 + length
    raise AssertionError("no RAM block")


def read_state(path):
    """The layers of a state, its content inside the compression with the work RAM
    cut out, and the work RAM."""
    data = path.read_bytes()
    if data[:2] == b"\x1f\x8b":
        content, layers = gzip.decompress(data), "gzip"
    elif data[:6] == b"#RZIPv":
        content, layers = unpack_rzip(data)
    elif data[:3] == b"MSS":
        content, layers = unpack_mesen(data)
    elif data[:4] == b"\x00\x00\x22\x5a":
        content, layers = unpack_bst(data)
    else:
        content, layers = data, "uncompressed"
    core, core_at, blocks = core_state(content)
    start, end = work_ram_span(core)
    ram = core[start:end]
    rest = content[:core_at + start] + content[core_at + end:]
    return " ".join(filter(None, [layers, blocks])), rest, ram


def main():
    writer = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([writer, folder], check=True)
        expected_files = sorted(pathlib.Path(folder).glob("*.ram"))
        assert expected_files, "the writer wrote nothing"
        for expected_file in expected_files:
            state = expected_file.with_suffix("")
            try:
                layers, rest, ram = read_state(state)
                before = state.with_suffix(state.suffix + ".before")
                layers_before, rest_before, _ = read_state(before)
                problems = []
                if layers != layers_before:
                    problems.append(f"layers were {layers_before}")
                if rest != rest_before:
                    problems.append("bytes outside the work RAM changed")
                if ram != expected_file.read_bytes():
                    problems.append("the work RAM is not as expected")
                ok = not problems
                print(f"{state.name}: {layers}: {'; '.join(problems) or 'as expected'}")
            except (AssertionError, KeyError, OSError, ValueError, zlib.error, EOFError) as error:
                ok = False
                print(f"{state.name}: cannot be read: {error}")
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
