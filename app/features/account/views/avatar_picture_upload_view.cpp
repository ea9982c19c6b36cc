#include "app/features/account/views/avatar_picture_upload_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "app/features/account/controllers/avatar_picture_upload_controller.h"
#include "app/features/account/views/avatar_cropper.h"
#include "app/features/account/views/picture_note.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

namespace qm {

namespace {

constexpr Space kUploadGap = Space::l;     // between the parts of a step
constexpr Space kUploadLineGap = Space::s; // between the lines of the steps card
constexpr int kUploadCardPadding = 14;
constexpr int kUploadSpinnerSize = 36;
constexpr int kUploadSpinnerStroke = 3;

enum class UploadPage : int { choose = 0, crop = 1, refused = 2 };

QColor uploadCheckColour(bool dark) { return dark ? QColor(0xFF5FD49A) : QColor(0xFF12663C); }

// The three promises of the upload, each after a check mark.
QWidget* uploadStepsCard()
{
    auto* inner = new QWidget;
    auto* lines = layout::Column{}.spacing(kUploadLineGap).build();
    for (const char* text : {"A cartoon, a drawing or an animal", "Location and other hidden data removed",
                             "Checked for faces, then a Quillmere admin approves it"}) {
        auto* mark =
            new QMIconView(QMIconKind::checkCircle, AvatarPictureUploadView::checkMarkSize, QColor(), inner);
        watchTheme(mark, [mark] { mark->setColor(uploadCheckColour(activeTheme().isDark())); });
        auto* line = avatarLabel(QString::fromUtf8(text), avatarSecondaryStyle(), inner);
        QBoxLayout* row = layout::Row{layout::Align{mark, Qt::AlignTop}}.spacing(Space::s).build();
        row->addWidget(line, 1);
        lines->addLayout(row);
    }
    inner->setLayout(lines);
    return new QMCard(inner, kUploadCardPadding);
}

// The cropped picture in a circle with the refusal badge at its lower right.
class UploadRefusedFigure : public QWidget
{
public:
    explicit UploadRefusedFigure(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(AvatarPictureUploadView::refusedFigureSide, AvatarPictureUploadView::refusedFigureSide);
        watchTheme(this);
    }
    void setPicture(const std::optional<QByteArray>& bytes)
    {
        _image = bytes ? QImage::fromData(*bytes) : QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& scheme = activeTheme().colorScheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle(rect());
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.save();
        painter.setClipPath(clip);
        if (_image.isNull())
            painter.fillRect(circle, scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                                              : scheme.surface);
        else
            painter.drawImage(circle, _image);
        painter.restore();

        const qreal badge = AvatarPictureUploadView::refusedBadgeSide;
        const QRectF badgeBox(circle.right() - badge, circle.bottom() - badge, badge, badge);
        painter.setPen(QPen(scheme.surface, AvatarPictureUploadView::refusedBadgeRing));
        painter.setBrush(scheme.error);
        painter.drawEllipse(badgeBox.adjusted(1, 1, -1, -1));
        const qreal cross = AvatarPictureUploadView::refusedCrossSide;
        const QRectF crossBox(badgeBox.center().x() - cross / 2, badgeBox.center().y() - cross / 2, cross,
                              cross);
        paintIcon(painter, QMIconKind::close, crossBox, scheme.onError);
    }

private:
    QImage _image;
};

QMButton* uploadButton(const QString& label, std::function<void()> action, QMButtonVariant variant,
                       const char* key)
{
    auto* button = new QMButton(label, std::move(action), variant);
    button->setObjectName(QString::fromLatin1(key));
    button->setFullWidth(true);
    return button;
}

QMLabel* uploadErrorLine(AvatarPictureUploadController* c, const char* key)
{
    auto* line = avatarLabel(QString(), avatarErrorStyle());
    line->setObjectName(QString::fromLatin1(key));
    bindText(line, [c] { return c->error().value_or(QString()); });
    bindVisible(line, [c] { return c->error().has_value(); });
    return line;
}

} // namespace

AvatarPictureUploadView::AvatarPictureUploadView(const RouteContext& route, QWidget* parent)
    : AvatarPictureUploadView(findController<AvatarPictureUploadController>(route), parent)
{}

AvatarPictureUploadView::AvatarPictureUploadView(std::shared_ptr<AvatarPictureUploadController> controller,
                                                 QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("picture-upload"));
    build();
}

