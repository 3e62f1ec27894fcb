# ENVIRONMENT_MODIFICATION for the in-process Qt tests and benchmarks, which
# set QT_QPA_PLATFORM=offscreen themselves: what they see does not depend on
# the desktop ctest is started from. One style, no scale factor or font DPI,
# a fixed locale, no desktop's theme or input method.
set(MORVANE_QT_TEST_ENVIRONMENT
  QT_STYLE_OVERRIDE=set:Fusion
  LANG=set:C.UTF-8
  LC_ALL=set:C.UTF-8
  LANGUAGE=unset:
  QT_SCALE_FACTOR=unset:
  QT_SCREEN_SCALE_FACTORS=unset:
  QT_AUTO_SCREEN_SCALE_FACTOR=unset:
  QT_ENABLE_HIGHDPI_SCALING=unset:
  QT_SCALE_FACTOR_ROUNDING_POLICY=unset:
  QT_USE_PHYSICAL_DPI=unset:
  QT_FONT_DPI=unset:
  QT_QPA_PLATFORMTHEME=unset:
  QT_IM_MODULE=unset:
  QT_IM_MODULES=unset:
  XMODIFIERS=unset:
  XDG_CURRENT_DESKTOP=unset:
  XDG_SESSION_TYPE=unset:
  DESKTOP_SESSION=unset:
  KDE_FULL_SESSION=unset:
  GNOME_DESKTOP_SESSION_ID=unset:)

# The command that runs a test in a home, cache and runtime folder of its own.
set(MORVANE_PRIVATE_HOME bash ${PROJECT_SOURCE_DIR}/tests/support/private_home.sh)
