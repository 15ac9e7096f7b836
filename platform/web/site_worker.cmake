# Writes the site's service worker, SITE/service-worker.js, from TEMPLATE (service_worker.js):
# every other file of the folder SITE with its SHA-256, and the site's version, the SHA-256 of
# that list, so that a change to any file is a new version. The file is written only when its
# text changes.
#   cmake -DSITE=build/web/site -DTEMPLATE=platform/web/service_worker.js -P site_worker.cmake
file(GLOB_RECURSE names RELATIVE ${SITE} LIST_DIRECTORIES false ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(listing "")
set(TILORA_SITE_FILES "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  string(APPEND TILORA_SITE_FILES "  '${name}': '${hash}',\n")
endforeach()
string(SHA256 TILORA_SITE_VERSION "${listing}")

file(READ ${TEMPLATE} template)
string(CONFIGURE "${template}" worker @ONLY)
set(output ${SITE}/service-worker.js)
set(written "")
if(EXISTS ${output})
  file(READ ${output} written)
endif()
if(NOT worker STREQUAL written)
  file(WRITE ${output} "${worker}")
endif()
