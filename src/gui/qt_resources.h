#pragma once

namespace quorvane {

// Registers the pictures and the window icon compiled into the static library; the
// linker would otherwise drop their unreferenced initialiser. Safe to call often.
void LoadResources();

}  // namespace quorvane
