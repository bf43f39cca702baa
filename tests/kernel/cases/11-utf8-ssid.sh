# Associated with "Café ☕": the SSID comes back as the same UTF-8.
connect_utf8 || check connect false "wpa_supplicant did not connect"
status_is utf8 wlan5 "Café ☕" 9
