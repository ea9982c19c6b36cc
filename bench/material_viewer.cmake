find_package(Qt6 REQUIRED COMPONENTS PdfWidgets)
# The material reader against QtPdf's QPdfView over the same 300-page PDF made in memory: open to
# the first painted page, page to page, and memory after scrolling every page
# (bench_material_viewer.cpp).
add_executable(bench_material_viewer bench_material_viewer.cpp)
target_link_libraries(bench_material_viewer PRIVATE qm_bench_support qm_app Qt6::Widgets Qt6::Pdf Qt6::PdfWidgets
                                                    Qt6::Network QCoro6::Core)
set_target_properties(bench_material_viewer PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                                       BUILD_RPATH "$<TARGET_FILE_DIR:qm_app>")
add_dependencies(bench_material_viewer qm_app)
