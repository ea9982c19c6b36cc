// Adding a resource: the rules of sizes, file kinds and web addresses, then the "Add Resource"
// sheet over the demo, opened from the resource list: a link that is not a web address is
// refused and nothing is sent; a link, and a picked PDF in one shot, are created, the sheet closes
// with them and the list reads again; a file that is not a PDF gets the PDF notice; a file above
// the limit is refused. Shots under shots/my_space/.
#include "app/core/navigation/routes.h"
#include "app/core/platform/file_picker_adapter.h"
#include "app/features/my_space/upload/resource_upload_controller.h"
#include "demo_content.h"
#include "my_space_rig.h"
#include "picked_file_source.h"
#include "platform/state/registry.h"
#include "widgets/qm_dropdown.h"

#include <QVariantMap>

namespace {

using qm::ResourceUploadController;

TEST(UploadRules, SizesKindsAndAddresses)
{
    const std::pair<qint64, const char*> sizes[] = {
        {0, "0"}, {1048576 / 4, "0.3"}, {1048576, "1"}, {1048576 * 3 / 2, "1.5"}, {10 * 1048576, "10"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(ResourceUploadController::megabytes(bytes), QString::fromLatin1(text)) << bytes;
    const auto file = [](const char* name, std::optional<QString> mime = std::nullopt) {
        return qm::PickedResourceFile{QString::fromLatin1(name), QByteArray("x"), mime};
    };
    EXPECT_TRUE(ResourceUploadController::isPdf(file("NOTES.PDF")));
    EXPECT_TRUE(ResourceUploadController::isPdf(file("notes", QStringLiteral("Application/PDF"))));
    EXPECT_FALSE(ResourceUploadController::isPdf(file("slides.pptx")));
    EXPECT_TRUE(ResourceUploadController::isConvertible(file("SLIDES.PPTX")));
    EXPECT_FALSE(ResourceUploadController::isConvertible(file("README")));
    EXPECT_FALSE(ResourceUploadController::isConvertible(file("photo.png")));
    const std::pair<const char*, bool> addresses[] = {{"https://example.org/waves", true},
                                                      {"http://example.org", true},
                                                      {" https://example.org/a b ", false},
                                                      {"example.org", false},
                                                      {"ftp://example.org/file", false},
                                                      {"javascript:alert(1)", false},
                                                      {"https://", false},
                                                      {"", false}};
    for (const auto& [text, ok] : addresses)
        EXPECT_EQ(ResourceUploadController::isWebAddress(QString::fromLatin1(text)), ok) << text;
}

TEST(UploadRules, LeavingPastPaperDropsTheExamDetails)
{
    ResourceUploadController c({}, {.spaceId = QStringLiteral("s")});
    c.setSourceType(QStringLiteral("PAST_PAPER"));
    c.examYear.set(2024);
    c.examLabel.set(QStringLiteral("Paper 2"));
    c.setSourceType(QStringLiteral("LECTURE"));
    EXPECT_EQ(c.examYear.peek(), std::nullopt);
    EXPECT_EQ(c.examLabel.peek(), std::nullopt);
}

// Answers the files a test queues, as the dialog would.
class QueuedPicker : public qm::FilePickerAdapter
{
public:
    std::vector<std::optional<qm::PickedResourceFile>> files;
    QCoro::Task<std::optional<qm::PickedResourceFile>> pickFile() override
    {
        std::optional<qm::PickedResourceFile> next;
        if (!files.empty()) {
            next = files.front();
            files.erase(files.begin());
        }
        co_return next;
    }
};

class UploadSheet : public qm::test::MySpaceScreens
{
protected:
    void TearDown() override
    {
        // A sheet still open closes (and its controller leaves the registry) while the registry
        // and the page are still there.
        screen.navigator().overlays()->dismissAll();
        screen.waitUntil([&] { return !screen.find("resource-upload-sheet"); });
        screen.settle();
        MySpaceScreens::TearDown();
    }
    void openSheet()
    {
        signInToMySpace();
        screen.registry().put<qm::FilePickerAdapter>(picker, {}, true);
        ASSERT_TRUE(screen.open(qm::Routes::resourceListPath(
            QStringLiteral("MODULE"), QStringLiteral("ms-mod-animals")),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Animal production")}}));
        ASSERT_TRUE(screen.waitFor("resource-ms-res-animals-paper"));
        ASSERT_TRUE(screen.waitForEnabled("resources-add"));
        ASSERT_TRUE(screen.click("resources-add"));
        ASSERT_TRUE(screen.waitFor("resource-upload-sheet"));
    }
    std::shared_ptr<QueuedPicker> picker = std::make_shared<QueuedPicker>();
};

TEST_F(UploadSheet, ALinkMustBeAWebAddressAndThenIsCreated)
{
    openSheet();
    EXPECT_EQ(screen.text("upload-location"), QStringLiteral("Module: Animal production"));
    myShots(QStringLiteral("upload-sheet"));
    ASSERT_TRUE(screen.click("upload-kind-LINK"));
    ASSERT_TRUE(enter("upload-title", QStringLiteral("Poultry housing")));
    ASSERT_TRUE(enter("upload-url", QStringLiteral("example.org/poultry-housing")));
    ASSERT_TRUE(screen.click("upload-save"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("upload-error") == ResourceUploadController::badLinkMessage; }));
    EXPECT_EQ(asked("POST", "/api/v1/resources"), 0u);
    ASSERT_TRUE(enter("upload-url", QStringLiteral("https://example.org/poultry-housing")));
    const std::size_t readsBefore = asked("GET", "/api/v1/resources/tree");
    ASSERT_TRUE(screen.click("upload-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("resource-upload-sheet"); }));
    const QJsonObject body = lastBody("POST", "/api/v1/resources");
    EXPECT_EQ(body.value("resourceType").toString(), QStringLiteral("LINK"));
    EXPECT_EQ(body.value("url").toString(), QStringLiteral("https://example.org/poultry-housing"));
    EXPECT_EQ(body.value("attachedNodeId").toString(), QStringLiteral("ms-mod-animals"));
    EXPECT_EQ(body.value("spaceId").toString(), QStringLiteral("space-demo-student"));
    EXPECT_TRUE(screen.waitUntil([&] { return asked("GET", "/api/v1/resources/tree") > readsBefore; }));
}

TEST_F(UploadSheet, APickedPdfGoesUpInOneShot)
{
    const std::string pdf = qm::test::makeDemoPdf({{"Esters", "Naming and making esters"}});
    picker->files.push_back(qm::PickedResourceFile{
        QStringLiteral("esters.pdf"), QByteArray::fromStdString(pdf), QStringLiteral("application/pdf")});
    openSheet();
    ASSERT_TRUE(screen.click("upload-save")); // no title: nothing happens
    ASSERT_TRUE(enter("upload-title", QStringLiteral("Esters")));
    ASSERT_TRUE(screen.click("upload-save"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("upload-error") == ResourceUploadController::noFileMessage; }));
    ASSERT_TRUE(screen.click("upload-choose-file"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("upload-file-name") == QStringLiteral("esters.pdf"); }));
    EXPECT_FALSE(screen.find("pdf-notice"));
    ASSERT_TRUE(screen.click("upload-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("resource-upload-sheet"); }));
    EXPECT_EQ(asked("PUT", "/demo-storage/single/:id"), 1u);
    EXPECT_EQ(asked("POST", "/api/v1/resources/:id/complete-upload"), 1u);
    EXPECT_EQ(lastBody("POST", "/api/v1/resources").value("resourceType").toString(), QStringLiteral("FILE"));
}

TEST_F(UploadSheet, ASlideDeckGetsThePdfNoticeThenAnotherFileCanBeChosen)
{
    picker->files.push_back(
        qm::PickedResourceFile{QStringLiteral("week3.pptx"), QByteArray("slides"), std::nullopt});
    picker->files.push_back(qm::PickedResourceFile{QStringLiteral("week3.pdf"), QByteArray("%PDF-1.4"),
                                                                  QStringLiteral("application/pdf")});
    openSheet();
    ASSERT_TRUE(screen.click("upload-choose-file"));
    ASSERT_TRUE(screen.waitFor("pdf-notice"));
    myShots(QStringLiteral("upload-pdf-notice"));
    ASSERT_TRUE(screen.click("dialog-confirm")); // choose another file
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("upload-file-name") == QStringLiteral("week3.pdf"); }));
    EXPECT_FALSE(screen.find("pdf-notice"));
}

// A PDF named `name` that stands on disk, for the picker to hand out.
qm::PickedResourceFile pdfOnDisk(const char* name, std::shared_ptr<qm::test::PickedFileSource> source)
{
    return qm::PickedResourceFile{QString::fromLatin1(name), qm::FileContent(std::move(source)),
                                  QStringLiteral("application/pdf")};
}

// The controller over `picker` alone: no uploads in parts and no resource service, so a request
// would fail the test at once.
std::shared_ptr<ResourceUploadController> pickerOnly(qm::ServiceRegistry& registry,
                                                     std::shared_ptr<qm::FilePickerAdapter> picker)
{
    return registry.put(std::make_shared<ResourceUploadController>(
        ResourceUploadController::Deps{.picker = std::move(picker)},
        ResourceUploadController::Target{.spaceId = QStringLiteral("s")}));
}

TEST(UploadRules, AFileOfAnySizeIsTakenAndACancelledDialogKeepsIt)
{
    auto picker = std::make_shared<QueuedPicker>();
    picker->files.push_back(qm::PickedResourceFile{QStringLiteral("a.pdf"), QByteArray(8, 'x'),
                                                                  QStringLiteral("application/pdf")});
    // 3 GB left on disk: taken, and never read while it is only picked.
    auto large = std::make_shared<qm::test::PickedFileSource>(qint64(3) * 1024 * 1024 * 1024);
    picker->files.push_back(pdfOnDisk("big.pdf", large));
    qm::ServiceRegistry registry;
    auto c = pickerOnly(registry, picker);
    c->launch(c->pickFile());
    QTRY_COMPARE(c->pickedFileName.peek(), std::optional<QString>(QStringLiteral("a.pdf")));
    c->launch(c->pickFile());
    QTRY_COMPARE(c->pickedFileName.peek(), std::optional<QString>(QStringLiteral("big.pdf")));
    EXPECT_EQ(c->error.peek(), std::nullopt);
    EXPECT_EQ(c->status.peek(), qm::ResourceUploadStatus::idle);
    // A cancelled dialog keeps the file.
    c->launch(c->pickFile());
    QTRY_COMPARE(c->status.peek(), qm::ResourceUploadStatus::idle);
    EXPECT_EQ(c->pickedFileName.peek(), std::optional<QString>(QStringLiteral("big.pdf")));
    EXPECT_EQ(large->reads.load(), 0);
}

TEST(UploadRules, InOneShotAFileAboveTheLimitIsRefusedBeforeAnythingIsReadOrSent)
{
    EXPECT_EQ(ResourceUploadController::tooLargeForOneShot(qint64(3) * 1024 * 1024 * 1024),
              QStringLiteral("This file is too large to upload in one piece (3.0 GB; the limit is 200 MB)."));
    EXPECT_EQ(
        ResourceUploadController::tooLargeForOneShot(ResourceUploadController::oneShotLimitBytes + 1048576),
        QStringLiteral("This file is too large to upload in one piece (201 MB; the limit is 200 MB)."));
    auto picker = std::make_shared<QueuedPicker>();
    const qint64 size = ResourceUploadController::oneShotLimitBytes + 1;
    auto large = std::make_shared<qm::test::PickedFileSource>(size);
    picker->files.push_back(pdfOnDisk("lectures.pdf", large));
    qm::ServiceRegistry registry;
    auto c = pickerOnly(registry, picker);
    c->launch(c->pickFile());
    QTRY_VERIFY(c->pickedFileName.peek().has_value());
    c->launch(c->uploadPickedFile(QStringLiteral("Lectures")));
    QTRY_COMPARE(c->status.peek(), qm::ResourceUploadStatus::failed);
    EXPECT_EQ(c->error.peek(), ResourceUploadController::tooLargeForOneShot(size));
    EXPECT_EQ(large->reads.load(), 0);
}

} // namespace

namespace {

TEST_F(UploadSheet, ChangeOpensTheNodePickerAndAChosenLocationIsUsed)
{
    openSheet();
    ASSERT_TRUE(screen.click("upload-change-location"));
    ASSERT_TRUE(screen.waitFor("picker-course"));
    auto* course = screen.find<qm::QMDropdown>("picker-course");
    ASSERT_TRUE(course && course->onChosen);
    ASSERT_TRUE(screen.waitUntil([&] { return course->count() == 3; }));
    course->onChosen(QStringLiteral("ms-course-essay"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find("picker-use") && screen.find("picker-use")->isEnabled(); }));
    ASSERT_TRUE(screen.click("picker-use"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("node-attachment-picker"); }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("upload-location") == QStringLiteral("Course: Essay writing"); }));
    EXPECT_TRUE(screen.find("resource-upload-sheet"));
}

} // namespace
