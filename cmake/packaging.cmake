# What a system install needs beyond the programs (documentation and manual pages), and the
# Debian package that scripts/package.sh makes of whatever `cmake --install` installs.

set(SMENOGRAD_MAINTAINER "Smenograd maintainers <maintainers@smenograd.example>" CACHE STRING
    "The package's maintainer: a name and a mail address")

set(smenograd_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/smenograd)
set(smenograd_packaging_dir ${PROJECT_BINARY_DIR}/packaging)

# Copies a file into the build (with @VAR@ replaced unless COPYONLY is given) and compresses
# it as Debian's policy wants documentation: gzip -9 without a name or a time stamp, so that
# the same sources give the same bytes.
function(smenograd_compressed_copy source destination)
    configure_file(${source} ${destination} ${ARGN})
    execute_process(COMMAND gzip -9nkf ${destination} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Installs resources/man/[LANGUAGE/]NAME.SECTION into the manual's folder for that language
# and section.
function(smenograd_install_man_page page)
    get_filename_component(language ${page} DIRECTORY)
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE "^.*\\." "" section ${name})
    smenograd_compressed_copy(${PROJECT_SOURCE_DIR}/resources/man/${page}
        ${smenograd_packaging_dir}/man/${page} @ONLY)
    install(FILES ${smenograd_packaging_dir}/man/${page}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man${section})
endfunction()

smenograd_install_man_page(smenograd.1)
smenograd_install_man_page(ru/smenograd.1)
smenograd_install_man_page(smena.1)
smenograd_install_man_page(ru/smena.1)

# The changelog's latest entry names the version; it must be this one.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/doc/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^smenograd \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "resources/doc/changelog: the latest entry is not for version "
        "${PROJECT_VERSION}; add an entry for it at the top")
endif()
smenograd_compressed_copy(${PROJECT_SOURCE_DIR}/resources/doc/changelog
    ${smenograd_packaging_dir}/doc/changelog COPYONLY)
install(FILES
    ${PROJECT_SOURCE_DIR}/resources/doc/copyright
    ${smenograd_packaging_dir}/doc/changelog.gz
    DESTINATION ${smenograd_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts/LICENSE.txt
    DESTINATION ${smenograd_doc_dir} RENAME fonts-LICENSE.txt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smenograd)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${SMENOGRAD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rolling work schedules as a three-month calendar")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Smenograd keeps rolling work schedules for people who work in shifts: a
cycle of 1 to 16 days of work modes (a day shift, a night shift, a day off),
each with a name and a colour, that starts on a given date and repeats
without end. The viewer lists up to 30 schedules and paints a three-month
calendar of the selected one in the colours of its modes; the editor
composes a new schedule; a third program exports a schedule to iCalendar
and moves schedules between machines. The terminal program smena shows the
same schedules without a display: three months or a year in the colours of
the modes, one day's mode for scripts, and JSON. The interface is Russian.

Графики сменной работы: календарь на три месяца в цветах смен.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SMENOGRAD_SITE_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
