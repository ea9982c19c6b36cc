#pragma once
// ClipboardAdapter: the one way screens read and write the system clipboard.
//
//   qm::ClipboardAdapter clipboard;
//   co_await clipboard.copy(inviteLink);
//   if (co_await clipboard.hasText()) ...;
//   std::optional<QByteArray> picture = co_await clipboard.pictureBytes();   // PNG
//   QStringList files = co_await clipboard.copiedFiles();                    // local paths
//
// Readings:
//   paste()         the plain text ("text/plain"); none when the clipboard holds no text.
//   hasText()       the clipboard holds plain text that is not empty.
//   pictureBytes()  the picture on the clipboard as encoded bytes (a "image/png" entry as it
//                   is, otherwise the image encoded as PNG); none when there is no picture or
//                   it has no bytes.
//   copiedFiles()   the local paths of files copied to the clipboard (a file manager's copy);
//                   empty when there are none. Addresses that are not local files are left out.
//
// The platform clipboard sits behind mimeData()/setText(): tests derive and override them (or
// use the real clipboard of the offscreen platform). Platform failures pass to the caller.
// Stateless; create one where it is needed. UI thread only.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

namespace qm {

class ClipboardAdapter
{
public:
    ClipboardAdapter() = default;
    virtual ~ClipboardAdapter() = default;

    [[nodiscard]] virtual QCoro::Task<> copy(QString text);
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> paste();
    [[nodiscard]] virtual QCoro::Task<bool> hasText();
    [[nodiscard]] virtual QCoro::Task<std::optional<QByteArray>> pictureBytes();
    [[nodiscard]] virtual QCoro::Task<QStringList> copiedFiles();

    // The readings above for given clipboard contents (null: an empty clipboard).
    static std::optional<QString> textOf(const QMimeData* data);
    static bool hasTextIn(const QMimeData* data);
    static std::optional<QByteArray> pictureOf(const QMimeData* data);
    static QStringList filesOf(const QMimeData* data);

protected:
    // The clipboard's current contents (QGuiApplication's clipboard); may be null.
    virtual const QMimeData* mimeData() const;
    // Puts plain text on the clipboard.
    virtual void setText(const QString& text);
};

} // namespace qm
