#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config clang lld clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # engine core
  libfmt-dev libboost-dev zlib1g-dev libminizip-dev libglib2.0-dev
  # message boxes, dialogs and the clipboard, with a Japanese font for
  # their texts
  libgtk-3-dev fonts-umeplus libxfixes-dev
  # graphics: OpenGL through libepoxy, contexts and windows from SDL2; the
  # software renderer (llvmpipe) and X11 pieces for the display tests
  # (XDamage: the editor's first picture on the screen)
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libx11-dev libxcomposite-dev libxdamage-dev
  # the splash window on an X connection of its own (RandR for the primary
  # monitor), and the display tests' compositing of it (XRender)
  libxrandr-dev libxrender-dev
  # the GLSL validator that checks the built-in shaders at build time
  glslang-tools
  # the shader translator program: HLSL through glslang (static, with
  # SPIRV-Tools' optimiser for HLSL legalisation) and SPIRV-Cross; SM4/SM5
  # bytecode through vkd3d-shader (its library and headers only: the
  # translator links libvkd3d-shader.so.1 by that name)
  glslang-dev spirv-tools libspirv-cross-c-shared-dev libvkd3d-shader1 libvkd3d-headers
  # image codecs and scaling (imgcodecs only for the benchmark's reference);
  # face detection's cascade classifiers, with OpenCV's own cascades for the
  # tests
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libopencv-objdetect-dev opencv-data
  libpng-dev libturbojpeg0-dev libopenjp2-7-dev libwebp-dev libtiff-dev
  # GIF decoding and the GIF tests' reference: giflib, linked from its
  # static archive
  libgif-dev
  # QR codes: libqrencode and zbar, opened at run time (libqrencode-dev for
  # its header only)
  libqrencode-dev libqrencode4 libzbar0
  # the window and the input devices: SDL2 on X11, with GLX for the window;
  # the pen tablet on XInput 2 (libXi opened at run time, libxi-dev for its
  # header), display modes through RandR (libxrandr-dev, above), and Mesa's
  # GLX vendor library for the software device; XTest for the pen's display
  # test
  libsdl2-dev libgl1-mesa-dri libxi-dev libxi6 libglx-mesa0 libxtst-dev
  # audio codecs: Ogg Vorbis and Opus linked; libmpg123 and SoundTouch
  # opened at run time (libmpg123-dev for its header only); LAME makes the
  # tests' MP3 files, kissfft and FFTW are the FFT benchmark's references
  libogg-dev libvorbis-dev libopus-dev libopusfile-dev
  libmpg123-dev libmpg123-0 libsoundtouch1
  libmp3lame-dev libkissfft-dev libfftw3-dev
  # sound: our mixer plays through SDL2's audio device; ALSA's own messages
  # are silenced through libasound; SDL2_mixer is the mixer benchmark's
  # reference
  libasound2-dev libsdl2-mixer-dev
  # MIDI on the ALSA sequencer (libasound, above); libsmf is the MIDI
  # benchmark's reference
  libsmf-dev
  # speech: espeak-ng opened at run time with its voices (libespeak-ng-dev
  # for its header, and for the speech benchmark's reference)
  libespeak-ng1 espeak-ng-data libespeak-ng-dev
  # fonts: FreeType and fontconfig, and the typefaces built into the
  # program; SDL2_ttf only as the text benchmark's reference
  libfreetype-dev libfontconfig-dev fonts-umeplus fonts-mplus libsdl2-ttf-dev
  # the media layer: FFmpeg 5.1, linked into its module (libavcodec holds the
  # MP3, AAC and WMA encoders and, through libx264, H.264; libswscale turns
  # video frames into and out of RGBA)
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  # OBJ and MTL models: the parser is compiled from the packaged header
  libtinyobjloader-dev
  # the first Kinect: libfreenect opened at run time (libfreenect-dev for
  # its header only; libfreenect0.5 also holds the recording player the
  # tests run it on)
  libfreenect-dev libfreenect0.5
  # headless runs of the tests, and synthetic input for the window tests
  xvfb xauth xdotool
)

# The face-detection test's photos: the two JPEGs of facedetect's examples
# folder, unpacked from its package into build/fixtures/ when missing. The
# package is never installed: that would pull python3-opencv, VTK and Open
# MPI in.
root="$(cd "$(dirname "$0")/.." && pwd)"
face_photos="$root/build/fixtures/facedetect"
face_package="facedetect=0.1-3+b4"
fetch_face_photos() {
  local work
  work="$(mktemp -d)"
  if ! (cd "$work" && apt-get download -qq "$face_package"); then
    # The package lists may be missing or stale.
    $sudo apt-get update -qq
    (cd "$work" && apt-get download -qq "$face_package")
  fi
  dpkg-deb -x "$work"/facedetect_*.deb "$work/unpacked"
  mkdir -p "$face_photos"
  cp "$work/unpacked/usr/share/doc/facedetect/examples/grace_hopper_512x512.jpg" \
    "$work/unpacked/usr/share/doc/facedetect/examples/640px-IceBlockNearJoekullsarlon.jpg" "$face_photos/"
  rm -rf "$work"
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

if [ ! -f "$face_photos/grace_hopper_512x512.jpg" ] || [ ! -f "$face_photos/640px-IceBlockNearJoekullsarlon.jpg" ]; then
  echo "Unpacking the face-detection photos into $face_photos"
  fetch_face_photos
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_install() {
  $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

echo "Installing: ${missing[*]}"
# A mirror's failed download is retried once.
apt_install || { sleep 5; apt_install; }