void AvatarPictureUploadView::build()
{
    AvatarPictureUploadController* c = _controller.get();
    // Checking is the page's loading body; the other steps are panes of their own.
    auto* page = new ScreenPage(QStringLiteral("picture-upload"),
                                {.title = QStringLiteral("Upload a picture"),
                                 .names = {.loading = QStringLiteral("picture-checking")}},
                                this);
    page->setLoadingWidget(buildChecking());
    _steps = new QStackedWidget;
    const std::pair<const char*, QWidget*> steps[] = {
        {"choose", buildChoose()}, {"crop", buildCrop()}, {"refused", buildRefused()}};
    for (const auto& [key, step] : steps) {
        auto* pane = new ScreenPane(QStringLiteral("picture-upload-") + QLatin1String(key),
                                    {.maxWidth = contentMaxWidth, .gap = kUploadGap});
        pane->column()->addWidget(step);
        _steps->addWidget(pane);
    }
    page->setContent(_steps);
    bindProperty(_steps, &QStackedWidget::setCurrentIndex, [c] {
        switch (c->step()) {
        case PictureStep::choose:
        case PictureStep::checking:
            return int(UploadPage::choose);
        case PictureStep::crop:
            return int(UploadPage::crop);
        case PictureStep::refused:
            return int(UploadPage::refused);
        }
        return int(UploadPage::choose);
    });
    page->bindState(
        [c] { return c->step() == PictureStep::checking ? ScreenState::loading() : ScreenState::content(); });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

QWidget* AvatarPictureUploadView::buildChoose()
{
    AvatarPictureUploadController* c = _controller.get();
    auto* step = new QWidget;
    auto* rule = avatarLabel(QStringLiteral("A cartoon, a drawing or an animal. Not a photo of a person."),
                                            bodyMediumStyle(), step);
    rule->setObjectName(QStringLiteral("picture-rule"));
    auto* choose = uploadButton(
        QStringLiteral("Choose a picture"), [c] { c->choose(); }, QMButtonVariant::primary, "picture-choose");
    choose->setIconKind(QMIconKind::photoLibrary);
    bindEnabled(choose, [c] { return !c->busy(); });
    layout::Column{rule, uploadStepsCard(), uploadErrorLine(c, "picture-error"), choose, layout::Stretch{}}
        .spacing(kUploadGap)
        .attachTo(step);
    return step;
}

QWidget* AvatarPictureUploadView::buildCrop()
{
    AvatarPictureUploadController* c = _controller.get();
    auto* step = new QWidget;
    auto* cropper = avatarSection([c]() -> QWidget* {
        const auto& bytes = c->picture();
        const auto& size = c->pictureSize();
        if (!bytes || !size) return nullptr;
        return new AvatarCropper(*bytes, *size, [c](CropSquare square) { c->fitted(square); });
    });
    auto* hint =
        avatarLabel(QStringLiteral("Drag and pinch to fit the circle."), avatarSecondaryStyle(), step);
    auto* check = uploadButton(
        QStringLiteral("Check and upload"), [c] { c->checkAndUpload(); }, QMButtonVariant::primary,
                       "picture-check-upload");
    bindProperty(check, &QMButton::setBusy, [c] { return c->busy(); });
    bindEnabled(check, [c] { return !c->busy(); });
    auto* again = uploadButton(
        QStringLiteral("Choose another picture"), [c] { c->choose(); }, QMButtonVariant::text,
                       "picture-choose-again");
    bindEnabled(again, [c] { return !c->busy(); });
    layout::Column{cropper, hint,  uploadStepsCard(), uploadErrorLine(c, "picture-error"),
                   check,   again, layout::Stretch{}}
        .spacing(kUploadGap)
        .attachTo(step);
    return step;
}

QWidget* AvatarPictureUploadView::buildChecking()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("picture-checking"));
    auto* spinner = new QMSpinner(kUploadSpinnerSize, kUploadSpinnerStroke, step);
    auto* line = avatarLabel(QStringLiteral("Checking your picture…"), bodyMediumStyle(), step);
    line->setAlignment(Qt::AlignHCenter);
    layout::Column{layout::Stretch{}, layout::Align{spinner, Qt::AlignHCenter}, line, layout::Stretch{}}
        .spacing(kUploadGap)
        .margins(Space::none, Space::xxxl)
        .attachTo(step);
    return step;
}

QWidget* AvatarPictureUploadView::buildRefused()
{
    AvatarPictureUploadController* c = _controller.get();
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("picture-refused"));
    auto* figure = new UploadRefusedFigure(step);
    autorun(figure, std::function<void()>([c, figure] { figure->setPicture(c->preview()); }));
    auto* note = new PictureNote(PictureNoteTone::refused,
                                 QStringLiteral("This picture can't be your avatar."), QString(), step);
    note->setObjectName(QStringLiteral("picture-refusal"));
    bindProperty(note, &PictureNote::setText,
                 [c] { return c->refusal().value_or(AvatarPictureUploadController::notAPictureMessage); });
    auto* hint = avatarLabel(QStringLiteral("Is it a drawing? Some drawings look like real faces to the checker. Try a different picture."),
        avatarSecondaryStyle(), step);
    hint->setObjectName(QStringLiteral("picture-face-hint"));
    bindVisible(hint, [c] { return c->faceFound(); });
    auto* another = uploadButton(
        QStringLiteral("Choose another picture"), [c] { c->chooseAnother(); }, QMButtonVariant::primary,
                       "picture-choose-another");
    auto* build = uploadButton(
        QStringLiteral("Build my avatar instead"), [c] { c->buildInstead(); }, QMButtonVariant::secondary,
                       "picture-build-instead");
    layout::Column{layout::Align{figure, Qt::AlignHCenter}, note, hint, another, build, layout::Stretch{}}
        .spacing(kUploadGap)
        .attachTo(step);
    return step;
}

} // namespace qm
