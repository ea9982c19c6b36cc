// Biology 101's roster, shared by the class's results, re-marks, re-tests and disputes, and
// Physics SS2's, shared by its members page and its class study plan's cohort.
#include "demo_learning.h"

#include <string>

namespace qm::test::demo {

const std::vector<DemoPerson>& biologyRoster()
{
    static const std::vector<DemoPerson> roster = [] {
        std::vector<DemoPerson> people(std::begin(biologyStudents), std::end(biologyStudents));
        static constexpr DemoPerson rest[]{
            {"user-dara", "Dara Lawal", "dara.lawal@quillmere.test"},
            {"user-efe", "Efe Okoro", "efe.okoro@quillmere.test"},
            {"user-femi", "Femi Bello", "femi.bello@quillmere.test"},
            {"user-gozie", "Gozie Nwosu", "gozie.nwosu@quillmere.test"},
            {"user-hauwa", "Hauwa Musa", "hauwa.musa@quillmere.test"},
            {"user-ife", "Ife Adeyemi", "ife.adeyemi@quillmere.test"},
            {"user-jide", "Jide Ogun", "jide.ogun@quillmere.test"},
            {"user-kelechi", "Kelechi Salami", "kelechi.salami@quillmere.test"},
            {"user-lola", "Lola Ajayi", "lola.ajayi@quillmere.test"},
            {"user-musa", "Musa Danjuma", "musa.danjuma@quillmere.test"},
            {"user-ola", "Ola Peters", "ola.peters@quillmere.test"},
            {"user-paul", "Paul Etim", "paul.etim@quillmere.test"},
            {"user-rita", "Rita Okafor", "rita.okafor@quillmere.test"},
            {"user-sade", "Sade Balogun", "sade.balogun@quillmere.test"},
            {"user-uche", "Uche Ibe", "uche.ibe@quillmere.test"},
            {"user-vera", "Vera Oni", "vera.oni@quillmere.test"},
            {"user-wale", "Wale Akin", "wale.akin@quillmere.test"},
        };
        people.insert(people.end(), std::begin(rest), std::end(rest));
        return people;
    }();
    return roster;
}

QString rollStudentName(int n)
{
    static const char* const given[] = {"Amara",  "Bayo",  "Chinedu", "Dupe",   "Ebuka",
                                        "Folake", "Garba", "Hadiza",  "Ikenna", "Jumoke"};
    static const char* const family[] = {"Okeke",   "Balogun", "Yusuf", "Onyeka",
                                         "Adewale", "Ibrahim", "Nnadi"};
    return QString::fromUtf8(given[n % 10]) + QLatin1Char(' ') + QString::fromUtf8(family[(n / 10 + n) % 7]);
}

const std::vector<DemoPerson>& physicsRoster()
{
    // The texts the people's fields point into, made once.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> made;
        for (int n = 1; n < physicsClassStudentCount; ++n)
            made.push_back(std::string(physicsClass.id) + "-student-" + std::to_string(n));
        return made;
    }();
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int n = 1; n < physicsClassStudentCount; ++n)
            made.push_back(rollStudentName(n).toStdString());
        return made;
    }();
    static const std::vector<DemoPerson> roster = [] {
        std::vector<DemoPerson> people{studentAccount};
        for (std::size_t i = 0; i < ids.size(); ++i)
            people.push_back({ids[i].c_str(), names[i].c_str(), ""});
        return people;
    }();
    return roster;
}

} // namespace qm::test::demo
