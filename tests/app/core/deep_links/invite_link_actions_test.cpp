// Invite-link actions: the shared message, the clipboard fall-back where nothing can share, and
// the copy action with its notice.
#include "app/core/deep_links/invite_link_actions.h"

#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/share_service.h"

#include "qt_printers.h"
#include "task_probe.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using qm::InviteLinkActions;
using qm::testing::spinUntil;
using qm::testing::watch;

class RecordingClipboard : public qm::ClipboardAdapter
{
public:
    QStringList copied;
    bool fails = false;

protected:
    void setText(const QString& text) override
    {
        if (fails) throw std::runtime_error("clipboard busy");
        copied.append(text);
    }
};

class RecordingBackend : public qm::ShareBackend
{
public:
    bool available = true;
    QStringList shared;

    QCoro::Task<> shareText(QString text) override
    {
        if (!available) throw qm::ShareUnavailableError("no share sheet");
        shared.append(text);
        co_return;
    }
    QCoro::Task<> shareFiles(std::vector<qm::SharedFile>, QString) override { co_return; }
};

class InviteLinkActionsTest : public ::testing::Test
{
protected:
    InviteLinkActions actions()
    {
        return InviteLinkActions(clipboard, std::make_shared<qm::ShareService>(backend),
                                 [this](const QString& message) { notices.append(message); });
    }

    template <class T>
    void run(QCoro::Task<T> task)
    {
        auto probe = watch(std::move(task));
        ASSERT_TRUE(spinUntil([probe] { return probe->done; }));
        failed = probe->failed();
    }

    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    QStringList notices;
    bool failed = false;
};

TEST(InviteShareMessage, NamesTheSpaceWhenThereIsOne)
{
    const QString link = QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq");
    EXPECT_EQ(qm::inviteShareMessage(QStringLiteral("  Chemistry 101 "), link),
                                     QStringLiteral("Join Chemistry 101 on Quillmere: ") + link);
    EXPECT_EQ(qm::inviteShareMessage(QStringLiteral("   "), link),
                                     QStringLiteral("Join me on Quillmere: ") + link);
    EXPECT_EQ(qm::inviteShareMessage(std::nullopt, link), QStringLiteral("Join me on Quillmere: ") + link);
}

TEST_F(InviteLinkActionsTest, SharingSendsTheMessageAndCopiesNothing)
{
    const QString link = QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq");
    run(actions().share(link, QStringLiteral("Physics")));
    EXPECT_FALSE(failed);
    EXPECT_EQ(backend->shared, QStringList{QStringLiteral("Join Physics on Quillmere: ") + link});
    EXPECT_TRUE(clipboard->copied.isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(InviteLinkActionsTest, WithoutASharingFacilityTheLinkItselfIsCopied)
{
    backend->available = false;
    const QString link = QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq");
    run(actions().share(link, QStringLiteral("Physics")));
    EXPECT_FALSE(failed);
    EXPECT_EQ(clipboard->copied, QStringList{link});
    EXPECT_EQ(notices, QStringList{QStringLiteral("Sharing isn't available here, so the link was copied.")});
}

TEST_F(InviteLinkActionsTest, CopyLinkCopiesAndSaysSo)
{
    const QString link = QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq");
    run(actions().copyLink(link));
    EXPECT_EQ(clipboard->copied, QStringList{link});
    EXPECT_EQ(notices, QStringList{QStringLiteral("Invite link copied")});
}

TEST_F(InviteLinkActionsTest, AFailedCopyShowsNoNoticeAndReachesTheCaller)
{
    clipboard->fails = true;
    run(actions().copyLink(QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq")));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
