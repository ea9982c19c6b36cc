#pragma once
// The desktop's share facility behind ShareService: a dialog of what this desktop can do with
// what is shared, since a desktop has no share sheet of its own.
//
//   qm::ShareService::installDefaultBackend([] { return std::make_shared<qm::DesktopShareBackend>(); });
//   co_await qm::ShareService().shareText(u"Join Biology 101 on Quillmere: https://…"_s);
//
// The dialog ("Share", key "share-dialog") offers, each where it applies:
//   "Copy link"       (key "share-copy-link")    the first web address in the text
//   "Copy text"       (key "share-copy-text")    the whole text
//   "Send by email"   (key "share-email")        a new message in the desktop's mail program
//                                                (a mailto: address with the text as its body)
//   "Save picture"    (key "share-save-picture") each shared PNG, to a file the person picks,
//                                                named "quillmere-result.png" at first
// and "Cancel" (key "share-cancel"). Choosing one does it and closes the dialog with a notice
// ("Copied", "Saved", or why it could not); Cancel, Escape or a click beside it close it
// without doing anything. Either way the share counts as offered (ShareService answers true).
// The desktop pieces (the dialog's answer, the clipboard, the mail program, the save dialog,
// the file write) are Hooks, so tests answer them. UI thread only.
#include "app/core/platform/share_service.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// What the share dialog offers for one share.
struct ShareOffer
{
    enum class Choice { copyLink, copyText, email, savePicture };

    QString text;
    std::optional<QString> link;   // the first web address in the text
    std::vector<SharedFile> files; // the pictures to save
    std::vector<Choice> choices;   // in the order shown

    static ShareOffer of(QString text, std::vector<SharedFile> files);
    // The mailto: address that starts the e-mail.
    QUrl mailAddress() const;
};

class DesktopShareBackend : public ShareBackend
{
public:
    struct Hooks
    {
        // Shows the dialog; the chosen entry, or none when closed without one. None: the
        // in-window dialog.
        std::function<QCoro::Task<std::optional<ShareOffer::Choice>>(ShareOffer)> ask;
        // Puts text on the clipboard. None: ClipboardAdapter.
        std::function<QCoro::Task<>(QString)> copy;
        // Opens a mailto: address; false when the desktop could not. None: QDesktopServices.
        std::function<bool(const QUrl&)> openMail;
        // Asks where to save a picture (suggested name given); none when cancelled. None: the
        // desktop's save dialog in the pictures folder.
        std::function<QCoro::Task<std::optional<QString>>(QString)> chooseSavePath;
        // Says how it went ("Copied", "Saved", ...). None: a notice of the window.
        std::function<void(const QString& message, bool failed)> tell;
    };

    static inline const QString copiedMessage = QStringLiteral("Copied");
    static inline const QString savedMessage = QStringLiteral("Saved");
    static inline const QString noMailMessage =
        QStringLiteral("No email program opened. Copy the text and paste it into a message instead.");
    static inline const QString notSavedMessage = QStringLiteral("The picture could not be saved.");

    DesktopShareBackend();
    explicit DesktopShareBackend(Hooks hooks);

    [[nodiscard]] QCoro::Task<> shareText(QString text) override;
    [[nodiscard]] QCoro::Task<> shareFiles(std::vector<SharedFile> files, QString text) override;

    // The in-window dialog for `offer`.
    [[nodiscard]] static QCoro::Task<std::optional<ShareOffer::Choice>> showShareDialog(ShareOffer offer);

private:
    [[nodiscard]] static QCoro::Task<> offer(Hooks hooks, ShareOffer offer);

    Hooks _hooks;
};

} // namespace qm
