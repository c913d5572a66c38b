/*
 * Default bodies for StateFormat's optional methods: a format overriding neither Unpack nor Find
 * fails both with kNoKnownFormat, which HoldsNoState also gives.
 */
#include "document/containers/state_format.h"

#include "document/containers/container_reasons.h"

namespace quorvane {

IoStatus StateFormat::Unpack(std::span<const uint8_t>, size_t, Bytes&, std::unique_ptr<Packing>&,
                             const StopRequest&) const {
    return IoStatus::Failure(std::string(kNoKnownFormat));
}

IoStatus StateFormat::Find(std::span<const uint8_t>, size_t&, size_t&) const {
    return IoStatus::Failure(std::string(kNoKnownFormat));
}

std::string_view StateFormat::HoldsNoState() const {
    return kNoKnownFormat;
}

}  // namespace quorvane
