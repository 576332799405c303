# Writes the service worker beside the build, its version made from the contents of the files it
# keeps, so every change to the game is a new worker. Run as: cmake -DDIST=... -DTEMPLATE=... -P
set(hash_input "")
foreach(f index.html housecoat.js housecoat.wasm housecoat.data manifest.webmanifest)
  file(SHA256 "${DIST}/${f}" h)
  string(APPEND hash_input "${h}")
endforeach()
string(SHA256 version "${hash_input}")
string(SUBSTRING "${version}" 0 16 HC_WEB_VERSION)
configure_file("${TEMPLATE}" "${DIST}/sw.js" @ONLY)
