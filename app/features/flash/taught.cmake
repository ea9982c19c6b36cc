# The taught topics page and its controller, and the topic test review. Included from
# app/CMakeLists.txt, so paths are relative to app/.
