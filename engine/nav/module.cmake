# Navigation meshes: Recast (baking) and Detour (queries, path corridors) from
# Debian's librecast-dev, which ships neither a CMake config nor a .pc file.
find_path(HC_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(HC_RECAST_LIB Recast REQUIRED)
find_library(HC_DETOUR_LIB Detour REQUIRED)
find_library(HC_DETOUR_CROWD_LIB DetourCrowd REQUIRED)  # dtPathCorridor lives here
target_include_directories(engine PUBLIC ${HC_RECAST_INCLUDE_DIR})
target_link_libraries(engine PUBLIC ${HC_DETOUR_CROWD_LIB} ${HC_DETOUR_LIB} ${HC_RECAST_LIB})
