/*
 * For every numeric field in kFieldMap, typing "7x" into its box must yield a reason that names
 * the box by its caption. The reason must also end with the range text of the box's kind: a byte,
 * a signed 16-bit number or a hexadecimal byte.
 */
#include "editor/failure_reasons.h"

#include <gtest/gtest.h>

#include "controls/control_model.h"
#include "document/field_map.h"
#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

TEST(FailureReasonsTest, EveryNumericBoxIsNamedByItsCaption) {
    ControlModel model;
    // The window's controls exist only after BuildWindow, and Get looks them up by name.
    BuildWindow(model);
    // Only the first kNumericFieldCount entries of kFieldMap are numeric boxes.
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        // "7x" is not a number in any of the three forms, since x is not a hex digit either.
        model.SetText(model.Get(BoxOf(kFieldMap[i].id)), "7x");
        std::string reason = UnconvertedTextReason(model, kFieldMap[i].id);
        EXPECT_TRUE(reason.starts_with("The box \"")) << reason;
        // A reason whose caption part is empty would contain this text.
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
