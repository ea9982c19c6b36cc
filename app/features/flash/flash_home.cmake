# The flash home page (today's Flash, subjects, the ready banner, the reminder) and the practice mascot preview. Included from
# app/CMakeLists.txt, so paths are relative to app/.
