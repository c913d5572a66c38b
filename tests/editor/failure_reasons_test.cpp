#include "editor/failure_reasons.h"

#include <gtest/gtest.h>

#include "document/field_map.h"

namespace quorvane {
namespace {

TEST(FailureReasonsTest, EveryNumericBoxIsNamedByItsCaption) {
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        std::string reason = UnconvertedTextReason(kFieldMap[i].name, "7x");
        EXPECT_TRUE(reason.starts_with("The box \"")) << reason;
        EXPECT_EQ(reason.find("The box \" holds"), std::string::npos)
            << kFieldMap[i].name << " has no caption";
        EXPECT_TRUE(
            reason.ends_with(" holds \"7x\", which is not a number from 0 to 255.") ||
            reason.ends_with(" holds \"7x\", which is not a number from -32768 to 32767.") ||
            reason.ends_with(" holds \"7x\", which is not a hexadecimal number from 0 to FF."))
            << reason;
    }
}

}  // namespace
}  // namespace quorvane
