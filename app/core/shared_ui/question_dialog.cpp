#include "app/core/shared_ui/question_dialog.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "widgets/qm_spinner.h"

#include <QScrollArea>

#include <algorithm>

namespace qm {

namespace {
constexpr int kQuestionDialogWidth = 420;
constexpr int kQuestionSpinnerBox = 80;
constexpr int kQuestionDialogPadding = 24;
} // namespace

QWidget* spacesQuestionDialog(const QString& objectName, QWidget* title, QWidget* content, QWidget* cancel,
                              QWidget* confirm, std::shared_ptr<void> keep)
{
    auto* box = new QWidget;
    box->setObjectName(objectName);
    box->setFixedWidth(kQuestionDialogWidth);
    layout::Column{title, content, layout::Row{layout::Stretch{1}, cancel, confirm}.spacing(Space::s)}
        .spacing(Space::l)
        .attachTo(box);
    QObject::connect(box, &QObject::destroyed, [held = std::move(keep)] { (void)held; });
    return spacesDialogSurface(box, kQuestionDialogPadding);
}

QWidget* spacesQuestionSpinner(const QString& objectName)
{
    auto* spinnerBox = new QWidget;
    spinnerBox->setFixedHeight(kQuestionSpinnerBox);
    layout::Row{layout::Stretch{1}, new QMSpinner(), layout::Stretch{1}}.attachTo(spinnerBox);
    spinnerBox->setObjectName(objectName);
    return spinnerBox;
}

QWidget* spacesQuestionScroll(QWidget* content, int maxHeight)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The list lies on the dialog's own surface.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setMaximumHeight(maxHeight);
    scroll->setMinimumHeight(std::min(maxHeight, content->sizeHint().height()));
    return scroll;
}

QCoro::Task<std::optional<bool>> showSpacesQuestion(std::function<QWidget*(OverlayResult<bool>)> build)
{
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard"); // the content paints the dialog surface
    auto shown = showDialog<bool>(std::move(build), options);
    co_return co_await std::move(shown);
}

} // namespace qm
