# How CI runs each test program (KANDAREL_TESTS_IN_TEILEN): in how many parts, and how many seconds
# the whole program took in the sanitizer build (for the order: longest parts first). Written from a
# run by scripts/testzeiten.sh; write it again when tests come or go.
# A program not named here runs as one part. A part should take a few seconds, not a minute.
set(TESTTEILE_tests_devices_masken 32)
set(TESTSEKUNDEN_tests_devices_masken 295)
set(TESTTEILE_tests_timing_ps_masken 5)
set(TESTSEKUNDEN_tests_timing_ps_masken 44)
set(TESTTEILE_tests_devices 3)
set(TESTSEKUNDEN_tests_devices 30)
set(TESTTEILE_tests_timing_team_masken 3)
set(TESTSEKUNDEN_tests_timing_team_masken 28)
set(TESTTEILE_tests_app 3)
set(TESTSEKUNDEN_tests_app 23)
set(TESTTEILE_tests_bracket 2)
set(TESTSEKUNDEN_tests_bracket 11)
set(TESTSEKUNDEN_tests_timing_ps 10)
set(TESTSEKUNDEN_tests_timing_team 9)
set(TESTSEKUNDEN_tests_platform 7)
