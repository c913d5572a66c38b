#include "gui/picture_window.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "document/visible_text.h"
#include "gui/picture_view.h"

namespace quorvane {

namespace {

// Twice the emulators' own size: a scene recognised at a glance, every pixel sharp.
constexpr QSize kShownSize{512, 480};

QString Visible(const std::string& text) {
    return QString::fromStdString(VisibleText(text));
}

}  // namespace

QString PictureWhereText(const PictureFinding& finding) {
    switch (finding.source) {
        case PictureSource::InFile:
            return finding.Shown() ? QStringLiteral("The picture is kept in the state itself.")
                                   : Visible(finding.problem);
        case PictureSource::BesideFile: {
            const std::string name = finding.file.substr(finding.file.find_last_of('/') + 1);
            return finding.Shown() ? QStringLiteral("The picture is the file %1 beside the state.")
                                         .arg(Visible(name))
                                   : Visible(finding.problem);
        }
        case PictureSource::None:
            break;
    }
    return QStringLiteral("The emulator that saved this state keeps no picture with it.");
}

PictureWindow::PictureWindow()
    : m_view(new PictureView(kShownSize, this)), m_where(new QLabel(this)) {
    // A window of its own that follows the editor's: closing the editor ends the
    // program, whatever this one does.
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_where->setWordWrap(true);
    m_where->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addWidget(m_where);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void PictureWindow::Show(const std::string& title, const PictureFinding& finding) {
    // The title comes as the caption shows it, its hidden characters written out.
    setWindowTitle(QStringLiteral("Picture of %1").arg(QString::fromStdString(title)));
    m_view->Show(finding);
    m_where->setText(PictureWhereText(finding));
}

}  // namespace quorvane
