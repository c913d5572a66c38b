#include "document/containers/state_container.h"

#include "document/containers/container_reasons.h"
#include "document/containers/rastate.h"

namespace quorvane {

bool StateContainer::Recognises(std::span<const uint8_t> file) {
    return IsGzip(file) || IsRzip(file) || IsRastate(file) || IsFreezeFile(file);
}

IoStatus StateContainer::Unwrap(std::span<const uint8_t> file) {
    m_compression = Compression::None;
    m_ramOffset = 0;
    if (IsGzip(file)) {
        m_compression = Compression::Gzip;
        IoStatus status = UnwrapGzip(file, kMaxStateSize, m_gzip, m_content);
        if (!status.ok) {
            return status;
        }
        if (!IsFreezeFile(m_content)) {
            return IoStatus::Failure(std::string(kGzipNotFreezeFile));
        }
        return FindWorkRam(m_content, m_ramOffset);
    }
    if (IsRzip(file)) {
        m_compression = Compression::Rzip;
        IoStatus status = UnwrapRzip(file, kMaxStateSize, m_rzip, m_content);
        return status.ok ? FindRetroArchCoreState() : status;
    }
    m_content.assign(file.begin(), file.end());
    if (IsRastate(m_content)) {
        return FindRetroArchCoreState();
    }
    return FindWorkRam(m_content, m_ramOffset);
}

IoStatus StateContainer::FindRetroArchCoreState() {
    std::span<const uint8_t> core = m_content;
    size_t coreOffset = 0;
    if (IsRastate(m_content)) {
        size_t coreSize = 0;
        IoStatus status = FindCoreState(m_content, coreOffset, coreSize);
        if (!status.ok) {
            return status;
        }
        core = core.subspan(coreOffset, coreSize);
    }
    if (!IsFreezeFile(core)) {
        return IoStatus::Failure(std::string(kOtherCore));
    }
    size_t ramOffset = 0;
    IoStatus status = FindWorkRam(core, ramOffset);
    m_ramOffset = coreOffset + ramOffset;
    return status;
}

IoStatus StateContainer::Wrap(Bytes& file) const {
    bool wrapped = true;
    switch (m_compression) {
        case Compression::None:
            file.assign(m_content.begin(), m_content.end());
            break;
        case Compression::Gzip:
            wrapped = WrapGzip(m_gzip, m_content, file);
            break;
        case Compression::Rzip:
            wrapped = WrapRzip(m_rzip, m_content, file);
            break;
    }
    return wrapped ? IoStatus::Success() : IoStatus::Failure("The state could not be compressed.");
}

}  // namespace quorvane
