// The content demo (demo_content.cpp): the course hierarchy of Physics SS2 with its question
// corpus, the library outline of Mechanics, and study materials served as small real PDFs.
//
//   std::string pdf = qm::test::makeDemoPdf({{"Page one", "a line"}, {"Page two"}});
//   service.route("GET", "/files/x.pdf", [pdf](auto&) { return FakeResponse::text(200, pdf, "application/pdf"); });
//
// makeDemoPdf writes a valid PDF 1.4 file: one A4 page per entry, its first text as a heading
// and the rest as lines, in the standard Helvetica fonts (nothing embedded). `pageHeight`
// lets a test make pages of another shape.
#pragma once

#include <QJsonObject>

#include <cstdio>
#include <string>
#include <vector>

namespace qm::test {

class FakeService;

// The content hierarchy, outline and material routes (demo_content.cpp).
void installContentDemo(FakeService& service);

// The outline of Mechanics as its course's tree holds it (topics, subtopics, points and their
// questions), for the areas that show the same course.
QJsonObject demoMechanicsOutline();

// One page of a demo material: its heading, the heading's level in the material's outline, and
// its lines. The reader's PDF and the parse summary are both made from these pages.
struct DemoMaterialPage
{
    std::string heading;
    int level;
    std::vector<std::string> lines;
};

// The pages of a material by its resource id (a general handout for any other id).
std::vector<DemoMaterialPage> demoMaterialPages(const std::string& resourceId);

inline std::string pdfEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

inline std::string makeDemoPdf(const std::vector<std::vector<std::string>>& pages, int pageWidth = 595,
                               int pageHeight = 842)
{
    std::vector<std::string> objects; // object n is objects[n - 1]
    const int pageCount = int(pages.size());
    const int firstPage = 5; // 1 catalog, 2 pages, 3 heading font, 4 text font
    std::string kids;
    for (int i = 0; i < pageCount; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pageCount; ++i) {
        std::string stream;
        int y = pageHeight - 90;
        for (std::size_t line = 0; line < pages[std::size_t(i)].size(); ++line) {
            const bool heading = line == 0;
            stream += "BT /" + std::string(heading ? "F1 22" : "F2 13") + " Tf 72 " + std::to_string(y) +
                      " Td (" + pdfEscaped(pages[std::size_t(i)][line]) + ") Tj ET\n";
            y -= heading ? 40 : 22;
        }
        stream += "BT /F2 10 Tf 72 40 Td (Page " + std::to_string(i + 1) + " of " +
                  std::to_string(pageCount) + ") Tj ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(pageWidth) + " " +
                          std::to_string(pageHeight) +
                          "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                          "endstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t n = 0; n < objects.size(); ++n) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace qm::test
