# Tests of the built game as a player runs it: the window under a virtual display, an install
# moved to another place, a machine without a GL driver, bad command lines, a damaged settings
# file, and signing in to a server process. Exit code 77 means skipped (no Xvfb or GL driver
# outside CI).
set(app_tests_dir ${PROJECT_SOURCE_DIR}/tests/app)
add_test(NAME app.Window.PlayUnderXvfb COMMAND ${app_tests_dir}/play_under_xvfb.sh $<TARGET_FILE:vevozer>)
add_test(NAME app.Install.MovedPrefixRunsARace COMMAND ${app_tests_dir}/install_and_move.sh ${PROJECT_BINARY_DIR})
add_test(NAME app.Render.MissingDriverGivesOneClearError COMMAND ${app_tests_dir}/missing_gl_driver.sh $<TARGET_FILE:vevozer>)
add_test(NAME app.CommandLine.BadOptionsAreRefusedAndTheDataFolderIsTheChosenOne COMMAND ${app_tests_dir}/command_line.sh $<TARGET_FILE:vevozer>)
set_tests_properties(app.Window.PlayUnderXvfb app.Install.MovedPrefixRunsARace app.Render.MissingDriverGivesOneClearError
                     app.CommandLine.BadOptionsAreRefusedAndTheDataFolderIsTheChosenOne
                     PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
add_test(NAME app.Settings.DeeplyNestedFileIsKeptAsideAndTheGameStarts
         COMMAND ${app_tests_dir}/damaged_settings.sh $<TARGET_FILE:vevozer>)
set_tests_properties(app.Settings.DeeplyNestedFileIsKeptAsideAndTheGameStarts PROPERTIES TIMEOUT 120)
add_test(NAME app.Online.RaceSignsInGoesOfflineAndComesBackAsTheSamePlayer
         COMMAND ${app_tests_dir}/online_startup.sh $<TARGET_FILE:vevozer> $<TARGET_FILE:vevozer-server>)
set_tests_properties(app.Online.RaceSignsInGoesOfflineAndComesBackAsTheSamePlayer PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
add_test(NAME app.Flow.NewFolderReachesTheMainMenuQuickRelaunchSkipsTheClipsAndFailedStartsLowerTheQuality
         COMMAND ${app_tests_dir}/startup_flow.sh $<TARGET_FILE:vevozer>)
set_tests_properties(app.Flow.NewFolderReachesTheMainMenuQuickRelaunchSkipsTheClipsAndFailedStartsLowerTheQuality PROPERTIES TIMEOUT 300)
