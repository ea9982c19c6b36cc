#include "app/core/widgets/share_dialog.h"

#include "app/core/common/notice_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/screen/layout.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace qm {

namespace {

constexpr int kShareDialogWidth = 360;
constexpr int kShareDialogPreviewLines = 3;

struct ShareEntry
{
    ShareOffer::Choice choice;
    QMIconKind icon;
    const char* label;
    const char* key;
};

const ShareEntry& shareEntry(ShareOffer::Choice choice)
{
    static const ShareEntry entries[] = {
        {ShareOffer::Choice::copyLink, QMIconKind::link, "Copy link", "share-copy-link"},
        {ShareOffer::Choice::copyText, QMIconKind::copy, "Copy text", "share-copy-text"},
        {ShareOffer::Choice::email, QMIconKind::mail, "Send by email", "share-email"},
        {ShareOffer::Choice::savePicture, QMIconKind::folder, "Save picture", "share-save-picture"},
    };
    return entries[int(choice)];
}

QCoro::Task<> copyWithClipboard(QString text)
{
    ClipboardAdapter clipboard;
    co_await clipboard.copy(std::move(text));
}

bool openMailWithDesktop(const QUrl& address) { return QDesktopServices::openUrl(address); }

QCoro::Task<std::optional<QString>> chooseSavePathWithDialog(QString suggestedName)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), QStringLiteral("Save picture"),
                                                   QDir(pictures).filePath(suggestedName),
                                                   QStringLiteral("PNG pictures (*.png)"));
    dialog->setObjectName(QStringLiteral("share-save-dialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList{};
    dialog->deleteLater();
    if (chosen.isEmpty() || chosen.front().isEmpty()) co_return std::nullopt;
    co_return chosen.front();
}

void tellWithNotice(const QString& message, bool failed)
{
    if (failed)
        NoticeService::error(message);
    else
        NoticeService::success(message);
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

} // namespace

ShareOffer ShareOffer::of(QString text, std::vector<SharedFile> files)
{
    ShareOffer offer;
    static const QRegularExpression address(QStringLiteral("https?://\\S+"));
    const QRegularExpressionMatch found = address.match(text);
    if (found.hasMatch()) offer.link = found.captured(0);
    offer.text = std::move(text);
    for (SharedFile& file : files)
        if (file.mimeType == QLatin1String("image/png") && !file.bytes.isEmpty()) offer.files.push_back(std::move(file));
    if (offer.link) offer.choices.push_back(Choice::copyLink);
    if (!offer.text.trimmed().isEmpty()) {
        offer.choices.push_back(Choice::copyText);
        offer.choices.push_back(Choice::email);
    }
    if (!offer.files.empty()) offer.choices.push_back(Choice::savePicture);
    return offer;
}

QUrl ShareOffer::mailAddress() const
{
    QUrl address(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Quillmere"));
    query.addQueryItem(QStringLiteral("body"), text);
    address.setQuery(query);
    return address;
}

DesktopShareBackend::DesktopShareBackend() : DesktopShareBackend(Hooks{}) {}

DesktopShareBackend::DesktopShareBackend(Hooks hooks) : _hooks(std::move(hooks))
{
    if (!_hooks.ask) _hooks.ask = [](ShareOffer offer) { return showShareDialog(std::move(offer)); };
    if (!_hooks.copy) _hooks.copy = [](QString text) { return copyWithClipboard(std::move(text)); };
    if (!_hooks.openMail) _hooks.openMail = &openMailWithDesktop;
    if (!_hooks.chooseSavePath)
        _hooks.chooseSavePath = [](QString name) { return chooseSavePathWithDialog(std::move(name)); };
    if (!_hooks.tell) _hooks.tell = &tellWithNotice;
}

QCoro::Task<> DesktopShareBackend::shareText(QString text) { return offer(_hooks, ShareOffer::of(std::move(text), {})); }

QCoro::Task<> DesktopShareBackend::shareFiles(std::vector<SharedFile> files, QString text)
{
    return offer(_hooks, ShareOffer::of(std::move(text), std::move(files)));
}

QCoro::Task<> DesktopShareBackend::offer(Hooks hooks, ShareOffer offer)
{
    if (offer.choices.empty()) throw ShareUnavailableError("there is nothing this desktop can do with it");
    auto asked = hooks.ask(offer);
    const std::optional<ShareOffer::Choice> choice = co_await std::move(asked);
    if (!choice) co_return; // closed without a choice: the share was still offered
    switch (*choice) {
    case ShareOffer::Choice::copyLink:
    case ShareOffer::Choice::copyText: {
        const QString copied = *choice == ShareOffer::Choice::copyLink ? offer.link.value_or(offer.text) : offer.text;
        auto copy = hooks.copy(copied);
        co_await std::move(copy);
        hooks.tell(copiedMessage, false);
        break;
    }
    case ShareOffer::Choice::email: {
        const QUrl address = offer.mailAddress();
        if (!hooks.openMail(address)) hooks.tell(noMailMessage, true);
        break;
    }
    case ShareOffer::Choice::savePicture: {
        for (const SharedFile& file : offer.files) {
            auto chosen = hooks.chooseSavePath(file.name);
            const std::optional<QString> path = co_await std::move(chosen);
            if (!path) co_return; // the save dialog was cancelled: nothing written
            if (writeWhole(*path, file.bytes))
                hooks.tell(savedMessage, false);
            else
                hooks.tell(notSavedMessage, true);
        }
        break;
    }
    }
}

QCoro::Task<std::optional<ShareOffer::Choice>> DesktopShareBackend::showShareDialog(ShareOffer offer)
{
    return showDialog<ShareOffer::Choice>([offer](OverlayResult<ShareOffer::Choice> done) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("share-dialog"));
        box->setFixedWidth(kShareDialogWidth);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::m));
        column->setSpacing(px(Space::s));
        auto* title =
            new QMLabel(QStringLiteral("Share"), [](const AppTheme& theme) { return theme.textTheme.titleLarge; }, box);
        title->setObjectName(QStringLiteral("share-title"));
        column->addWidget(title);
        if (!offer.text.trimmed().isEmpty()) {
            auto* preview = new QMLabel(offer.text, secondaryTextStyle([](const AppTheme& theme) {
                                            return theme.textTheme.bodySmall;
                                        }),
                                        box);
            preview->setObjectName(QStringLiteral("share-preview"));
            preview->setWordWrap(true);
            preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * kShareDialogPreviewLines);
            column->addWidget(preview);
        }
        for (ShareOffer::Choice choice : offer.choices) {
            const ShareEntry& entry = shareEntry(choice);
            auto* row = new QMListTile(QMListTile::icon(entry.icon), QString::fromUtf8(entry.label), std::nullopt,
                                       nullptr, [done, choice] { done.finish(choice); }, box);
            row->setObjectName(QString::fromLatin1(entry.key));
            column->addWidget(row);
        }
        auto* cancel = new QMButton(QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text, box);
        cancel->setObjectName(QStringLiteral("share-cancel"));
        column->addWidget(cancel, 0, Qt::AlignRight);
        return box;
    });
}

} // namespace qm
