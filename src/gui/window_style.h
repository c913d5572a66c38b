#pragma once

class QStyle;

namespace quorvane {

// The platform's style, fitted to sizes the window's tables give: a check or option
// indicator no taller than its control, so that a 13-pixel-high control still draws
// it whole, and tab captions with no more padding than the tab's frame and focus
// rectangle need, so that as many tabs fit into a strip as can. One style serves
// every window and lives as long as the application.
QStyle* WindowStyle();

}  // namespace quorvane
