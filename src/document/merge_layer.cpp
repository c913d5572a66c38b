/*
 * RecordBase copies the mapped bytes into m_base. Begin copies that base into m_mine and clears
 * the code marks. Until End, reads and writes of mapped offsets use m_mine and leave the source
 * alone, while other offsets go straight to it. End then compares m_mine with m_base one field at
 * a time and writes the changed fields onto the source by their merge unit. Begin must run before
 * any read or write, because m_source is null until it does.
 */
#include "document/merge_layer.h"

#include <algorithm>

#include "document/field_merge.h"

namespace quorvane {

void MergeLayer::RecordBase(const WorkRamSource& source) {
    m_base.resize(MappedByteCount());
    for (const Field& field : kFieldMap) {
        const size_t at = MappedIndexOf(field);
        for (uint32_t i = 0; i < field.width; ++i) {
            m_base[at + i] = source.ReadByte(field.offset + i);
        }
    }
}

void MergeLayer::Begin(WorkRamSource& source) {
    m_source = &source;
    m_mine = m_base;
    m_mine.resize(MappedByteCount());
    m_codes.assign(MappedByteCount(), false);
}

void MergeLayer::End(const std::function<bool(const Field&)>& mayWrite) {
    WorkRamSource& source = *m_source;
    m_base.resize(MappedByteCount());
    for (const Field& field : kFieldMap) {
        const size_t at = MappedIndexOf(field);
        const MergeUnit unit = MergeUnitOf(field);
        const auto first = static_cast<long>(at);
        const auto end = static_cast<long>(at + field.width);
        // A field counts as changed if any byte differs from the base or any byte was written as a
        // code. So rewriting a code with its old value still carries it onto the source.
        const bool changed =
            !std::equal(m_mine.begin() + first, m_mine.begin() + end, m_base.begin() + first) ||
            std::find(m_codes.begin() + first, m_codes.begin() + end, true) !=
                m_codes.begin() + end;
        if (!changed || !mayWrite(field)) {
            continue;
        }
        for (uint32_t i = 0; i < field.width; ++i) {
            const uint8_t mine = m_mine[at + i];
            // mask holds the bits the user flipped. Example for a Bit field: base 0101, mine 0111,
            // theirs 1100 gives mask 0010 and result (1100 & ~0010) | 0010 = 1110, so the other
            // program's set bit stays.
            const uint8_t mask = static_cast<uint8_t>(mine ^ m_base[at + i]);
            // Whole fields and code bytes write every byte, changed or not, so a number of several
            // bytes never mixes the user's bytes with the other program's.
            if (unit == MergeUnit::Whole || m_codes[at + i]) {
                source.WriteByte(field.offset + i, mine);
            } else if (mask != 0) {
                const uint8_t theirs = source.ReadByte(field.offset + i);
                source.WriteByte(field.offset + i,
                                 unit == MergeUnit::Byte
                                     ? mine
                                     : static_cast<uint8_t>((theirs & ~mask) | (mine & mask)));
            }
        }
    }
}

uint8_t MergeLayer::ReadByte(uint32_t offset) const {
    // Mapped offsets give the user's view from m_mine; MappedIndex returns the total count for any
    // other offset, and those go to the source.
    if (size_t index = MappedIndex(offset); index < m_mine.size()) {
        return m_mine[index];
    }
    return m_source->ReadByte(offset);
}

void MergeLayer::WriteByte(uint32_t offset, uint8_t value) {
    if (size_t index = MappedIndex(offset); index < m_mine.size()) {
        m_mine[index] = value;
    } else {
        m_source->WriteByte(offset, value);
    }
}

void MergeLayer::WriteCode(uint32_t offset, uint8_t value) {
    if (size_t index = MappedIndex(offset); index < m_codes.size()) {
        m_codes[index] = true;
    }
    WriteByte(offset, value);
}

}  // namespace quorvane
