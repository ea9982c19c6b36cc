# Tests of the taught topics page and its controller, and the topic test review.
