# The libraries the program's logic and windows are built on; shared by the main build and the
# fuzzing build.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Sql Network Widgets PrintSupport Charts Test)
find_package(mstch REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
