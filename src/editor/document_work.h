#pragma once

#include "document/save_state_file.h"
#include "window/gui_services.h"

namespace quorvane {

// A procedure at work on the document: the wait cursor shows from the start, and
// however the procedure ends, by a return or by running out of memory, the file is
// closed, forgetting whatever it did not commit, and the normal cursor is back.
// Finish does both at once, where a last message must find them done.
class DocumentWork {
  public:
    DocumentWork(GuiServices& gui, SaveStateFile& file) : m_gui(gui), m_file(file) {
        m_gui.ShowWaitCursor();
    }
    DocumentWork(const DocumentWork&) = delete;
    DocumentWork& operator=(const DocumentWork&) = delete;
    ~DocumentWork() { Finish(); }

    void Finish() {
        if (m_finished) {
            return;
        }
        m_finished = true;
        if (m_file.IsOpen()) {
            m_file.Close();
        }
        m_gui.ShowNormalCursor();
    }

  private:
    GuiServices& m_gui;
    SaveStateFile& m_file;
    bool m_finished = false;
};

}  // namespace quorvane
