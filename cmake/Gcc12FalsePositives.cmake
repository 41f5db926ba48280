# Warnings GCC 12 gives about correct code, silenced only for that compiler and only in the files
# where it gives them (code that is wrong is fixed instead). Included after every directory with
# targets is known.
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
        AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

set(bv_target_dirs "${CMAKE_SOURCE_DIR}")
if(BV_TESTS)
  list(APPEND bv_target_dirs "${CMAKE_SOURCE_DIR}/tests")
endif()

# -Wrestrict: `"text" + std::string(...)`, once the optimiser inlines it, "may overlap up to
# 9223372036854775813 bytes" in memcpy (a known GCC 12 fault; clang and GCC 13 are quiet). The
# string is a fresh temporary: nothing overlaps.
set(bv_restrict_false_positives
  src/board/BlockData.cpp
  src/online/CloudScoreManager.cpp
  src/platform/io/Files.cpp
  src/progression/MissionGroupItem.cpp
  src/scenes/FieldLookViews.cpp
  src/scenes/MainMenuScene.cpp
  src/scenes/MenuBuilders.cpp
  src/ui/TextFormat.cpp
  src/ui/TextFormatView.cpp
  tests/app/DataCommandsTest.cpp
  tests/data/DataFileSafetyTest.cpp
  tests/platform/RenderListTest.cpp
  tests/progression/AnalyticControllerTest.cpp
  tests/scenes/GameModesTest.cpp
  tests/scenes/MoreGamesPopupTest.cpp
  tests/scenes/PlayScreensTest.cpp
  tests/server/RedisScoreStoreTest.cpp
  tests/server/ScoreServerTest.cpp)
list(TRANSFORM bv_restrict_false_positives PREPEND "${CMAKE_SOURCE_DIR}/")
set_property(SOURCE ${bv_restrict_false_positives} DIRECTORY ${bv_target_dirs}
  APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
