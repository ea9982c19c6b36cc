#pragma once
// The question-bank figures a Vasks card states, counted from the course facts of the courses
// whose question pages the Vask opens, so the card and those pages read the same.
//
//   #include "demo_vask_facts.h"
//   qm::test::demo::physicsBankCorpus().topicsShort;
#include "demo_course_facts.h"
#include "demo_entities.h"

#include <QString>

namespace qm::test::demo {

// Physics SS2's bank: its Mechanics and its Waves and optics, each with its question pages.
// Electricity, whose questions are not written yet, has no bank to count.
inline DemoClassCorpus physicsBankCorpus()
{
    DemoClassCorpus all;
    for (const DemoCourse* course : {&mechanics, &wavesAndOptics}) {
        const DemoCourseFacts* facts = physicsCourse(QString::fromLatin1(course->id));
        if (!facts) continue;
        all.corpus.add(corpusOf(*facts));
        for (const DemoTopicFacts& topic : facts->topics) {
            ++all.topics;
            all.topicsShort += isShort(topic) ? 1 : 0;
        }
    }
    return all;
}

} // namespace qm::test::demo
