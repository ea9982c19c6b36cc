// The desktop's share facility: what the share dialog offers for a text, a link and a picture,
// what each choice does (the clipboard, the mail program, a saved file), and that closing the
// dialog, or the save dialog, does nothing and still counts as shared.
#include "app/core/widgets/share_dialog.h"
#include "platform/state/overlays.h"

#include "qt_printers.h"
#include "task_probe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Choice = qm::ShareOffer::Choice;
using qm::testing::spinUntil;

// Runs a task to its end on the event loop.
template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> finish(QCoro::Task<T> task)
{
    auto probe = qm::testing::watch(std::move(task));
    spinUntil([probe] { return probe->done; });
    return probe;
}

const QString kInvite = QStringLiteral("Join Biology 101 on Quillmere: https://join.example.com/c/bio-101");

qm::SharedFile resultPicture()
{
    return qm::SharedFile{qm::ShareService::imageFileName, QByteArray("\x89PNG\r\n\x1a\n-picture-"),
                          QStringLiteral("image/png")};
}

TEST(ShareOffer, OffersWhatApplies)
{
    struct Case
    {
        const char* what;
        QString text;
        std::vector<qm::SharedFile> files;
        std::vector<Choice> choices;
        std::optional<QString> link;
    };
    const std::vector<Case> cases{
        {"a text", QStringLiteral("I scored 9/10 in Cells and energy"), {}, {Choice::copyText, Choice::email}, {}},
        {"an invite", kInvite, {}, {Choice::copyLink, Choice::copyText, Choice::email},
         QStringLiteral("https://join.example.com/c/bio-101")},
        {"a result card", QStringLiteral("I scored 9/10"), {resultPicture()},
         {Choice::copyText, Choice::email, Choice::savePicture}, {}},
        {"nothing", QStringLiteral("  "), {}, {}, {}},
    };
    for (const Case& c : cases) {
        const qm::ShareOffer offer = qm::ShareOffer::of(c.text, c.files);
        EXPECT_EQ(offer.choices, c.choices) << c.what;
        EXPECT_EQ(offer.link, c.link) << c.what;
    }
    const QUrl mail = qm::ShareOffer::of(QStringLiteral("Maths & more: https://x.example/a?b=1&c=2"), {}).mailAddress();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(mail.path().isEmpty()) << "no recipient: the person picks one";
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject")), QStringLiteral("Quillmere"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Maths & more: https://x.example/a?b=1&c=2"));
}

// The desktop as the test answers it.
struct FakeDesktop
{
    std::optional<Choice> choice;
    std::optional<QString> savePath;
    bool mailOpens = true;
    int asked = 0;
    QStringList copied;
    QList<QUrl> mails;
    QStringList savesOffered;
    QStringList told;

    qm::DesktopShareBackend::Hooks hooks()
    {
        qm::DesktopShareBackend::Hooks h;
        h.ask = [this](qm::ShareOffer) {
            ++asked;
            return answer(choice);
        };
        h.copy = [this](QString text) {
            copied << text;
            return done();
        };
        h.openMail = [this](const QUrl& url) {
            mails << url;
            return mailOpens;
        };
        h.chooseSavePath = [this](QString name) {
            savesOffered << name;
            return answer(savePath);
        };
        h.tell = [this](const QString& message, bool) { told << message; };
        return h;
    }

    template <class T>
    static QCoro::Task<std::optional<T>> answer(std::optional<T> value)
    {
        co_return value;
    }
    static QCoro::Task<> done() { co_return; }
};

