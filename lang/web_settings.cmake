# The maker's addresses as build settings: the web site (home page, update and product pages) and
# the support mail address of the menus and the about box.
set(NIMBRA_MAKER_WEB_ADDRESS "http://www.corvex.example" CACHE STRING
  "The maker's web address, without a trailing slash")
set(NIMBRA_SUPPORT_MAIL "support@corvex.example" CACHE STRING "The support mail address")

target_compile_definitions(nimbra_core PRIVATE
  NIMBRA_MAKER_WEB_ADDRESS="${NIMBRA_MAKER_WEB_ADDRESS}"
  NIMBRA_SUPPORT_MAIL="${NIMBRA_SUPPORT_MAIL}")
