# Sourced by the browser build's scripts: the environment Debian's emscripten
# needs to run here, and the kept folder of the browser build.
#
#   . tools/web/emenv.sh
#
# Sets NIKU_CACHE (the kept folder, as for every third-party build),
# NODE_PATH (emcc's JavaScript tools need acorn and friends, which Debian
# keeps in /usr/share/nodejs, a folder node does not search by itself) and
# EMCC_SKIP_SANITY_CHECK. Debian's emscripten cache is frozen: it holds the
# system libraries prebuilt in every variant the build uses, and emcc must
# never try to add to it (its ports, which would download, are not used).

NIKU_CACHE=${NIKU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/niku-matsuri}
export NIKU_CACHE

case ":${NODE_PATH:-}:" in
    *:/usr/share/nodejs:*) ;;
    *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
esac

# The frozen cache makes emcc skip its sanity check anyway; say so, so that
# a writable EM_CACHE set by the caller does not start one per compile.
export EMCC_SKIP_SANITY_CHECK=1
