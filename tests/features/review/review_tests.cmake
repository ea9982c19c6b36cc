# Tests of the module: Review sessions: the review code, the session screen, the panel and card, the projector views.
