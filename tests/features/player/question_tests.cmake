# Tests of the module: The question card, the answer inputs and the question layouts, sections and passages.
