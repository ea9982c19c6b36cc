# The auth/recovery screens. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
)
