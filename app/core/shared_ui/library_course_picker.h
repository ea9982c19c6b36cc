#pragma once
// The library course picker: the search picker set up for library courses, with the two page
// searches over the library course list (one row per course, or one per library catalog) and the
// row of one library course.
//
//   auto search = qm::libraryCourseSearch(qm::libraryCourseLister(library));
//   auto picked = co_await qm::showLibraryCoursePicker(u"Reference a library course"_s,
//                                                      u"No library course yet."_s, search);
#include "app/core/shared_ui/id_picker_sheet.h"

#include "quillmere_api_client/model/api_v1_admin_library_courses_get200_response.h"
#include "quillmere_api_client/model/library_course_summary_dto.h"

#include <memory>

namespace qm {

class LibraryAdminService;

// A search over library courses.
using LibraryCourseLister =
    std::function<QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>(QString query)>;
using IdPageSearch = std::function<QCoro::Task<IdPickerPage>(QString query)>;

inline constexpr qint64 kLibraryPickerPageSize = 50;

// The first page of "/api/v1/admin/library/courses": size 50, the query trimmed (none when blank).
LibraryCourseLister libraryCourseLister(std::shared_ptr<LibraryAdminService> library);
// One row per course, by libraryCourseItem; the total is the server's count, else the rows.
IdPageSearch libraryCourseSearch(LibraryCourseLister search);
// One row per library catalog (the first course of each), its id the catalog's id.
IdPageSearch libraryCatalogSearch(LibraryCourseLister search);
// The row of one library course: its id, its title ("Untitled"), its code and disciplines.
IdPickerItem libraryCourseItem(const qm::api::LibraryCourseSummaryDto& course);

[[nodiscard]] QCoro::Task<std::optional<IdPickerItem>>
showLibraryCoursePicker(QString title, QString emptyText, IdPageSearch search, QSet<QString> excludeIds = {});

} // namespace qm
