// The platform adapters: which addresses open, what the clipboard readings give, the type of a
// picked file, and sharing text or a picture of a widget.
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/file_picker_adapter.h"
#include "app/core/platform/share_service.h"
#include "app/core/platform/system_share_sheet.h"
#include "app/core/platform/url_launcher_adapter.h"

#include "http_test_support.h"
#include "log_capture.h"
#include "qt_printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qm::testing::finish;

// --- Web addresses ---

class RecordingLauncher : public qm::UrlLauncherAdapter
{
public:
    QList<QUrl> launched;
    bool answer = true;

protected:
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return answer;
    }
};

TEST(UrlLauncherAdapterTest, OpensOnlyWebAndMailAddresses)
{
    struct Case
    {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://quillmere.test/invite/abc?x=1", true},
        {"http://quillmere.test", true},
        {"HTTPS://quillmere.test/a", true},
        {"mailto:help@quillmere.test", true},
        {"  https://quillmere.test/padded  ", true},
        {"", false},
        {"not an address", false},
        {"quillmere.test/path", false},
        {"/home/feed", false},
        {"https://", false},
        {"http:///path-only", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://quillmere.test/file", false},
        {"smb://server/share", false},
        {"quillmere://home", false},
        {"data:text/html,hi", false},
        {"https://exa mple.test", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        RecordingLauncher launcher;
        auto opened = finish(launcher.openExternal(QString::fromLatin1(c.address)));
        ASSERT_TRUE(opened->succeeded());
        EXPECT_EQ(*opened->value, c.opens);
        // A refused text never reaches the platform.
        EXPECT_EQ(launcher.launched.size(), c.opens ? 1 : 0);
    }
}

TEST(UrlLauncherAdapterTest, AnswersWhetherThePlatformOpenedIt)
{
    RecordingLauncher launcher;
    launcher.answer = false;
    auto opened = finish(launcher.openExternal(QStringLiteral("https://quillmere.test/wallet/checkout")));
    EXPECT_EQ(*opened->value, false);
    ASSERT_EQ(launcher.launched.size(), 1);
    EXPECT_EQ(launcher.launched.front(), QUrl(QStringLiteral("https://quillmere.test/wallet/checkout")));
}

// --- Clipboard ---

QByteArray adapterPngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(ClipboardAdapterTest, TextReadings)
{
    EXPECT_EQ(qm::ClipboardAdapter::textOf(nullptr), std::nullopt);
    EXPECT_FALSE(qm::ClipboardAdapter::hasTextIn(nullptr));

    QMimeData empty;
    empty.setText(QString());
    EXPECT_FALSE(qm::ClipboardAdapter::hasTextIn(&empty));

    QMimeData pictureOnly;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    pictureOnly.setImageData(image);
    EXPECT_FALSE(qm::ClipboardAdapter::hasTextIn(&pictureOnly));
    EXPECT_EQ(qm::ClipboardAdapter::textOf(&pictureOnly), std::nullopt);

    // Copied files are no text, though QMimeData would read their addresses as such.
    QMimeData copiedFiles;
    copiedFiles.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/holiday.png"))});
    EXPECT_FALSE(qm::ClipboardAdapter::hasTextIn(&copiedFiles));
    EXPECT_EQ(qm::ClipboardAdapter::textOf(&copiedFiles), std::nullopt);

    QMimeData text;
    text.setText(QStringLiteral("QM-7F3K"));
    EXPECT_TRUE(qm::ClipboardAdapter::hasTextIn(&text));
    EXPECT_EQ(qm::ClipboardAdapter::textOf(&text), QStringLiteral("QM-7F3K"));
}

TEST(ClipboardAdapterTest, PictureAndFileReadings)
{
    QMimeData zeroLength;
    zeroLength.setData(QStringLiteral("image/png"), QByteArray());
    EXPECT_EQ(qm::ClipboardAdapter::pictureOf(&zeroLength), std::nullopt);
    EXPECT_EQ(qm::ClipboardAdapter::pictureOf(nullptr), std::nullopt);

    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QByteArray png = adapterPngOf(image);
    QMimeData encoded;
    encoded.setData(QStringLiteral("image/png"), png);
    EXPECT_EQ(qm::ClipboardAdapter::pictureOf(&encoded), png);

    QMimeData decoded;
    decoded.setImageData(image);
    const auto bytes = qm::ClipboardAdapter::pictureOf(&decoded);
    ASSERT_TRUE(bytes.has_value());
    const QImage back = QImage::fromData(*bytes, "PNG");
    EXPECT_EQ(back.size(), QSize(5, 3));

    QMimeData noFiles;
    noFiles.setText(QStringLiteral("/tmp/a.png"));
    EXPECT_TRUE(qm::ClipboardAdapter::filesOf(&noFiles).isEmpty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.png")),
                                       QUrl(QStringLiteral("https://quillmere.test/two.png")),
                                            QUrl::fromLocalFile(QStringLiteral("/tmp/three.jpg"))});
    EXPECT_EQ(qm::ClipboardAdapter::filesOf(&files),
              (QStringList{QStringLiteral("/tmp/one.png"), QStringLiteral("/tmp/three.jpg")}));
}

TEST(ClipboardAdapterTest, CopyAndPasteThroughTheSystemClipboard)
{
    qm::ClipboardAdapter clipboard;
    ASSERT_TRUE(finish(clipboard.copy(QStringLiteral("https://quillmere.test/invite/abc")))->succeeded());
    EXPECT_EQ(*finish(clipboard.paste())->value, QStringLiteral("https://quillmere.test/invite/abc"));
    EXPECT_TRUE(*finish(clipboard.hasText())->value);
    EXPECT_TRUE(finish(clipboard.copiedFiles())->value->isEmpty());
    ASSERT_TRUE(finish(clipboard.copy(QString()))->succeeded());
    EXPECT_FALSE(*finish(clipboard.hasText())->value);
}

// --- File picker ---

TEST(FilePickerAdapterTest, TypeComesFromTheLowerCasedEnding)
{
    struct Case
    {
        const char* name;
        const char* type; // nullptr: none
    };
    const Case cases[] = {
        {"notes.PDF", "application/pdf"},
        {"Lecture 3.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"old.ppt", "application/vnd.ms-powerpoint"},
        {"essay.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"essay.doc", "application/msword"},
        {"slides.odp", "application/vnd.oasis.opendocument.presentation"},
        {"essay.odt", "application/vnd.oasis.opendocument.text"},
        {"diagram.png", "image/png"},
        {"photo.JPG", "image/jpeg"},
        {"photo.jpeg", "image/jpeg"},
        {"README.md", "text/markdown"},
        {"list.txt", "text/plain"},
        {"Makefile", nullptr},
        {"archive.zip", nullptr},
        {"pdf", nullptr},
        {"notes.pdf.exe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto type = qm::FilePickerAdapter::mimeTypeFor(QString::fromLatin1(c.name));
        if (c.type)
            EXPECT_EQ(type, QString::fromLatin1(c.type));
        else
            EXPECT_EQ(type, std::nullopt);
    }
}

class ScriptedPicker : public qm::FilePickerAdapter
{
public:
    std::optional<QString> chosen;

protected:
    QCoro::Task<std::optional<QString>> choosePath() override { co_return chosen; }
};

TEST(FilePickerAdapterTest, LeavesTheChosenFileOnDiskReadsItInPiecesOrGivesNoneOnCancel)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Week 1.PDF"));
    const QByteArray bytes = QByteArray("%PDF-1.4\n") + QByteArray(70000, 'x') + QByteArray("%%EOF");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ScriptedPicker picker;
    EXPECT_EQ(*finish(picker.pickFile())->value, std::nullopt);

    picker.chosen = path;
    auto picked = finish(picker.pickFile());
    ASSERT_TRUE(picked->succeeded());
    ASSERT_TRUE(picked->value->has_value());
    const qm::PickedResourceFile file = **picked->value;
    EXPECT_EQ(file.name, QStringLiteral("Week 1.PDF"));
    EXPECT_EQ(file.mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(file.content.size(), bytes.size());
    EXPECT_FALSE(file.content.held());
    EXPECT_EQ(file.content.path(), path);
    // Pieces are read when asked for; a piece past the end is cut at it.
    EXPECT_EQ(*finish(file.content.read(0, 9))->value, QByteArray("%PDF-1.4\n"));
    EXPECT_EQ(*finish(file.content.read(bytes.size() - 5, 100))->value, QByteArray("%%EOF"));
    EXPECT_EQ(*finish(file.content.read(0, bytes.size()))->value, bytes);
    // A file cut short after it was chosen fails the read, naming it.
    ASSERT_TRUE(QFile::resize(path, 100));
    auto shortened = finish(file.content.read(50, 1000));
    ASSERT_TRUE(shortened->failed());
    const auto readError = shortened->errorAs<qm::FileReadError>();
    ASSERT_TRUE(readError.has_value());
    EXPECT_NE(std::string(readError->what()).find("Week 1.PDF"), std::string::npos);

    picker.chosen = folder.filePath(QStringLiteral("gone.txt"));
    auto missing = finish(picker.pickFile());
    ASSERT_TRUE(missing->failed());
    EXPECT_TRUE(missing->errorAs<qm::FilePickError>().has_value());
}

// --- Sharing ---

class RecordingShareBackend : public qm::ShareBackend
{
public:
    QStringList texts;
    std::vector<qm::SharedFile> files;
    QString filesText;
    bool unavailable = false;

    QCoro::Task<> shareText(QString text) override
    {
        if (unavailable) throw qm::ShareUnavailableError("no share sheet");
        texts.append(text);
        co_return;
    }
    QCoro::Task<> shareFiles(std::vector<qm::SharedFile> offered, QString text) override
    {
        if (unavailable) throw qm::ShareUnavailableError("no share sheet");
        files = std::move(offered);
        filesText = text;
        co_return;
    }
};

TEST(ShareServiceTest, SharesTextAndAnswersFalseWhenUnavailable)
{
    auto backend = std::make_shared<RecordingShareBackend>();
    qm::ShareService share(backend);
    EXPECT_TRUE(*finish(share.shareText(QStringLiteral("I scored 9/10")))->value);
    EXPECT_EQ(backend->texts, QStringList{QStringLiteral("I scored 9/10")});

    backend->unavailable = true;
    qm::testing::LogCapture log;
    EXPECT_FALSE(*finish(share.shareText(QStringLiteral("again")))->value);
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("ShareService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("Text share unavailable")));

    // Without a default backend installed (start-up installs the desktop's), sharing is unavailable.
    qm::ShareService plain;
    EXPECT_FALSE(*finish(plain.shareText(QStringLiteral("x")))->value);
}

TEST(ShareServiceTest, SharesAShownWidgetAsAPngAtThreeTimesItsSize)
{
    auto backend = std::make_shared<RecordingShareBackend>();
    qm::ShareService share(backend);
    QWidget card;
    card.resize(40, 20);
    card.setAutoFillBackground(true);

    {
        // Not shown: nothing to capture, and nothing logged.
        qm::testing::LogCapture log;
        EXPECT_FALSE(*finish(share.shareBoundaryAsImage(&card, QStringLiteral("caption")))->value);
        EXPECT_FALSE(*finish(share.shareBoundaryAsImage(nullptr, QStringLiteral("caption")))->value);
        EXPECT_TRUE(log.texts(QtWarningMsg, QStringLiteral("ShareService")).isEmpty());
        EXPECT_TRUE(backend->files.empty());
    }

    card.show();
    EXPECT_TRUE(*finish(share.shareBoundaryAsImage(&card, QStringLiteral("caption")))->value);
    ASSERT_EQ(backend->files.size(), 1u);
    EXPECT_EQ(backend->files.front().name, QStringLiteral("quillmere-result.png"));
    EXPECT_EQ(backend->files.front().mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(backend->filesText, QStringLiteral("caption"));
    const QImage picture = QImage::fromData(backend->files.front().bytes, "PNG");
    EXPECT_EQ(picture.size(), QSize(120, 60));

    backend->unavailable = true;
    qm::testing::LogCapture log;
    EXPECT_FALSE(*finish(share.shareBoundaryAsImage(&card, QStringLiteral("caption")))->value);
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("ShareService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(
        QStringLiteral("Image share unavailable; caller should fall back to text")));
}

// --- The system share sheet ---

// The sheet's table: the requests it was asked to show, and whether it opens.
struct RecordedSheet
{
    std::vector<qm::ShareSheetRequest> shown;
    bool opens = true;

    qm::ShareSheetFunctions table()
    {
        return {.show = [this](const qm::ShareSheetRequest& request) {
            shown.push_back(request);
            return opens;
        }};
    }
};

TEST(SystemShareSheetTest, HandsTextAndWrittenFilesToTheSheetElseTheFallback)
{
    QTemporaryDir folder;
    const QByteArray png("\x89PNG picture");
    const std::vector<qm::SharedFile> picture{
        {QStringLiteral("quillmere-result.png"), png, QStringLiteral("image/png")}};
    const QString written = QDir::toNativeSeparators(folder.filePath(QStringLiteral("quillmere-result.png")));
    struct Case
    {
        const char* name;
        bool hasTable;
        bool opens;
        std::uintptr_t window;
        bool withPicture;
        bool sheetShows; // the sheet was asked
        bool fallsBack;  // the fallback got the share
    };
    const Case cases[] = {
        {"text to the sheet", true, true, 42, false, true, false},
        {"picture to the sheet", true, true, 42, true, true, false},
        {"the sheet does not open", true, false, 42, true, true, true},
        {"no window", true, true, 0, false, false, true},
        {"no sheet on this system", false, true, 42, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSheet sheet;
        sheet.opens = c.opens;
        auto fallback = std::make_shared<RecordingShareBackend>();
        qm::SystemShareSheetBackend backend(
            c.hasTable ? sheet.table() : qm::ShareSheetFunctions{}, fallback,
            {.window = [&] { return c.window; }, .folder = [&] { return folder.path(); }});
        const QString text = QStringLiteral("I scored 9/10 on Quillmere");
        auto shared =
            c.withPicture ? finish(backend.shareFiles(picture, text)) : finish(backend.shareText(text));
        EXPECT_TRUE(shared->succeeded());
        ASSERT_EQ(sheet.shown.size(), c.sheetShows ? 1u : 0u);
        if (c.sheetShows) {
            const qm::ShareSheetRequest& request = sheet.shown.front();
            EXPECT_EQ(request.window, c.window);
            EXPECT_EQ(request.title, QStringLiteral("Quillmere"));
            EXPECT_EQ(request.text, text);
            EXPECT_EQ(request.filePaths, c.withPicture ? QStringList{written} : QStringList{});
        }
        if (c.fallsBack && c.withPicture) {
            ASSERT_EQ(fallback->files.size(), 1u);
            EXPECT_EQ(fallback->files.front().bytes, png);
            EXPECT_EQ(fallback->filesText, text);
        } else if (c.fallsBack) {
            EXPECT_EQ(fallback->texts, QStringList{text});
        } else {
            EXPECT_TRUE(fallback->texts.isEmpty());
            EXPECT_TRUE(fallback->files.empty());
        }
    }
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
}

TEST(SystemShareSheetTest, WritesAFileOnlyUnderItsOwnNameInTheFolder)
{
    QTemporaryDir folder;
    const QString inside = folder.filePath(QStringLiteral("inside"));
    ASSERT_TRUE(QDir().mkpath(inside));
    const auto request = qm::SystemShareSheetBackend::requestFor(
        7, QStringLiteral("t"),
                          {{QStringLiteral("../escape.png"), QByteArray("x"), QStringLiteral("image/png")}},
                           inside);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->filePaths,
              QStringList{QDir::toNativeSeparators(QDir(inside).filePath(QStringLiteral("escape.png")))});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("escape.png"))));
    // A file that cannot be written gives no request, so the fallback takes the share.
    EXPECT_FALSE(qm::SystemShareSheetBackend::requestFor(
        7, QStringLiteral("t"), {{QStringLiteral(".."), QByteArray("x"), QString()}}, inside));
    EXPECT_FALSE(qm::SystemShareSheetBackend::requestFor(
        7, QStringLiteral("t"), {{QStringLiteral("a.png"), QByteArray("x"), QString()}},
                                 folder.filePath(QStringLiteral("missing"))));
}

TEST(SystemShareSheetTest, ThisBuildKeepsTheShareDialogWhereThereIsNoSystemSheet)
{
    auto fallback = std::make_shared<RecordingShareBackend>();
    const std::shared_ptr<qm::ShareBackend> chosen = qm::systemShareSheetOr(fallback);
#if defined(Q_OS_WIN)
    EXPECT_NE(chosen, fallback);
#else
    EXPECT_EQ(chosen, fallback);
#endif
}

} // namespace
