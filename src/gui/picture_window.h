#pragma once

#include <QLabel>
#include <QWidget>

#include <string>

#include "document/pictures/state_picture.h"

namespace quorvane {

class PictureView;

// The picture of the game that the open state keeps, in a small window of its own
// beside the editor's: the window's panels stay as they are, and a player who
// does not want it never sees it. Under the picture, where it was found.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    PictureWindow();

    void Show(const std::string& title, const PictureFinding& finding);
    PictureView* View() const { return m_view; }
    QLabel* Where() const { return m_where; }

  private:
    PictureView* m_view;
    QLabel* m_where;
};

// Where a picture was found, as the picture window says it.
QString PictureWhereText(const PictureFinding& finding);

}  // namespace quorvane
