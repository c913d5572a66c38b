#pragma once

namespace quorvane {

// Lets Qt's accessibility answer for the window's own widgets: an option button is a
// radio button, though Qt would call a radio button outside an exclusive group a
// check box; a drawn line and the mark over a control that cannot show its bytes are
// decoration that assistive technology passes over.
// Installed once, before the first widget is asked about.
void InstallAccessibleInterfaces();

}  // namespace quorvane
