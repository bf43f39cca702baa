# One Debian package per install component (CPack indents the lines of the long descriptions); dependencies on shared libraries come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sdwlan)
set(CPACK_PACKAGE_VENDOR "SD WLAN maintainers")
set(CPACK_PACKAGE_VERSION ${WLAN_PROGRAM_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL utility daemon installer)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WLAN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_UTILITY_PACKAGE_NAME ${WLAN_DEB_utility})
set(CPACK_DEBIAN_UTILITY_PACKAGE_SECTION net)
# The registry store loads SQLite when it opens a store, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_UTILITY_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.20.0)")
set(CPACK_DEBIAN_UTILITY_PACKAGE_SUGGESTS ${WLAN_DEB_daemon})
set(CPACK_COMPONENT_UTILITY_DESCRIPTION "card utility for an SDIO 802.11b wireless LAN card
The SD WLAN Utility dialog: the card's link status, signal and quality, its
traffic statistics, a site survey of the networks in range, the radio and
power settings, the versions, and engineering pages for the card's
registers and EEPROM. It runs on an embedded simulated card, or on the card
served by the wlan-driverd daemon.")

set(CPACK_DEBIAN_DAEMON_PACKAGE_NAME ${WLAN_DEB_daemon})
set(CPACK_DEBIAN_DAEMON_PACKAGE_SECTION net)
set(CPACK_DEBIAN_DAEMON_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.20.0)")
set(CPACK_DEBIAN_DAEMON_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/wlan-driverd/prerm)
set(CPACK_COMPONENT_DAEMON_DESCRIPTION "driver daemon for an SDIO 802.11b wireless LAN card
The protocol driver and the card's miniport, stood in for by a driver host
with a simulated card, served to the card utility of the same user over a
Unix socket. Ships systemd socket-activated units, system-wide and per
user.")

set(CPACK_DEBIAN_INSTALLER_PACKAGE_NAME ${WLAN_DEB_installer})
set(CPACK_DEBIAN_INSTALLER_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_INSTALLER_DESCRIPTION "desktop installer for an SDIO wireless LAN card's packages
One form that copies the card's driver package or utility package to a
temporary folder and starts the application manager on it. Comes with
CeAppMgr, an application manager stand-in that reports what it would
install on the handheld, and with sample packages to install.")

include(CPack)
