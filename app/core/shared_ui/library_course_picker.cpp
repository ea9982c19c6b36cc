#include "app/core/shared_ui/library_course_picker.h"

#include "app/core/library_admin/library_admin_service.h"

namespace qm {

namespace {

const QString kDetailJoin = QStringLiteral("  \u00b7  ");

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
listOver(std::shared_ptr<LibraryAdminService> library, QString query)
{
    const QString trimmed = query.trimmed();
    auto asked = library->listCourses(kLibraryPickerPageSize,
                                      trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    co_return co_await std::move(asked);
}

QCoro::Task<IdPickerPage> coursePage(LibraryCourseLister search, QString query)
{
    auto asked = search(query);
    const qm::api::ApiV1AdminLibraryCoursesGet200Response answer = co_await std::move(asked);
    IdPickerPage page;
    for (const auto& course : answer.items.value_or(std::vector<qm::api::LibraryCourseSummaryDto>{}))
        page.items.push_back(libraryCourseItem(course));
    page.total = answer.totalElements.value_or(qint64(page.items.size()));
    co_return page;
}

QCoro::Task<IdPickerPage> catalogPage(LibraryCourseLister search, QString query)
{
    auto asked = search(query);
    const qm::api::ApiV1AdminLibraryCoursesGet200Response answer = co_await std::move(asked);
    IdPickerPage page;
    QSet<QString> seen;
    for (const auto& course : answer.items.value_or(std::vector<qm::api::LibraryCourseSummaryDto>{})) {
        if (!course.librarySpaceId || seen.contains(*course.librarySpaceId)) continue;
        seen.insert(*course.librarySpaceId);
        IdPickerItem item = libraryCourseItem(course);
        item.id = *course.librarySpaceId;
        page.items.push_back(std::move(item));
    }
    page.total = answer.totalElements.value_or(qint64(page.items.size()));
    co_return page;
}

} // namespace

LibraryCourseLister libraryCourseLister(std::shared_ptr<LibraryAdminService> library)
{
    return [library](QString query) { return listOver(library, std::move(query)); };
}

IdPageSearch libraryCourseSearch(LibraryCourseLister search)
{
    return [search](QString query) { return coursePage(search, std::move(query)); };
}

IdPageSearch libraryCatalogSearch(LibraryCourseLister search)
{
    return [search](QString query) { return catalogPage(search, std::move(query)); };
}

IdPickerItem libraryCourseItem(const qm::api::LibraryCourseSummaryDto& course)
{
    IdPickerItem item;
    item.id = course.libraryCourseId.value_or(QString());
    item.label = course.title.value_or(QStringLiteral("Untitled"));
    QStringList parts;
    const QString code = course.code.value_or(QString()).trimmed();
    if (!code.isEmpty()) parts << code;
    if (course.disciplinePaths && !course.disciplinePaths->empty()) {
        QStringList paths;
        for (const QString& path : *course.disciplinePaths)
            paths << path;
        parts << paths.join(kDetailJoin);
    } else if (course.description && !course.description->trimmed().isEmpty()) {
        parts << *course.description;
    }
    if (!parts.isEmpty()) item.detail = parts.join(kDetailJoin);
    return item;
}

QCoro::Task<std::optional<IdPickerItem>>
showLibraryCoursePicker(QString title, QString emptyText, IdPageSearch search, QSet<QString> excludeIds)
{
    IdSearchRequest request;
    request.title = std::move(title);
    request.searchHint = QStringLiteral("Title or code, e.g. \"PIO 203\"");
    request.emptyText = std::move(emptyText);
    request.noMatchText = [](const QString& query) -> QString {
        return QStringLiteral("No library course matches \"") + query + QStringLiteral("\".");
    };
    request.search = std::move(search);
    request.excludeIds = std::move(excludeIds);
    auto shown = showIdSearchSheet(std::move(request));
    co_return co_await std::move(shown);
}

} // namespace qm
