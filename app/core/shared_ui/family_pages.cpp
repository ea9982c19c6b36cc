#include "app/core/shared_ui/family_pages.h"

namespace qm {

namespace {

ScreenPage* familyPage(ScreenPageOptions options, QWidget* parent)
{
    options.names.loading = QStringLiteral("page-spinner");
    return new ScreenPage(QStringLiteral("page"), std::move(options), parent);
}

} // namespace

ScreenPage* libraryPage(ScreenPageOptions options, QWidget* parent)
{
    if (options.maxWidth == kScreenColumnWidth) options.maxWidth = kLibraryColumnWidth;
    options.names.error = QStringLiteral("page-message");
    return familyPage(std::move(options), parent);
}

ScreenPage* directoryPage(ScreenPageOptions options, QWidget* parent)
{
    return familyPage(std::move(options), parent);
}

} // namespace qm
