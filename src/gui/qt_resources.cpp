#include "gui/qt_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource initialiser at the scope it is used in, so it
// must run outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quorvane {

void LoadResources() {
    static const bool loaded = (InitResources(), true);
    Q_UNUSED(loaded);
}

}  // namespace quorvane
