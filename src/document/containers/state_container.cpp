#include "document/containers/state_container.h"

#include "document/containers/container_reasons.h"
#include "document/containers/state_formats.h"

namespace quorvane {

namespace {

// Whether `format` may be told where it was found: inside `outer`, or as the file
// itself (null) of that name. A format without a signature is told by its size
// and a few fields, which a file of another kind could match.
bool MayBeTold(const StateFormat& format, const StateFormat* outer, StateFileName name) {
    if (format.HasSignature()) {
        return true;
    }
    if (outer != nullptr) {
        return outer->HoldsOnlyCoreStates();
    }
    return name == StateFileName::RetroArchState && format.WrittenBareByRetroArch();
}

// The first format, of `layer` or one further in, that recognises `bytes`, found
// inside `outer` (or as the file itself, of that name).
const StateFormat* FormatOf(std::span<const uint8_t> bytes, FormatLayer layer,
                            const StateFormat* outer, StateFileName name) {
    for (const StateFormat* format : StateFormats()) {
        if (format->Layer() >= layer && MayBeTold(*format, outer, name) &&
            format->Recognises(bytes)) {
            return format;
        }
    }
    return nullptr;
}

const StateFormat* InnerFormatOf(std::span<const uint8_t> bytes, const StateFormat& outer) {
    return FormatOf(bytes, static_cast<FormatLayer>(static_cast<int>(outer.Layer()) + 1), &outer,
                    StateFileName::Other);
}

}  // namespace

bool StateContainer::Recognises(std::span<const uint8_t> file, StateFileName name) {
    return FormatOf(file, FormatLayer::Compression, nullptr, name) != nullptr;
}

IoStatus StateContainer::Unwrap(std::span<const uint8_t> file, StateFileName name,
                                const StopRequest& stop) {
    m_packing.reset();
    m_ramOffset = 0;
    m_layers.clear();
    const StateFormat* format = FormatOf(file, FormatLayer::Compression, nullptr, name);
    if (format == nullptr) {
        return IoStatus::Failure(std::string(kNoKnownFormat));
    }
    if (format->Layer() == FormatLayer::Compression) {
        m_layers.push_back(format);
        IoStatus status = format->Unpack(file, kMaxStateSize, m_content, m_packing, stop);
        if (!status.ok) {
            m_packing.reset();
            return status;
        }
        const StateFormat* inner = InnerFormatOf(m_content, *format);
        if (inner == nullptr) {
            return IoStatus::Failure(std::string(format->HoldsNoState()));
        }
        format = inner;
    } else {
        m_content.assign(file.begin(), file.end());
    }
    // Each layer finds what it holds within the bytes it was found in, down to the
    // work RAM.
    std::span<const uint8_t> inside = m_content;
    for (;;) {
        size_t offset = 0;
        size_t size = 0;
        m_layers.push_back(format);
        IoStatus status = format->Find(inside, offset, size);
        if (!status.ok) {
            return status;
        }
        m_ramOffset += offset;
        inside = inside.subspan(offset, size);
        if (format->Layer() == FormatLayer::CoreState) {
            return IoStatus::Success();
        }
        const StateFormat* inner = InnerFormatOf(inside, *format);
        if (inner == nullptr) {
            return IoStatus::Failure(std::string(format->HoldsNoState()));
        }
        format = inner;
    }
}

std::string StateContainer::Kind() const {
    std::string kind;
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        kind.append(kind.empty() ? "" : ", in ").append((*layer)->Name());
    }
    if (m_layers.size() == 1 && !m_layers.front()->HasSignature()) {
        kind.append(", recognised by ").append(m_layers.front()->ToldBareBy());
    }
    return kind;
}

bool StateContainer::ReleaseLargeStorage(size_t kept) {
    m_layers.clear();
    m_packing.reset();
    m_ramOffset = 0;
    m_content.clear();
    if (m_content.capacity() <= kept) {
        return false;
    }
    Bytes().swap(m_content);
    return true;
}

IoStatus StateContainer::Wrap(Bytes& file) const {
    if (m_packing == nullptr) {
        file.assign(m_content.begin(), m_content.end());
        return IoStatus::Success();
    }
    return m_packing->Pack(m_content, file)
               ? IoStatus::Success()
               : IoStatus::Failure("The state could not be compressed.");
}

}  // namespace quorvane
