# The topic states page, custom Flash and the flash picker. Included from
# app/CMakeLists.txt, so paths are relative to app/.