TEST(DesktopShare, EachChoiceDoesItsPartAndClosingDoesNothing)
{
    QTemporaryDir folder;
    FakeDesktop desktop;
    qm::ShareService share(std::make_shared<qm::DesktopShareBackend>(desktop.hooks()));

    desktop.choice = Choice::copyLink;
    EXPECT_TRUE(*finish(share.shareText(kInvite))->value);
    EXPECT_EQ(desktop.copied, QStringList{QStringLiteral("https://join.example.com/c/bio-101")});
    desktop.choice = Choice::copyText;
    EXPECT_TRUE(*finish(share.shareText(kInvite))->value);
    EXPECT_EQ(desktop.copied.last(), kInvite);
    EXPECT_EQ(desktop.told, (QStringList{qm::DesktopShareBackend::copiedMessage, qm::DesktopShareBackend::copiedMessage}));

    desktop.told.clear();
    desktop.choice = Choice::email;
    EXPECT_TRUE(*finish(share.shareText(kInvite))->value);
    ASSERT_EQ(desktop.mails.size(), 1);
    EXPECT_EQ(QUrlQuery(desktop.mails.front()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), kInvite);
    EXPECT_TRUE(desktop.told.isEmpty());
    desktop.mailOpens = false;
    EXPECT_TRUE(*finish(share.shareText(kInvite))->value);
    EXPECT_EQ(desktop.told, QStringList{qm::DesktopShareBackend::noMailMessage});

    // The result card: its picture saved where the person said.
    desktop.told.clear();
    QWidget card;
    card.resize(40, 20);
    card.setAutoFillBackground(true);
    card.show();
    desktop.choice = Choice::savePicture;
    desktop.savePath = folder.filePath(QStringLiteral("mine.png"));
    EXPECT_TRUE(*finish(share.shareBoundaryAsImage(&card, QStringLiteral("I scored 9/10")))->value);
    EXPECT_EQ(desktop.savesOffered, QStringList{qm::ShareService::imageFileName});
    QFile saved(*desktop.savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("\x89PNG"));
    EXPECT_EQ(desktop.told, QStringList{qm::DesktopShareBackend::savedMessage});

    // Closing the save dialog, or the share dialog, does nothing; the share was still offered.
    desktop.told.clear();
    desktop.copied.clear();
    desktop.mails.clear();
    desktop.savePath = std::nullopt;
    EXPECT_TRUE(*finish(share.shareBoundaryAsImage(&card, QStringLiteral("again")))->value);
    desktop.choice = std::nullopt;
    EXPECT_TRUE(*finish(share.shareText(kInvite))->value);
    EXPECT_TRUE(desktop.copied.isEmpty());
    EXPECT_TRUE(desktop.mails.isEmpty());
    EXPECT_TRUE(desktop.told.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("mine.png")});

    // With nothing to offer, sharing is unavailable and the dialog never opens.
    const int asked = desktop.asked;
    EXPECT_FALSE(*finish(share.shareText(QStringLiteral(" ")))->value);
    EXPECT_EQ(desktop.asked, asked);
}

// The in-window dialog itself: its entries, a choice, and Cancel.
class ShareDialogOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _window.resize(900, 700);
        _page = new QWidget(&_window);
        _page->resize(_window.size());
        _layer = std::make_unique<qm::OverlayLayer>(&_window, _page);
        qm::OverlayLayer::setCurrent(_layer.get());
        _window.show();
        QApplication::setActiveWindow(&_window);
    }
    void TearDown() override
    {
        _layer->dismissAll();
        qm::OverlayLayer::setCurrent(nullptr);
    }
    // The shown widget of that name (a closed dialog's widgets wait for their deletion hidden).
    QWidget* shownNow(const char* name)
    {
        for (QWidget* widget : _window.findChildren<QWidget*>(QString::fromLatin1(name)))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    QWidget* shown(const char* name)
    {
        QWidget* found = nullptr;
        spinUntil([&] { return (found = shownNow(name)) != nullptr; });
        return found;
    }

    QWidget _window;
    QWidget* _page = nullptr;
    std::unique_ptr<qm::OverlayLayer> _layer;
};

TEST_F(ShareDialogOnScreen, ShowsTheOfferAndAnswersTheChoiceOrNothing)
{
    auto chosen = qm::testing::watch(qm::DesktopShareBackend::showShareDialog(qm::ShareOffer::of(kInvite, {resultPicture()})));
    ASSERT_TRUE(shown("share-dialog"));
    for (const char* entry : {"share-copy-link", "share-copy-text", "share-email", "share-save-picture"})
        EXPECT_TRUE(shown(entry)) << entry;
    QTest::mouseClick(shown("share-email"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return chosen->done; }));
    EXPECT_EQ(*chosen->value, std::optional<Choice>(Choice::email));

    auto cancelled = qm::testing::watch(qm::DesktopShareBackend::showShareDialog(qm::ShareOffer::of(QStringLiteral("9/10"), {})));
    ASSERT_TRUE(shown("share-dialog"));
    EXPECT_FALSE(shownNow("share-copy-link")) << "no link to copy";
    QTest::mouseClick(shown("share-cancel"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return cancelled->done; }));
    EXPECT_EQ(*cancelled->value, std::nullopt);
}

} // namespace
